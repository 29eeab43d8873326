// The real app in a real window (WebKitGTK on the display ./test provides) against the
// sandbox's sample game page: the page shows, and its autoplay's calls reach the plug-in and
// its answers reach the page.
#include <glib.h>
#include <gtest/gtest.h>

#include <optional>

#include "AppTestSupport.h"
#include "app/AppDelegate.h"
#include "app/ViewController.h"
#include "desktop/MainLoop.h"
#include "desktop/Presenter.h"
#include "publisher-sdk/KDSDK.h"
#include "publisher-sdk/KDSDKPlatform.h"
#include "sandbox/GamePageServer.h"
#include "support/TestSupport.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "web/Backend.h"

namespace {

using apptest::PluginRecorder;
using foundation::Value;

PluginRecorder& plugin() { return PluginRecorder::shared(); }

// Pixels of the sample page's buttons (#ffd37a), give or take a little smoothing.
int buttonPixels(const ui::Image& image) {
  int count = 0;
  for (int y = 0; y < image.pixelHeight(); ++y) {
    for (int x = 0; x < image.pixelWidth(); ++x) {
      std::uint32_t p = image.pixel(x, y);
      int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      count += std::abs(r - 0xFF) < 8 && std::abs(g - 0xD3) < 8 && std::abs(b - 0x7A) < 8;
    }
  }
  return count;
}

class AppWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    web::setBackend(web::Backend::WebKit);
    KDSDK::resetForTests();
    ViewController::resetForTests();
    plugin().clear();
    host.setAutoplay(true);
    ASSERT_TRUE(host.start());
    gameHost.emplace("ORVANTA_GAME_PAGE_HOST", host.hostAndPort());
    presenter = std::make_unique<desktop::Presenter>();
  }

  void TearDown() override {
    if (delegate->window()) delegate->window()->setHidden(true);
    // The application lets its delegate go while this test still holds it: the window must
    // not be destroyed inside the application's own lock.
    ui::Application::shared().setDelegate(nullptr);
    delegate.reset();
    presenter.reset();
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    KDSDK::resetForTests();
    plugin().clear();
  }

  sandbox::GamePageServer host;
  testsupport::ScopedEnv scheme{"ORVANTA_GAME_PAGE_SCHEME", "http"};
  std::optional<testsupport::ScopedEnv> gameHost;
  apptest::ScopedPlatformPlugin pluginClass;
  std::unique_ptr<desktop::Presenter> presenter;
  std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
  testsupport::TempDir files;
};

TEST_F(AppWindowTest, TheSamplePageShowsAndPlaysLoginRoleAndPayThroughTheApp) {
  // The plug-in answers as a channel would: a verified login, a paid order.
  plugin().setReaction([](const apptest::PluginCall& call) {
    if (call.name == "doLogin") {
      plugin().loggedIn = true;
      KDSDKPlatform::getInstance()->callbackWithAction(2, apptest::sampleUser());
    } else if (call.name == "doPay:") {
      KDSDKPlatform::getInstance()->callbackWithAction(6, Value());
    }
  });
  ui::Application::shared().setDelegate(delegate);
  ui::Application::shared().launch();

  auto finished = [&] {
    for (const auto& step : host.steps()) {
      if (step == "paid" || step == "payment failed" || step == "no bridge") return true;
    }
    return false;
  };
  ASSERT_TRUE(desktop::MainLoop::runUntil(finished, 90)) << "steps so far: " << host.steps().size();
  EXPECT_EQ(host.steps(),
            (std::vector<std::string>{"page shown", "login sent", "logged in", "role reported", "pay sent", "paid"}));

  auto role = plugin().last("setRoleInfo:");
  ASSERT_TRUE(role);
  EXPECT_EQ(role->argument,
            Value({{"roleId", "10001"}, {"roleName", "Aster 星"}, {"zoneId", "1"}, {"zoneName", "Dawn Shore"},
                   {"partyName", "Lanterns"}, {"roleLevel", "30"}, {"roleVipLevel", "2"}, {"balance", "120"},
                   {"isNewRole", "0"}}));
  auto order = plugin().last("doPay:");
  ASSERT_TRUE(order);
  EXPECT_EQ(order->argument["productId"], "orvanta.gems.60");
  EXPECT_EQ(order->argument["productPrice"], "6");
  EXPECT_EQ(order->argument.size(), 17u);

  presenter->update();
  auto shot = files.path() / "window.png";
  ASSERT_TRUE(presenter->screenshot(shot));
  auto image = ui::Image::fromFile(shot);
  ASSERT_TRUE(image);
  EXPECT_GT(buttonPixels(*image), 2000) << "the page's buttons are not on the screen";
}

}  // namespace
