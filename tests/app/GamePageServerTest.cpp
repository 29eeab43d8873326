// The sandbox's game web host: the sample page at the game's path, the autoplay address and
// the page's step reports.
#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>

#include "sandbox/GamePageServer.h"

namespace {

// The status of the server's answer, or -1, with a failure that says why, when none came.
int statusOf(const httplib::Result& result) {
  // Without any response (refused connection, timeout) the result is empty. The failure is
  // recorded without stopping the test, and the -1 also fails the caller's EXPECT_EQ against a
  // real status.
  if (!result) {
    ADD_FAILURE() << "the server gave no answer: " << httplib::to_string(result.error());
    return -1;
  }
  return result->status;
}

// Each test gets its own server. The client is built only after start(), because the port is known
// only once the server listens.
class GamePageServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    client.emplace("127.0.0.1", server.port());
  }

  sandbox::GamePageServer server;
  std::optional<httplib::Client> client;
};

TEST_F(GamePageServerTest, ServesTheSamplePageAtTheGamesPath) {
  // pageURL() is built from the loopback address and the port picked at start().
  EXPECT_EQ(server.pageURL(), "http://127.0.0.1:" + std::to_string(server.port()) + "/v1/channel/index/641/101802/");
  auto page = client->Get("/v1/channel/index/641/101802/");
  ASSERT_TRUE(page) << httplib::to_string(page.error());
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  // The body must equal samplePage() byte for byte; the loop below only checks that the parts the
  // host relies on are present.
  EXPECT_EQ(page->body, sandbox::GamePageServer::samplePage());
  // The page the host talks to: its function for the host's messages, every page action.
  for (const char* part : {"window.SClientToJs", "SJsToClient.call", "'login'", "'setRoleInfo'", "'pay'",
                           "'accountSwitch'", "'roleLevelUpgrade'", "'roleNameUpdate'", "'antiAddictionQuery'",
                           "'enterPlatform'", "autoplay=1"}) {
    EXPECT_NE(page->body.find(part), std::string::npos) << part;
  }
  // Only the exact game path is served: a neighbouring id gives 404 and a POST to the right path
  // gives 405.
  EXPECT_EQ(statusOf(client->Get("/v1/channel/index/641/101803/")), 404);
  EXPECT_EQ(statusOf(client->Post("/v1/channel/index/641/101802/", "", "text/plain")), 405);
}

TEST_F(GamePageServerTest, WithAutoplayThePlainAddressLeadsToTheAutoplayPage) {
  EXPECT_EQ(statusOf(client->Get("/v1/channel/index/641/101802/")), 200);
  // The switch takes effect on the next request without a restart. Before it, the plain path
  // answered 200.
  server.setAutoplay(true);
  auto moved = client->Get("/v1/channel/index/641/101802/");
  ASSERT_TRUE(moved) << httplib::to_string(moved.error());
  EXPECT_EQ(moved->status, 302);
  // The redirect keeps the game's path and only adds the query. Requesting that target gives 200,
  // so the autoplay address is not redirected again.
  EXPECT_EQ(moved->get_header_value("Location"), "/v1/channel/index/641/101802/?autoplay=1");
  EXPECT_EQ(statusOf(client->Get("/v1/channel/index/641/101802/?autoplay=1")), 200);
}

TEST_F(GamePageServerTest, HearsTheStepsThePageReports) {
  std::mutex mutex;
  std::vector<std::string> heard;
  // The handler runs on the server's request thread, so it fills its list under a mutex.
  server.setStepHandler([&](const std::string& step) {
    std::lock_guard lock(mutex);
    heard.push_back(step);
  });
  EXPECT_EQ(statusOf(client->Post("/sample/autoplay", "page shown", "text/plain")), 204);
  // Blanks and the trailing newline are trimmed, so this step is recorded as "login sent".
  EXPECT_EQ(statusOf(client->Post("/sample/autoplay", " login sent\n", "text/plain")), 204);
  // An empty body and a 65-character body are both refused with 400, and neither is recorded in
  // steps() or passed to the handler.
  EXPECT_EQ(statusOf(client->Post("/sample/autoplay", "", "text/plain")), 400);
  EXPECT_EQ(statusOf(client->Post("/sample/autoplay", std::string(65, 'x'), "text/plain")), 400);
  // A GET on the step address is 404 and records nothing.
  EXPECT_EQ(statusOf(client->Get("/sample/autoplay")), 404);
  std::vector<std::string> expected{"page shown", "login sent"};
  EXPECT_EQ(server.steps(), expected);
  // The lock is taken before reading what the handler wrote on the server's thread.
  std::lock_guard lock(mutex);
  EXPECT_EQ(heard, expected);
}

}  // namespace
