// The overlay window registry and the top-window lookup.
#include "channel-sdk/ui-kit/BVOWindowManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "foundation/Clock.h"
#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

// Each test starts from a 480 by 320 screen whose key window has the screen's exact bounds.
class WindowRegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    // The registry against the platform's own key window: the speed tool, linked into this
    // program, replaces the query for the whole process (the reset puts it back).
    ui::Application::shared().setKeyWindowQuery(nullptr);
    ui::Screen::main()->setBounds(ui::Rect(0, 0, 480, 320));
    key_ = std::make_shared<ui::Window>(ui::Screen::main()->bounds());
    key_->makeKeyAndVisible();
  }
  // The registry is one shared instance, so the keys the tests use are destroyed here to keep
  // entries from reaching the next test.
  void TearDown() override {
    for (const char* key : {"ball", "other"}) BVOWindowManager::destroyWindowForKey(key);
  }

  // Status bar level puts the window above the key window; opacity and size are what topWindow
  // checks.
  std::shared_ptr<ui::Window> shownWindow(const ui::Rect& frame, bool opaque = true) {
    auto w = std::make_shared<ui::Window>(frame);
    w->setWindowLevel(ui::WindowLevelStatusBar);
    w->setOpaque(opaque);
    w->setHidden(false);
    return w;
  }

  // Members are built before SetUp and destroyed after TearDown, so the UI reset and the manual
  // clock span the whole test, registry cleanup included.
  testsupport::ScopedUIReset reset_;
  foundation::ScopedManualClock clock_;
  std::shared_ptr<ui::Window> key_;
};

TEST_F(WindowRegistryTest, TheRegistryIsOneInstance) {
  EXPECT_EQ(BVOWindowManager::shared(), BVOWindowManager::shared());
}

// A window qualifies when it is visible, opaque and exactly the screen's size.
TEST_F(WindowRegistryTest, AVisibleOpaqueScreenSizedWindowAboveTheKeyWindowIsTheTop) {
  auto above = shownWindow(ui::Screen::main()->bounds());
  EXPECT_EQ(BVOWindowManager::topWindow(), above);
}

struct NotTopCase {
  const char* name;
  ui::Rect frame;
  bool opaque;
  bool hidden;
};

void PrintTo(const NotTopCase& c, std::ostream* os) { *os << c.name; }

// Each case breaks exactly one of the conditions, so the answer falls back to the key window.
class NotTopTest : public WindowRegistryTest, public testing::WithParamInterface<NotTopCase> {};

TEST_P(NotTopTest, OtherWindowsLeaveTheKeyWindowOnTop) {
  // The key window itself is not screen-sized here, so only the fallback can answer it.
  key_->setFrame(ui::Rect(0, 0, 100, 100));
  auto other = shownWindow(GetParam().frame, GetParam().opaque);
  other->setHidden(GetParam().hidden);
  EXPECT_EQ(BVOWindowManager::topWindow(), key_);
}

// The Larger case shows the size must match exactly: covering the screen is not enough.
INSTANTIATE_TEST_SUITE_P(Cases, NotTopTest,
                         testing::Values(NotTopCase{"NotOpaque", ui::Rect(0, 0, 480, 320), false, false},
                                         NotTopCase{"Smaller", ui::Rect(0, 0, 60, 60), true, false},
                                         NotTopCase{"Larger", ui::Rect(0, 0, 481, 320), true, false},
                                         NotTopCase{"Hidden", ui::Rect(0, 0, 480, 320), true, true}),
                         testsupport::CaseName());

// With no qualifying window, topWindow takes its answer from the application's key window query,
// here replaced by one that returns a 50 by 50 window.
TEST_F(WindowRegistryTest, TheReplacedKeyWindowQueryAnswersWhenNoWindowQualifies) {
  key_->setFrame(ui::Rect(0, 0, 100, 100));
  auto replacement = shownWindow(ui::Rect(0, 0, 50, 50));
  ui::Application::shared().setKeyWindowQuery([replacement](ui::Application&) { return replacement; });
  EXPECT_EQ(BVOWindowManager::topWindow(), replacement);
}

// Hiding keeps the window registered, and saving under a taken key replaces the earlier window.
TEST_F(WindowRegistryTest, SavedWindowsAreFoundHiddenShownAndReplacedByKey) {
  auto ball = shownWindow(ui::Rect(0, 0, 60, 60));
  auto second = shownWindow(ui::Rect(0, 0, 60, 60));
  EXPECT_EQ(BVOWindowManager::windowForKey("ball"), nullptr);
  BVOWindowManager::saveWindow(ball, "ball");
  EXPECT_EQ(BVOWindowManager::windowForKey("ball"), ball);
  BVOWindowManager::hideWindowForKey("ball");
  EXPECT_TRUE(ball->isHidden());
  EXPECT_EQ(BVOWindowManager::windowForKey("ball"), ball);
  BVOWindowManager::showWindowForKey("ball");
  EXPECT_FALSE(ball->isHidden());
  BVOWindowManager::saveWindow(second, "ball");
  EXPECT_EQ(BVOWindowManager::windowForKey("ball"), second);
}

// Calls with an unregistered key do nothing and leave other entries alone.
TEST_F(WindowRegistryTest, UnknownKeysChangeNothing) {
  auto ball = shownWindow(ui::Rect(0, 0, 60, 60));
  BVOWindowManager::saveWindow(ball, "ball");
  BVOWindowManager::hideWindowForKey("other");
  BVOWindowManager::destroyWindowForKey("other");
  BVOWindowManager::showWindowForKey("other");
  EXPECT_FALSE(ball->isHidden());
  EXPECT_EQ(BVOWindowManager::windowForKey("ball"), ball);
  EXPECT_EQ(BVOWindowManager::windowForKey("other"), nullptr);
}

// Destroying a window hides it, dismisses what its root presents, drops the root and removes the
// key.
TEST_F(WindowRegistryTest, DestroyHidesDismissesWhatTheRootPresentsAndForgetsTheKey) {
  auto ball = shownWindow(ui::Screen::main()->bounds());
  auto root = std::make_shared<ui::ViewController>();
  ball->setRootViewController(root);
  root->presentViewController(std::make_shared<ui::ViewController>(), false);
  ASSERT_TRUE(root->presentedViewController());
  BVOWindowManager::saveWindow(ball, "ball");

  BVOWindowManager::destroyWindowForKey("ball");
  EXPECT_TRUE(ball->isHidden());
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(ball->rootViewController(), nullptr);
  EXPECT_EQ(BVOWindowManager::windowForKey("ball"), nullptr);
}

}  // namespace
