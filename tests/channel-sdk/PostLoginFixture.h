#pragma once
// The screens that follow a login, against the channel API stand-in over real HTTP: a test
// bundle holding the app's interface files and body-coder key, the game's identity, a signed-in
// player, and a key window to show the screens in. Toasts stay until the manual clock moves.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "SettingsTestSupport.h"
#include "foundation/Clock.h"
#include "sandbox/ChannelApiServer.h"
#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/Window.h"

namespace postlogin {

constexpr const char* kGameId = "7001";
constexpr const char* kAppId = "31";
constexpr const char* kAgent = "agent9";
constexpr const char* kPlayer = "player01";

class PostLoginTest : public settingstest::ChannelSettingsTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the main run loop until the route has been answered and its answer delivered. These
  // two assert: call them through ASSERT_NO_FATAL_FAILURE, so a failed wait ends the test.
  void settle(const std::string& route);
  // Runs the main run loop until every exchange started so far has ended and its answer has been
  // delivered.
  void idle();
  bool shows(const std::string& text) const { return testsupport::findViewByText(nullptr, text) != nullptr; }
  // Where a picture of a screen goes: ORVANTA_UI_SNAPSHOT_DIR when a person wants to look at it.
  std::filesystem::path picturePath(const std::string& name) const;

  sandbox::ChannelApiServer server;
  foundation::ScopedManualClock clock_;
  std::shared_ptr<ui::Window> window_;

  testsupport::ScopedUIReset reset_;

 private:
  std::optional<testsupport::ScopedEnv> host_;
};

}  // namespace postlogin
