#pragma once
// HTTP over libcurl: every exchange of the process runs on one network thread (libcurl's multi
// interface); its events are posted to the run loop the caller chose. TLS is verified, proxies
// come from the environment (http_proxy, https_proxy, no_proxy), redirects are followed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>

#include "foundation/RunLoop.h"
#include "net/Http.h"

namespace net {

class Task;

// The events of one exchange, in order, on the delivery run loop: the response head once, the
// body in pieces, then exactly one of finish or failure. Nothing arrives after Task::cancel().
// The session holds the delegate until the exchange ends or is cancelled.
class ConnectionDelegate {
 public:
  virtual ~ConnectionDelegate() = default;
  virtual void connectionDidReceiveResponse(Task&, const Response&) {}
  virtual void connectionDidReceiveData(Task&, std::string_view) {}
  virtual void connectionDidFinishLoading(Task&) {}
  virtual void connectionDidFailWithError(Task&, const std::error_code&) {}
};

// The whole outcome of an exchange. With an error, response holds what had arrived (status 0
// when no response came).
struct Result {
  Response response;
  std::string body;
  std::error_code error;
  bool ok() const { return !error; }
};
using Completion = std::function<void(const Result&)>;

// One exchange. It reports exactly once (unless cancelled, then never).
class Task : public std::enable_shared_from_this<Task> {
 public:
  // From any thread. Once it returns, no event of this task starts on the delivery loop.
  void cancel();
  bool isCancelled() const;
  // True once the final event (finish, failure or completion) was delivered.
  bool isFinished() const;
  const Request& request() const { return request_; }
  std::uint64_t identifier() const { return identifier_; }

  struct Private;
  Task(Request request, std::uint64_t identifier, std::shared_ptr<foundation::RunLoop> target);
  ~Task();

 private:
  friend struct Private;
  friend class Session;
  const Request request_;
  const std::uint64_t identifier_;
  const std::shared_ptr<foundation::RunLoop> target_;
  mutable std::mutex mutex_;
  bool cancelled_ = false;
  bool finished_ = false;
  std::shared_ptr<ConnectionDelegate> delegate_;
  Completion completion_;
  std::function<void(std::uint64_t)> cancelHook_;
};

class Session {
 public:
  // The process's session, made on first use.
  static std::shared_ptr<Session> shared();

  Session();
  ~Session();  // ends the exchanges still running, reporting nothing
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Starts an exchange that reports through a delegate.
  std::shared_ptr<Task> start(Request request, std::shared_ptr<ConnectionDelegate> delegate,
                              Delivery delivery = Delivery::StartingThread);
  // Starts an exchange that reports once, with the whole body.
  std::shared_ptr<Task> dataTask(Request request, Completion completion,
                                 Delivery delivery = Delivery::StartingThread);

  // Exchanges on the network thread right now.
  std::size_t activeTransferCount() const;
  // Test hook: exchanges of this session that are not over, from any thread. An exchange
  // counts from start()/dataTask() until its final event (finish, failure or completion) has
  // run on its delivery run loop, or until it is cancelled: queued for the network thread,
  // running there, or done with its last event still waiting for its run loop. Tests wait for
  // this to reach zero, with the main run loop drained, instead of assuming that replies
  // arrive in the order the requests went out (testsupport::waitForNetworkIdle does both).
  std::size_t unfinishedTaskCount() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace net
