// The sandbox's game web host: the sample page at the game's path, the autoplay address and
// the page's step reports.
#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>

#include "sandbox/GamePageServer.h"

namespace {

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
  EXPECT_EQ(server.pageURL(), "http://127.0.0.1:" + std::to_string(server.port()) + "/v1/channel/index/641/101802/");
  auto page = client->Get("/v1/channel/index/641/101802/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(page->body, sandbox::GamePageServer::samplePage());
  // The page the host talks to: its function for the host's messages, every page action.
  for (const char* part : {"window.SClientToJs", "SJsToClient.call", "'login'", "'setRoleInfo'", "'pay'",
                           "'accountSwitch'", "'roleLevelUpgrade'", "'roleNameUpdate'", "'antiAddictionQuery'",
                           "'enterPlatform'", "autoplay=1"}) {
    EXPECT_NE(page->body.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(client->Get("/v1/channel/index/641/101803/")->status, 404);
  EXPECT_EQ(client->Post("/v1/channel/index/641/101802/", "", "text/plain")->status, 405);
}

TEST_F(GamePageServerTest, WithAutoplayThePlainAddressLeadsToTheAutoplayPage) {
  EXPECT_EQ(client->Get("/v1/channel/index/641/101802/")->status, 200);
  server.setAutoplay(true);
  auto moved = client->Get("/v1/channel/index/641/101802/");
  EXPECT_EQ(moved->status, 302);
  EXPECT_EQ(moved->get_header_value("Location"), "/v1/channel/index/641/101802/?autoplay=1");
  EXPECT_EQ(client->Get("/v1/channel/index/641/101802/?autoplay=1")->status, 200);
}

TEST_F(GamePageServerTest, HearsTheStepsThePageReports) {
  std::mutex mutex;
  std::vector<std::string> heard;
  server.setStepHandler([&](const std::string& step) {
    std::lock_guard lock(mutex);
    heard.push_back(step);
  });
  EXPECT_EQ(client->Post("/sample/autoplay", "page shown", "text/plain")->status, 204);
  EXPECT_EQ(client->Post("/sample/autoplay", " login sent\n", "text/plain")->status, 204);
  EXPECT_EQ(client->Post("/sample/autoplay", "", "text/plain")->status, 400);
  EXPECT_EQ(client->Post("/sample/autoplay", std::string(65, 'x'), "text/plain")->status, 400);
  EXPECT_EQ(client->Get("/sample/autoplay")->status, 404);
  std::vector<std::string> expected{"page shown", "login sent"};
  EXPECT_EQ(server.steps(), expected);
  std::lock_guard lock(mutex);
  EXPECT_EQ(heard, expected);
}

}  // namespace
