// The stand-ins answer every request a client sends, however long after connecting it sends it,
// and stop without waiting for connections that never send one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "RawConnection.h"
#include "sandbox/ScriptedServer.h"
#include "support/TestSupport.h"

namespace {

using sandbox::Reply;
using sandbox::ScriptedServer;
using sandboxtest::RawConnection;

const std::string kRequest = "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

class ScriptedServerTest : public testing::Test {
 protected:
  void SetUp() override {
    server.setDefaultReply("/ping", Reply::text("pong"));
    ASSERT_TRUE(server.start());
  }

  ScriptedServer server;
};

TEST_F(ScriptedServerTest, ARequestSentLateAfterConnectingIsAnswered) {
  RawConnection connection(server.port());
  ASSERT_TRUE(connection.connected());
  // A loaded client thread can sit this long between connecting and writing.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(connection.send(kRequest));

  std::string reply = connection.receiveAll();
  ASSERT_EQ(reply.substr(0, 12), "HTTP/1.1 200") << reply;
  EXPECT_NE(reply.find("Connection: close"), std::string::npos) << reply;
  EXPECT_EQ(reply.substr(reply.size() - 4), "pong");
  EXPECT_EQ(server.requestCount("/ping"), 1u);
}

TEST_F(ScriptedServerTest, StoppingDoesNotWaitForAConnectionThatNeverSpeaks) {
  // Patient enough that a stop which waited for the silent connection would never end in time.
  server.setFirstRequestWait(3600);
  RawConnection silent(server.port());
  ASSERT_TRUE(silent.connected());
  // Connections are taken in the order they arrive: once a later one is answered, the silent
  // one is being served and waits for its request.
  {
    RawConnection later(server.port());
    ASSERT_TRUE(later.connected());
    ASSERT_TRUE(later.send(kRequest));
    ASSERT_EQ(later.receiveAll().substr(0, 12), "HTTP/1.1 200");
  }

  std::atomic<bool> stopped = false;
  std::thread stopping([&] {
    server.stop();
    stopped = true;
  });
  bool stoppedInTime = testsupport::waitFor([&] { return stopped.load(); }, 60);
  if (!stoppedInTime) silent.close();  // lets a stop stuck on it end, so the test does
  stopping.join();
  ASSERT_TRUE(stoppedInTime) << "stop() ended while a connection stayed silent";
  EXPECT_EQ(silent.receiveAll(), "") << "the silent connection is closed unread";
}

TEST_F(ScriptedServerTest, AStoppedServerStartsAgainAndAnswers) {
  server.stop();
  ASSERT_TRUE(server.start());
  RawConnection connection(server.port());
  ASSERT_TRUE(connection.connected());
  ASSERT_TRUE(connection.send(kRequest));
  EXPECT_EQ(connection.receiveAll().substr(0, 12), "HTTP/1.1 200");
}

}  // namespace
