// The application's delegate: the window with the game screen, and every application event
// passed on to the plug-ins.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "AppTestSupport.h"
#include "app/AppDelegate.h"
#include "app/ViewController.h"
#include "publisher-sdk/KDSDK.h"
#include "support/TestSupport.h"
#include "ui/Application.h"
#include "ui/Screen.h"

namespace {

using apptest::PluginRecorder;
using foundation::Value;
using testsupport::waitFor;

// The recorder that the test platform plug-in writes every call into; AppShellTest::SetUp clears
// it before each test.
PluginRecorder& plugin() { return PluginRecorder::shared(); }

// Each test gets a fresh AppDelegate on top of the shell's set-up: the headless web back end, the
// local game-page host and a cleared recorder.
class AppDelegateTest : public apptest::AppShellTest {
 protected:
  // Only a launched delegate has a window; it is hidden before the delegate is released, and a
  // delegate that never launched skips this.
  void TearDown() override {
    if (delegate->window()) delegate->window()->setHidden(true);
    delegate.reset();
    AppShellTest::TearDown();
  }

  // The SDK with its plug-ins loaded, as after the first page load.
  void loadPlugins() {
    // Getting the SDK loads the plug-ins, and the test plug-in notes "initialize"; clearing
    // afterwards leaves the recorder holding only the calls the test itself causes.
    KDSDK::getInstance();
    plugin().clear();
  }

  ui::Application& app() { return ui::Application::shared(); }

  std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
};

// The plug-ins must hear of the launch only after their own start, so the recorded names are
// exactly "initialize" then the launch, in that order.
TEST_F(AppDelegateTest, LaunchShowsTheGameScreenAndTellsThePlugInsOnlyAfterTheirStart) {
  Value options = {{"url", "orvanta://start"}};
  EXPECT_TRUE(delegate->applicationDidFinishLaunchingWithOptions(app(), options));

  auto window = delegate->window();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->frame(), ui::Screen::main()->bounds());
  EXPECT_TRUE(window->isKeyWindow());
  EXPECT_FALSE(window->isHidden());
  ASSERT_TRUE(std::dynamic_pointer_cast<ViewController>(window->rootViewController()));

  // waitFor polls, since the launch notice may reach the plug-ins after the delegate call has
  // returned.
  ASSERT_TRUE(waitFor([] { return plugin().count("applicationDidFinishLaunchingWithOptions") == 1; }))
      << "the plug-ins heard of the launch";
  EXPECT_EQ(plugin().names(), (std::vector<std::string>{"initialize", "applicationDidFinishLaunchingWithOptions"}));
  EXPECT_EQ(plugin().last("applicationDidFinishLaunchingWithOptions")->argument, options);
}

TEST_F(AppDelegateTest, ApplicationEventsReachThePlugIns) {
  loadPlugins();
  // Each event is paired with the name the plug-in notes for it; after each call, that name must
  // be the newest one recorded.
  const std::pair<std::function<void()>, std::string> events[] = {
      {[&] { delegate->applicationWillResignActive(app()); }, "applicationWillResignActive"},
      {[&] { delegate->applicationDidEnterBackground(app()); }, "applicationDidEnterBackground"},
      {[&] { delegate->applicationWillEnterForeground(app()); }, "applicationWillEnterForeground"},
      {[&] { delegate->applicationDidBecomeActive(app()); }, "applicationDidBecomeActive"},
      {[&] { delegate->applicationWillTerminate(app()); }, "applicationWillTerminate"},
  };
  for (const auto& [event, name] : events) {
    event();
    auto names = plugin().names();
    ASSERT_FALSE(names.empty()) << name;
    EXPECT_EQ(names.back(), name);
  }
  // Five in all means one note per event, with the "initialize" from loadPlugins already cleared.
  EXPECT_EQ(plugin().calls().size(), 5u);
}

TEST_F(AppDelegateTest, IncomingURLsReachThePlugInsAndAlwaysAnswerYes) {
  loadPlugins();
  Value annotation = {{"k", "v"}};
  // The URL, source and annotation reach the plug-in packed into one Value object, compared whole.
  EXPECT_TRUE(delegate->applicationOpenURLSourceApplicationAnnotation(app(), "wallet://safepay/?a=1", "wallet", annotation));
  auto withSource = plugin().last("applicationOpenURLSourceApplicationAnnotation");
  ASSERT_TRUE(withSource);
  EXPECT_EQ(withSource->argument, Value({{"url", "wallet://safepay/?a=1"}, {"source", "wallet"}, {"annotation", annotation}}));

  EXPECT_TRUE(delegate->applicationOpenURLOptions(app(), "wallet://safepay/?b=2", {{"o", 1}}));
  auto withOptions = plugin().last("applicationOpenURLOptions");
  ASSERT_TRUE(withOptions);
  EXPECT_EQ(withOptions->argument, Value({{"url", "wallet://safepay/?b=2"}, {"options", {{"o", 1}}}}));

  // The old single-URL entry arrives as the one with a source application, without one.
  EXPECT_TRUE(delegate->applicationHandleOpenURL(app(), "wallet://safepay/?c=3"));
  withSource = plugin().last("applicationOpenURLSourceApplicationAnnotation");
  ASSERT_TRUE(withSource);
  EXPECT_EQ(withSource->argument, Value({{"url", "wallet://safepay/?c=3"}, {"source", ""}, {"annotation", nullptr}}));
}

TEST_F(AppDelegateTest, OrientationsComeFromThePlatformPlugInElsePortraitOnly) {
  // With no plug-in loaded, nothing can answer and the delegate falls back to portrait.
  EXPECT_EQ(delegate->applicationSupportedInterfaceOrientationsForWindow(app(), nullptr),
            ui::InterfaceOrientationMaskPortrait)
      << "no plug-in loaded";
  loadPlugins();
  // After clear the recorder's orientations are empty, so the plug-in answers nullopt and the
  // fallback still holds.
  EXPECT_EQ(delegate->applicationSupportedInterfaceOrientationsForWindow(app(), nullptr),
            ui::InterfaceOrientationMaskPortrait)
      << "a plug-in without an answer";
  plugin().setOrientations(ui::InterfaceOrientationMaskLandscape);
  EXPECT_EQ(delegate->applicationSupportedInterfaceOrientationsForWindow(app(), nullptr),
            ui::InterfaceOrientationMaskLandscape);
}

}  // namespace
