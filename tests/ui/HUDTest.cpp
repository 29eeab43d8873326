/*
 * Checks the HUD's static facility against a manual clock. A spinner stays up until it is
 * dismissed. Success, error and info marks hide after a display time that grows with the text
 * within bounds. A newer HUD survives the timer of the one it replaced. Calls made from another
 * thread show up on the main thread. A clear mask blocks touches to the screen beneath.
 */
#include <gtest/gtest.h>

#include <thread>

#include <foundation/Clock.h>

#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/HUD.h"

using namespace ui;

class HUDFacility : public testing::Test {
 protected:
  testsupport::ScopedUIReset reset;
  foundation::ScopedManualClock clock;
};

TEST_F(HUDFacility, ASpinnerStaysUntilDismissed) {
  HUD::showWithStatus("加载中···");
  EXPECT_TRUE(HUD::isVisible());
  EXPECT_EQ(HUD::kind(), HUDKind::Spinner);
  EXPECT_EQ(HUD::status(), "加载中···");
  clock.advance(60);
  EXPECT_TRUE(HUD::isVisible());
  HUD::dismiss();
  EXPECT_FALSE(HUD::isVisible());
  EXPECT_EQ(HUD::kind(), HUDKind::None);
}

TEST_F(HUDFacility, MarksGoAwayAfterTheirDisplayTime) {
  // Each round starts with nothing shown, because the previous mark has already gone away.
  for (auto show : {&HUD::showSuccessWithStatus, &HUD::showErrorWithStatus, &HUD::showInfoWithStatus}) {
    show("网络错误");
    ASSERT_TRUE(HUD::isVisible());
    const double shown = HUD::displayDurationForString("网络错误");
    // Stopping 0.01 before the display time keeps the mark; a further 0.02 puts the clock 0.01
    // past it, and the mark is gone.
    clock.advance(shown - 0.01);
    EXPECT_TRUE(HUD::isVisible());
    clock.advance(0.02);
    EXPECT_FALSE(HUD::isVisible());
  }
}

TEST_F(HUDFacility, DisplayTimeGrowsWithTheTextWithinItsBounds) {
  // The display time runs from 1.5 seconds for empty text, through 2.0 for 25 characters, to a cap
  // of 5.0 that 500 characters reach.
  EXPECT_DOUBLE_EQ(HUD::displayDurationForString(""), 1.5);
  EXPECT_DOUBLE_EQ(HUD::displayDurationForString(std::string(25, 'x')), 2.0);
  EXPECT_DOUBLE_EQ(HUD::displayDurationForString(std::string(500, 'x')), 5.0);
}

TEST_F(HUDFacility, ANewHUDIsNotTakenAwayByTheTimerOfTheOldOne) {
  HUD::showErrorWithStatus("a");
  clock.advance(1.0);
  // The error mark shown at time 0 would expire on its own timer. The spinner shown one second
  // later must outlive that timer, as the check 10 seconds on shows.
  HUD::showWithStatus("loading");
  clock.advance(10);
  EXPECT_TRUE(HUD::isVisible());
  EXPECT_EQ(HUD::status(), "loading");
}

TEST_F(HUDFacility, CallsFromAnotherThreadHappenOnTheMainThread) {
  // join() makes sure the call has been made, but the HUD appears later, on the main thread, so
  // the test polls with waitFor.
  std::thread([] { HUD::showInfoWithStatus("from the script thread"); }).join();
  ASSERT_TRUE(testsupport::waitFor([] { return HUD::isVisible(); })) << "the HUD shown from another thread appeared";
  EXPECT_EQ(HUD::status(), "from the script thread");
}

TEST_F(HUDFacility, AClearMaskKeepsTouchesFromTheScreenBeneath) {
  auto window = std::make_shared<Window>();
  window->makeKeyAndVisible();
  auto button = std::make_shared<Button>(window->bounds());
  window->addSubview(button);
  int taps = 0;
  button->addAction(ControlEventTouchUpInside, [&](Control&) { ++taps; });
  HUD::setDefaultStyle(HUDStyle::Dark);
  HUD::setDefaultMaskType(HUDMaskType::Clear);
  HUD::showWithStatus("verifying");
  // The clear mask shows nothing over the screen yet takes the tap. A raw touch sent to the
  // application at (5,5) does not reach the button either.
  EXPECT_FALSE(testsupport::tap(button)) << "the mask takes the tap";
  auto& app = Application::shared();
  app.sendTouch(Touch::Phase::Began, {5, 5});
  app.sendTouch(Touch::Phase::Ended, {5, 5});
  EXPECT_EQ(taps, 0);
  // With no mask, a HUD on screen lets taps through to the button.
  HUD::setDefaultMaskType(HUDMaskType::None);
  HUD::showWithStatus("verifying");
  EXPECT_TRUE(testsupport::tap(button));
  EXPECT_EQ(taps, 1);
}
