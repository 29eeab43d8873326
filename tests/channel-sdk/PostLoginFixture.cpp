/*
 * Builds the post-login scene for each test: it starts the channel API server, exposes its host
 * through ORVANTA_CHANNEL_HOST, copies the app's Settings.plist and QZSDK.bundle from
 * ORVANTA_BUNDLE into the test bundle, reloads settings, writes the game's identity, names the
 * signed-in player and opens a 480x320 key window. TearDown releases that window before the base
 * teardown. settle and idle turn a network wait into a fatal assertion, and picturePath picks
 * where pictures land.
 */
#include "PostLoginFixture.h"

#include <cstdlib>

#include "channel-sdk/core/ShareVale.h"
#include "foundation/Settings.h"
#include "support/net/NetTestSupport.h"
#include "ui/Screen.h"

namespace postlogin {

void PostLoginTest::SetUp() {
  ASSERT_TRUE(server.start());
  host_.emplace("ORVANTA_CHANNEL_HOST", server.channelHost());
  const char* appBundle = std::getenv("ORVANTA_BUNDLE");
  ASSERT_TRUE(appBundle) << "the test runs with the app's bundle";
  const std::filesystem::path app(appBundle);
  // The base setup runs before the copies and the reload, because those write into and read from
  // bundleDir().
  ChannelSettingsTest::SetUp();
  std::filesystem::copy_file(app / "Settings.plist", bundleDir() / "Settings.plist");
  std::filesystem::copy(app / "QZSDK.bundle", bundleDir() / "QZSDK.bundle", std::filesystem::copy_options::recursive);
  foundation::Settings::reload();
  writeQZPlist(std::string("<key>QELT_GAMEID</key><string>") + kGameId + "</string><key>QELT_APPID</key><string>" +
               kAppId + "</string><key>QELT_AGENT</key><string>" + kAgent + "</string>");
  ShareVale::sharedInstance()->setUserName(kPlayer);
  ui::Screen::main()->setBounds(ui::Rect(0, 0, 480, 320));
  window_ = std::make_shared<ui::Window>(ui::Screen::main()->bounds());
  window_->makeKeyAndVisible();
}

void PostLoginTest::TearDown() {
  window_.reset();
  ChannelSettingsTest::TearDown();
}

void PostLoginTest::settle(const std::string& route) {
  ASSERT_TRUE(testsupport::waitFor([&] { return server.answeredCount(route) > 0; }))
      << "waited for the stand-in's reply to " << route;
  ASSERT_NO_FATAL_FAILURE(idle()) << "after the reply to " << route;
}

void PostLoginTest::idle() {
  ASSERT_TRUE(testsupport::waitForNetworkIdle()) << "waited for every exchange started so far to end";
}

std::filesystem::path PostLoginTest::picturePath(const std::string& name) const {
  const char* dir = std::getenv("ORVANTA_UI_SNAPSHOT_DIR");
  // An empty ORVANTA_UI_SNAPSHOT_DIR counts as unset, so pictures fall back to the bundle
  // directory.
  std::filesystem::path base = dir && *dir ? std::filesystem::path(dir) : bundleDir();
  std::filesystem::create_directories(base);
  return base / name;
}

}  // namespace postlogin
