// A request that reaches a stand-in while it is being destroyed is answered by the whole
// stand-in, never by what is left of it (the base's "not found", or a reply built from state
// already destroyed).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "sandbox/ChannelApiServer.h"
#include "sandbox/GamePageServer.h"
#include "sandbox/PublisherApiServer.h"
#include "support/TestSupport.h"

namespace {

using sandbox::ScriptedServer;

// A loopback connection written by hand, so a request can be left half sent.
class RawConnection {
 public:
  explicit RawConnection(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    // A server that never answers fails the test instead of hanging it.
    timeval timeout{10, 0};
    if (fd_ >= 0) setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  }
  ~RawConnection() {
    if (fd_ >= 0) close(fd_);
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return connected_; }
  bool send(const std::string& bytes) {
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // What the peer sends up to the end of a head ("\r\n\r\n").
  std::string receiveHead() {
    std::string received;
    char byte;
    while (received.find("\r\n\r\n") == std::string::npos && recv(fd_, &byte, 1, 0) == 1) received += byte;
    return received;
  }
  // Everything the peer sends until it closes.
  std::string receiveAll() {
    std::string received;
    char buffer[4096];
    ssize_t n;
    while ((n = recv(fd_, buffer, sizeof(buffer), 0)) > 0) received.append(buffer, static_cast<std::size_t>(n));
    return received;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

struct TeardownCase {
  const char* name;
  std::function<std::unique_ptr<ScriptedServer>()> make;
  const char* path;
  const char* contentType;
  const char* body;
  const char* status;  // the start of the stand-in's own answer ("HTTP/1.1 204")
};

void PrintTo(const TeardownCase& c, std::ostream* os) { *os << c.name; }

class StandInTeardownTest : public testing::TestWithParam<TeardownCase> {};

TEST_P(StandInTeardownTest, ARequestArrivingDuringTeardownIsAnsweredByTheWholeStandIn) {
  const TeardownCase& c = GetParam();
  std::unique_ptr<ScriptedServer> server = c.make();
  ASSERT_TRUE(server->start());
  const int port = server->port();

  // The head alone, asking to go on: once the server says so, it has taken the request in and
  // waits for the body before it asks the stand-in for a route and a reply.
  const std::string body = c.body;
  RawConnection request(port);
  ASSERT_TRUE(request.connected());
  ASSERT_TRUE(request.send(std::string("POST ") + c.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                           "Expect: 100-continue\r\nContent-Type: " + c.contentType +
                           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"));
  ASSERT_EQ(request.receiveHead().substr(0, 12), "HTTP/1.1 100");

  std::thread teardown([&] { server.reset(); });
  // Teardown has begun once the server no longer takes connections.
  EXPECT_TRUE(testsupport::waitFor([&] { return !RawConnection(port).connected(); }));
  std::string reply;
  if (request.send(body)) reply = request.receiveAll();
  teardown.join();

  EXPECT_EQ(reply.substr(0, 12), c.status) << reply;
}

INSTANTIATE_TEST_SUITE_P(
    StandIns, StandInTeardownTest,
    testing::Values(
        TeardownCase{"GamePage", [] { return std::make_unique<sandbox::GamePageServer>(); }, "/sample/autoplay",
                     "text/plain", "teardown", "HTTP/1.1 204"},
        TeardownCase{"PublisherApi", [] { return std::make_unique<sandbox::PublisherApiServer>(); },
                     "/orvantakpw/idcardadd/key", "application/x-www-form-urlencoded", "name=a", "HTTP/1.1 200"},
        TeardownCase{"ChannelApi",
                     [] {
                       auto server = std::make_unique<sandbox::ChannelApiServer>();
                       server->scriptJson("Sdkmsg/indexios", {{"status", "1"}});
                       return server;
                     },
                     "/sdkapicoupon/Sdkmsg/indexios", "application/x-www-form-urlencoded", "z=p", "HTTP/1.1 200"}),
    [](const testing::TestParamInfo<TeardownCase>& info) { return std::string(info.param.name); });

}  // namespace
