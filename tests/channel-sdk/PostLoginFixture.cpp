#include "PostLoginFixture.h"

#include <cstdlib>

#include "channel-sdk/api/BVONetTool.h"
#include "channel-sdk/api/NetWorkManager.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/ShareVale.h"
#include "foundation/Settings.h"
#include "ui/Screen.h"

namespace postlogin {

void PostLoginTest::SetUp() {
  ASSERT_TRUE(server.start());
  host_.emplace("ORVANTA_CHANNEL_HOST", server.channelHost());
  const char* appBundle = std::getenv("ORVANTA_BUNDLE");
  ASSERT_TRUE(appBundle) << "the test runs with the app's bundle";
  const std::filesystem::path app(appBundle);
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
  ASSERT_TRUE(testsupport::waitFor([&] { return server.answeredCount(route) > 0; }));
  // A probe sent once the reply has left the stand-in goes out on the same network thread and
  // reports on the same main run loop after it.
  bool coded = false;
  bool gzipped = false;
  NetWorkManager::sharedInstance()->PostCouponURL(
      "probe", foundation::Value::object(), [&](const std::optional<foundation::Value>&) { coded = true; },
      [&](const std::error_code&) { coded = true; });
  BVONetTool::sharedInstance()->POST(
      QZApiConstants::baseURL() + "probe", foundation::Value::object(),
      [&](const std::optional<foundation::Value>&) { gzipped = true; },
      [&](const std::error_code&) { gzipped = true; });
  ASSERT_TRUE(testsupport::waitFor([&] { return coded && gzipped; }));
}

std::filesystem::path PostLoginTest::picturePath(const std::string& name) const {
  const char* dir = std::getenv("ORVANTA_UI_SNAPSHOT_DIR");
  std::filesystem::path base = dir && *dir ? std::filesystem::path(dir) : bundleDir();
  std::filesystem::create_directories(base);
  return base / name;
}

}  // namespace postlogin
