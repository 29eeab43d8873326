// A request that reaches a stand-in while it is being destroyed is answered by the whole
// stand-in, never by what is left of it (the base's "not found", or a reply built from state
// already destroyed).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "sandbox/ChannelApiServer.h"
#include "sandbox/GamePageServer.h"
#include "sandbox/PublisherApiServer.h"
#include "support/TestSupport.h"
#include "RawConnection.h"

namespace {

using sandbox::ScriptedServer;
using sandboxtest::RawConnection;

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

  // Joined however the test ends: the server's read of the missing body gives up in time.
  std::jthread teardown([&] { server.reset(); });
  // Teardown has begun once the server no longer takes connections.
  ASSERT_TRUE(testsupport::waitFor([&] { return !RawConnection(port).connected(); }))
      << "the stand-in stopped taking connections";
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
    testsupport::CaseName());

}  // namespace
