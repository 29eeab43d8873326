#pragma once
// The base of every loopback stand-in: an HTTP server on 127.0.0.1 at an ephemeral port that
// records what it receives and answers with replies a test scripts per route (canned, delayed,
// cut off, not JSON), falling back to the stand-in's own canned reply.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

#include "foundation/Value.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace sandbox {

class OneExchangeServer;

struct RecordedRequest {
  std::string method;
  std::string target;  // path and query as sent ("/a?b=1", "/a?" when the query is empty)
  std::string path;    // without the query
  std::string query;  // as sent, without "?"
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // The decoded form fields of the query and then of a form body, in the order sent.
  foundation::Value fields = foundation::Value::object();
  // The stand-in's name for what was asked (see ScriptedServer::routeOf).
  std::string route;

  std::string header(const std::string& name) const;  // case-insensitive; "" when absent
  std::string field(const std::string& name) const;   // "" when absent
};

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  // Seconds to wait before answering (cut short when the server stops).
  double delaySeconds = 0;
  // Sends the head, then drops the connection before the body.
  bool closeConnection = false;

  static Reply json(const foundation::Value& value, int status = 200);
  static Reply text(std::string body, std::string contentType = "text/plain", int status = 200);
  static Reply closed();
  Reply& delayed(double seconds) {
    delaySeconds = seconds;
    return *this;
  }
};

// Requests are answered on server threads through the stand-in's virtual routeOf/cannedReply
// and its own state, so a stand-in derived from this one calls stop() first thing in its own
// destructor: by the time this destructor runs, the derived part is gone. The base destructor
// aborts when a derived stand-in left its server running.
class ScriptedServer {
 public:
  ScriptedServer();
  virtual ~ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  // Listens on 127.0.0.1 (port 0: an ephemeral one) and serves on a thread of its own;
  // answers false when it cannot listen.
  bool start(int port = 0);
  void stop();
  bool isRunning() const;
  int port() const { return port_; }
  // "127.0.0.1:<port>" and "http://127.0.0.1:<port>/".
  std::string hostAndPort() const;
  std::string baseURL() const;

  // How long a new connection may stay silent before its request; one that says nothing for
  // longer is closed unread. Stopping never waits for such a connection.
  void setFirstRequestWait(double seconds);
  static constexpr double kDefaultFirstRequestWait = 10;

  // One reply for the next request of the route; several are used in the order scripted.
  void script(const std::string& route, Reply reply);
  // The reply for every request of the route once its scripted replies are used up.
  void setDefaultReply(const std::string& route, Reply reply);
  void clearScripts();

  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requests(const std::string& route) const;
  std::size_t requestCount() const;
  std::size_t requestCount(const std::string& route) const;
  // Requests whose reply has been written out in full (all routes, or one route). A test that
  // waits for this before starting a later exchange knows the earlier reply left first.
  std::size_t answeredCount() const;
  std::size_t answeredCount(const std::string& route) const;
  void clearRequests();

  // "a=1&b=%20c" as an ordered object; "+" is a blank.
  static foundation::Value decodeForm(const std::string& text);

 protected:
  // The route of a request: its path unless the stand-in knows better.
  virtual std::string routeOf(const RecordedRequest& request) const;
  // The stand-in's own answer when nothing is scripted for the route.
  virtual Reply cannedReply(const RecordedRequest& request);

 private:
  void handle(const httplib::Request& in, httplib::Response& out);
  Reply replyFor(const RecordedRequest& request);
  // Waits the reply's delay; answers false when the server is stopping.
  bool waitDelay(double seconds);

  std::unique_ptr<OneExchangeServer> server_;
  std::thread thread_;
  // The type that started serving, checked at destruction (see the class comment).
  const std::type_info* servedBy_ = nullptr;
  int port_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopRequested_ = false;
  std::map<std::string, std::deque<Reply>> scripted_;
  std::map<std::string, Reply> defaults_;
  std::vector<RecordedRequest> requests_;
  std::map<std::string, std::size_t> answered_;
};

}  // namespace sandbox
