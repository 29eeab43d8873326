/*
 * Tests the speed tool's rate panel through the acc facade. The fixture's open() sets a 375 by 667
 * portrait screen, calls acc_showOperation and takes the AccController from the panel window's
 * navigation controller. Tests read frames and labels, tap the plus, minus, go and close buttons
 * or move the slider. They check the result both on screen and on tool_ from SpeedScreenTest,
 * whose rate and max drive what the panel shows. Rate and run state live in the tool, so they
 * outlast a closed panel, and a reopened one shows them.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <foundation/Format.h>
#include <foundation/Log.h>
#include <ui/Application.h>
#include <ui/NavigationController.h>

#include "SpeedToolTestSupport.h"
#include "speed-tool/AccController.h"
#include "speed-tool/acc.h"
#include "support/TestSupport.h"

using speedtest::SpeedScreenTest;
using testsupport::findViewByText;
using testsupport::tap;
using testsupport::textOf;

namespace {

// The panel opened by the facade on a 375 by 667 portrait screen.
class AccControllerTest : public SpeedScreenTest {
 protected:
  // Returns null instead of failing when the facade made no window or its root is not a navigation
  // controller, so callers assert on the pointer. layoutIfNeeded runs first so that the frames
  // read afterwards are final.
  std::shared_ptr<AccController> open() {
    useScreen(375, 667, ui::InterfaceOrientation::Portrait);
    acc::acc_showOperation();
    auto window = AccTouch::getInstance()->panelWindow();
    if (!window) return nullptr;
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController());
    if (!navigation) return nullptr;
    window->layoutIfNeeded();
    return std::dynamic_pointer_cast<AccController>(navigation->topViewController());
  }

  // Finds a view by its text anywhere under the panel's view; the result is null when none matches
  // or the match is not a button.
  std::shared_ptr<ui::Button> button(const std::shared_ptr<AccController>& panel, const std::string& title) {
    return std::dynamic_pointer_cast<ui::Button>(findViewByText(panel->view(), title));
  }

  // The rate, label, slider value, fill width and knob x the panel shows.
  void expectShows(const std::shared_ptr<AccController>& panel, float rate, const std::string& label, float value) {
    // Fill width and knob x follow the slider value across 135 points. At value 0 the fill is 25
    // wide with the knob at 2.5; at value 1 the fill is 160 wide with the knob at 137.5.
    EXPECT_EQ(tool_->rate(), rate);
    EXPECT_EQ(panel->numLab()->text(), label);
    EXPECT_FLOAT_EQ(panel->slider()->value(), value);
    EXPECT_FLOAT_EQ(panel->sliderMoveView()->frame().width(), 25.0f + 135.0f * value);
    EXPECT_FLOAT_EQ(panel->sliderIconView()->frame().x(), 2.5f + 135.0f * value);
  }
};

TEST_F(AccControllerTest, OpensWithTheCardCentredAndTheRateOfTheTool) {
  auto panel = open();
  ASSERT_NE(panel, nullptr);
  auto card = panel->operationView();
  // The card is centred: x is (375 - 315) / 2 = 30 and y is (667 - 140) / 2 = 263.5.
  EXPECT_EQ(card->frame(), ui::Rect(30, 263.5, 315, 140));
  EXPECT_EQ(card->backgroundColor(), ui::Color::white());
  expectShows(panel, 1, "X 1", 0);
  EXPECT_EQ(panel->sliderMoveView()->frame(), ui::Rect(0, 0, 25, 25));
  EXPECT_EQ(panel->sliderIconView()->frame(), ui::Rect(2.5, 2.5, 20, 20));

  // Background button first, the card, then the close button at the card's top right corner.
  const auto& root = panel->view()->subviews();
  ASSERT_EQ(root.size(), 3u);
  EXPECT_EQ(root[0]->frame(), ui::Rect(0, 0, 375, 667));
  EXPECT_EQ(root[1], card);
  // The 20 by 20 close button is centred on the card's top right corner: 345 - 10 = 335 and 263.5
  // - 10 = 253.5.
  EXPECT_EQ(root[2]->frame(), ui::Rect(335, 253.5, 20, 20));
  auto close = std::dynamic_pointer_cast<ui::Button>(root[2]);
  ASSERT_NE(close, nullptr) << "the close button is a button";
  EXPECT_NE(close->imageForState(ui::ControlStateNormal), nullptr);

  // The track's stack from the bottom: the fill, the knob, the transparent slider.
  const auto& track = panel->sliderBackView()->subviews();
  ASSERT_EQ(track.size(), 3u);
  EXPECT_EQ(track[0], panel->sliderMoveView());
  EXPECT_EQ(track[1], panel->sliderIconView());
  EXPECT_EQ(track[2], panel->slider());
  // The rate label sits centred over the track.
  EXPECT_EQ(panel->numLab()->center(), panel->sliderBackView()->center());

  auto go = button(panel, "开始");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->frame(), ui::Rect(270, 20, 35, 35));
  // One button toggles; its selected-state title is the one it shows while the tool runs.
  EXPECT_EQ(go->titleForState(ui::ControlStateSelected), "暂停");
  EXPECT_NE(findViewByText(card, AccController::kNotice), nullptr);
  EXPECT_EQ(textOf(*panel->addBtn()), "＋\n加速");
  EXPECT_EQ(textOf(*panel->downBtn()), "－\n减速");
}

struct StepCase {
  const char* name;
  std::int64_t max;
  float from;
  bool plus;
  float to;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class StepTest : public AccControllerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, PlusAndMinusStepByBandsAndHoldAtTheLimits) {
  const StepCase& c = GetParam();
  // Max and rate are set before opening, so the panel starts from them.
  tool_->setMax(c.max);
  tool_->setRate(c.from);
  auto panel = open();
  ASSERT_NE(panel, nullptr);
  foundation::LogCapture log;
  ASSERT_TRUE(tap(c.plus ? panel->addBtn() : panel->downBtn()));
  EXPECT_EQ(tool_->rate(), c.to);
  EXPECT_TRUE(log.contains(c.plus ? "点击加" : "点击减"));
  EXPECT_EQ(panel->numLab()->text(), foundation::format("X %.f", static_cast<double>(c.to)));
}

// Worked steps: with max 10, plus adds 1 and holds at 10. With max 100, plus from 29 gives 34 but
// from 30 gives 50, and from 50 gives 100. Minus from 11 gives 6, from 31 gives 21 and from 60
// gives 10. Minus never goes below 1, 1.5 drops to 1, and plus leaves a negative rate as it is.
INSTANTIATE_TEST_SUITE_P(
    AccController, StepTest,
    ::testing::Values(StepCase{"PlusFromOne", 10, 1, true, 2}, StepCase{"PlusFromNine", 10, 9, true, 10},
                      StepCase{"PlusFromTenHeldAtMax", 10, 10, true, 10},
                      StepCase{"PlusFrom29", 100, 29, true, 34}, StepCase{"PlusFrom30", 100, 30, true, 50},
                      StepCase{"PlusFrom49", 100, 49, true, 69}, StepCase{"PlusFrom50", 100, 50, true, 100},
                      StepCase{"PlusBelowZeroStays", 10, -2, true, -2},
                      StepCase{"MinusFromTen", 10, 10, false, 9}, StepCase{"MinusFromOneHeldAtOne", 10, 1, false, 1},
                      StepCase{"MinusFromOneAndAHalf", 10, 1.5f, false, 1}, StepCase{"MinusFrom11", 100, 11, false, 6},
                      StepCase{"MinusFrom31", 100, 31, false, 21}, StepCase{"MinusFrom60", 100, 60, false, 10}),
    testsupport::CaseName());

struct SliderCase {
  const char* name;
  float value;
  float rate;
  const char* label;
};

void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }

class SliderTest : public AccControllerTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderTest, TheSliderSetsMaxTimesItsValueAtLeastOne) {
  const SliderCase& c = GetParam();
  auto panel = open();
  ASSERT_NE(panel, nullptr);
  panel->slider()->setValue(c.value);
  // The value-changed event follows setValue, as a drag would send it, so the panel's handler
  // runs.
  panel->slider()->sendActionsForControlEvents(ui::ControlEventValueChanged);
  EXPECT_EQ(tool_->rate(), c.rate);
  EXPECT_EQ(panel->numLab()->text(), c.label);
  EXPECT_FLOAT_EQ(panel->sliderMoveView()->frame().width(), 25.0f + 135.0f * c.value);
  EXPECT_FLOAT_EQ(panel->sliderIconView()->frame().x(), 2.5f + 135.0f * c.value);
}

// The rate is max 10 times the value, at least 1. 0.05 gives 0.5, which is held at 1; 0.37 gives
// 3.7, which "%.f" shows as "X 4".
INSTANTIATE_TEST_SUITE_P(AccController, SliderTest,
                         ::testing::Values(SliderCase{"NearZeroHoldsOne", 0.05f, 1, "X 1"},
                                           SliderCase{"ThirtySevenHundredths", 0.37f, 10 * 0.37f, "X 4"},
                                           SliderCase{"Full", 1, 10, "X 10"}),
                         testsupport::CaseName());

TEST_F(AccControllerTest, ARateAboveALoweredMaxShowsAtTheRightEndAndPlusTakesTheMax) {
  // The rate is set above a max that is lowered afterwards. The panel still shows 10 with the
  // slider at its right end, value 1, and plus then sets the rate to the max, 5.
  tool_->setRate(10);
  acc::acc_setMaxRate(5);
  auto panel = open();
  ASSERT_NE(panel, nullptr);
  expectShows(panel, 10, "X 10", 1);
  ASSERT_TRUE(tap(panel->addBtn()));
  expectShows(panel, 5, "X 5", 1);
}

TEST_F(AccControllerTest, StartAndPauseRunTheToolAndItsPageClock) {
  auto panel = open();
  ASSERT_NE(panel, nullptr);
  auto go = button(panel, "开始");
  ASSERT_NE(go, nullptr);
  // The three taps below (start, plus and pause) publish three times in all.
  auto publishes = web::PageClock::publishCount();
  ASSERT_TRUE(tap(go));
  EXPECT_TRUE(tool_->do_rating());
  EXPECT_EQ(textOf(*go), "暂停");
  EXPECT_TRUE(web::PageClock::state().running);
  ASSERT_TRUE(tap(panel->addBtn()));
  // The page clock follows the tool's rate, which plus takes from 1 to 2.
  EXPECT_EQ(web::PageClock::state().rate, 2);
  ASSERT_TRUE(tap(go));
  EXPECT_FALSE(tool_->do_rating());
  EXPECT_EQ(textOf(*go), "开始");
  EXPECT_EQ(web::PageClock::publishCount() - publishes, 3u);

  // Closing keeps the state; a new panel shows it.
  tool_->setDo_rating(true);
  // The tool was marked running before hiding, so the reopened panel must show the go button under
  // its pause title.
  acc::acc_hiddenOperation();
  auto again = open();
  ASSERT_NE(again, nullptr);
  auto pause = button(again, "暂停");
  ASSERT_NE(pause, nullptr) << "the new panel shows the pause button";
  EXPECT_EQ(textOf(*pause), "暂停");
}

TEST_F(AccControllerTest, ThemeChangesRecolourTheOpenPanel) {
  auto panel = open();
  ASSERT_NE(panel, nullptr);
  const auto blue = ui::Color::fromRGB255(73, 155, 248);
  EXPECT_EQ(panel->sliderMoveView()->backgroundColor(), blue);
  EXPECT_EQ(panel->sliderBackView()->backgroundColor(), blue.withAlpha(0.2));
  acc::acc_setTheme(1);
  const auto green = ui::Color::fromRGB255(0, 175, 102);
  EXPECT_EQ(panel->sliderMoveView()->backgroundColor(), green);
  EXPECT_EQ(panel->sliderBackView()->backgroundColor(), green.withAlpha(0.2));
  EXPECT_EQ(panel->addBtn()->titleColorForState(ui::ControlStateNormal), green);
  EXPECT_EQ(panel->downBtn()->titleColorForState(ui::ControlStateNormal), green);
}

TEST_F(AccControllerTest, ARotationCentresTheCardAgainAndLeavesTheButtonsWhereTheyWere) {
  auto panel = open();
  ASSERT_NE(panel, nullptr);
  const auto& root = panel->view()->subviews();
  ASSERT_EQ(root.size(), 3u);
  const ui::Rect background = root[0]->frame(), close = root[2]->frame();
  // Landscape makes the screen 667 by 375, whose centre is (333.5, 187.5); only the card moves
  // there.
  ui::Application::shared().rotateTo(ui::InterfaceOrientation::LandscapeRight);
  EXPECT_EQ(panel->operationView()->center(), (ui::Point{333.5, 187.5}));
  EXPECT_EQ(root[0]->frame(), background);
  EXPECT_EQ(root[2]->frame(), close);
}

TEST_F(AccControllerTest, CloseEndsThePanelAndTheBackgroundAlsoShowsTheBall) {
  auto panel = open();
  ASSERT_NE(panel, nullptr);
  // panel and closeButton are the test's only strong references, and both are released below. weak
  // must then expire, so nothing else keeps the closed controller alive.
  std::weak_ptr<AccController> weak = panel;
  ASSERT_EQ(panel->view()->subviews().size(), 3u);
  auto closeButton = panel->view()->subviews()[2];
  panel.reset();
  ASSERT_TRUE(tap(closeButton));
  EXPECT_EQ(AccTouch::getInstance()->panelWindow(), nullptr);
  closeButton.reset();
  EXPECT_TRUE(weak.expired());

  // Hides the floating ball and lets queued main work run before reopening, so the background tap
  // has a hidden ball to bring back.
  acc::acc_hiddenTouch();
  drainMain();
  panel = open();
  ASSERT_NE(panel, nullptr);
  // Outside the card, where only the background button lies.
  auto window = AccTouch::getInstance()->panelWindow();
  ASSERT_NE(window, nullptr);
  // (10, 10) lies outside the card, which starts at (30, 263.5), so the touch lands on the
  // background button.
  EXPECT_TRUE(window->sendTouch(ui::Touch::Phase::Began, {10, 10}));
  window->sendTouch(ui::Touch::Phase::Ended, {10, 10});
  window.reset();
  // Releasing the background closes the panel window, and once the main queue drains the ball is
  // shown again.
  EXPECT_EQ(AccTouch::getInstance()->panelWindow(), nullptr);
  drainMain();
  EXPECT_FALSE(AccTouch::getInstance()->isHidden());
}

}  // namespace
