/*
 * Drives the floating ball on a screen and clock faked by SpeedScreenTest: useScreen sets size and
 * orientation before a ball is made, and clock_.advance runs its snap, rest timer and countdown. A
 * release snaps the centre to the nearest side inside the usable area, and after the rest delay a
 * second move puts the centre on that side's border line. Further tests cover initWithFrame's
 * look, taps, drags, the panel window, and themes, resizing and the countdown through the acc
 * facade.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <foundation/NotificationCenter.h>
#include <ui/Application.h>

#include "SpeedToolTestSupport.h"
#include "speed-tool/AccController.h"
#include "speed-tool/acc.h"
#include "support/TestSupport.h"

using speedtest::SpeedScreenTest;
using ui::InterfaceOrientation;
using ui::Point;

namespace {

struct Snap {
  const char* name;
  double width, height;
  InterfaceOrientation orientation;
  Point released, centre, rest;
};

void PrintTo(const Snap& c, std::ostream* os) { *os << c.name; }

class SnapTest : public SpeedScreenTest, public ::testing::WithParamInterface<Snap> {};

// A 50-point ball snaps at once, then rests on the side's border line 3.2 seconds after the
// release (0.2 seconds of snap, then the 3-second timer).
TEST_P(SnapTest, TheBallSnapsToTheNearestSideAndRestsOnItsBorderLine) {
  const Snap& c = GetParam();
  useScreen(c.width, c.height, c.orientation);
  auto ball = std::make_shared<AccTouch>(ui::Rect(0, 0, 50, 50));
  // The snap is applied at once, so the centre is at its snapped point before the clock moves.
  ball->changBoundsabovePanPoint(c.released);
  EXPECT_EQ(ball->center(), c.centre);
  clock_.advance(AccTouch::kSnapDuration);
  ASSERT_NE(ball->timer(), nullptr);
  // The rest move starts exactly kRestDelay after the snap; 0.01 seconds earlier the centre has
  // not moved.
  clock_.advance(AccTouch::kRestDelay - 0.01);
  EXPECT_EQ(ball->center(), c.centre);
  clock_.advance(0.01);
  EXPECT_EQ(ball->center(), c.rest);
  EXPECT_NE(ball->timer(), nullptr) << "held until the resting move completes";
  // The timer is dropped only when the kRestDuration move ends.
  clock_.advance(AccTouch::kRestDuration);
  EXPECT_EQ(ball->timer(), nullptr);
}

// The numbers show the insets: a notched portrait screen keeps 44 at the top and 34 at the bottom,
// a plain one 20 at the top, upside down swaps 44 and 34, and landscape keeps 44 on the notch
// side. The snapped centre sits 25 inside the inset and the resting one on it, e.g. top of 812: 44
// + 25 = 69, rest 44. Equal distances pick left over top, right over left and bottom over top.
INSTANTIATE_TEST_SUITE_P(
    AccTouch, SnapTest,
    ::testing::Values(
        Snap{"NotchedPortraitLeft", 375, 812, InterfaceOrientation::Portrait, {10, 300}, {25, 300}, {0, 300}},
        Snap{"NotchedPortraitTop", 375, 812, InterfaceOrientation::Portrait, {200, 5}, {200, 69}, {200, 44}},
        Snap{"NotchedPortraitBottom", 375, 812, InterfaceOrientation::Portrait, {200, 800}, {200, 753}, {200, 778}},
        Snap{"NotchedPortraitCornerGoesTop", 375, 812, InterfaceOrientation::Portrait, {10, 5}, {25, 69}, {10, 44}},
        Snap{"PortraitRight", 375, 667, InterfaceOrientation::Portrait, {370, 300}, {350, 300}, {375, 300}},
        Snap{"PortraitBottom", 375, 667, InterfaceOrientation::Portrait, {200, 660}, {200, 642}, {200, 667}},
        Snap{"PortraitTop", 375, 667, InterfaceOrientation::Portrait, {200, 5}, {200, 45}, {200, 20}},
        Snap{"UpsideDownTop", 414, 896, InterfaceOrientation::PortraitUpsideDown, {200, 5}, {200, 59}, {200, 34}},
        Snap{"UpsideDownBottom", 414, 896, InterfaceOrientation::PortraitUpsideDown, {200, 890}, {200, 827},
             {200, 852}},
        Snap{"LandscapeRightLeftSide", 812, 375, InterfaceOrientation::LandscapeRight, {10, 200}, {69, 200},
             {44, 200}},
        Snap{"LandscapeRightRightSide", 812, 375, InterfaceOrientation::LandscapeRight, {800, 200}, {787, 200},
             {812, 200}},
        Snap{"LandscapeLeftRightSide", 812, 375, InterfaceOrientation::LandscapeLeft, {800, 200}, {743, 200},
             {768, 200}},
        Snap{"LandscapeLeftLeftSide", 812, 375, InterfaceOrientation::LandscapeLeft, {10, 200}, {25, 200}, {0, 200}},
        Snap{"LandscapeLeftNoNotch", 667, 375, InterfaceOrientation::LandscapeLeft, {660, 200}, {622, 200},
             {647, 200}},
        Snap{"TieGoesLeft", 375, 812, InterfaceOrientation::Portrait, {100, 100}, {25, 100}, {0, 100}},
        Snap{"TieGoesRight", 375, 812, InterfaceOrientation::Portrait, {187.5, 300}, {350, 300}, {375, 300}},
        Snap{"TieGoesBottom", 812, 375, InterfaceOrientation::LandscapeRight, {400, 187.5}, {400, 350}, {400, 375}}),
    testsupport::CaseName());

struct FirstSnap {
  const char* name;
  double width, height;
  InterfaceOrientation orientation;
  double left;  // the left margin
};

void PrintTo(const FirstSnap& c, std::ostream* os) { *os << c.name; }

class FirstSnapTest : public SpeedScreenTest, public ::testing::WithParamInterface<FirstSnap> {};

TEST_P(FirstSnapTest, ANewBallSnapsAtItsOriginAndRestsOnTheLeftBorderLine) {
  const FirstSnap& c = GetParam();
  useScreen(c.width, c.height, c.orientation);
  const double third = c.height / 3;
  auto ball = std::make_shared<AccTouch>(ui::Rect(0, third, 50, 50));
  // The frame's origin is taken as the release point, so the centre lands at y = third rather than
  // third + 25, and at x = 25 past the left margin; the ball is also made round (radius 25),
  // clipped and blue, with a 30-point image inset by 10.
  ball->initWithFrame(ui::Rect(0, third, 50, 50), AccTool::share()->float_icon());
  EXPECT_FALSE(ball->isHidden());
  EXPECT_EQ(ball->cornerRadius(), 25);
  EXPECT_TRUE(ball->clipsToBounds());
  EXPECT_EQ(ball->backgroundColor(), ui::Color::fromRGB255(73, 155, 248));
  EXPECT_EQ(ball->imageView()->frame(), ui::Rect(10, 10, 30, 30));
  EXPECT_EQ(ball->imageView()->contentMode(), ui::ContentMode::ScaleAspectFill);
  EXPECT_EQ(ball->center(), (Point{25 + c.left, third}));
  clock_.advance(AccTouch::kSnapDuration + AccTouch::kRestDelay);
  // The resting point travels as 32-bit floats.
  EXPECT_EQ(ball->center(), (Point{c.left, static_cast<float>(third)}));
}

INSTANTIATE_TEST_SUITE_P(AccTouch, FirstSnapTest,
                         ::testing::Values(FirstSnap{"Portrait", 375, 812, InterfaceOrientation::Portrait, 0},
                                           FirstSnap{"NotchedLandscapeRight", 812, 375,
                                                     InterfaceOrientation::LandscapeRight, 44}),
                         testsupport::CaseName());

TEST_F(SpeedScreenTest, ATapSnapsOpensThePanelAndTheBallRestsThreePointTwoSecondsLater) {
  useScreen(375, 667, InterfaceOrientation::Portrait);
  auto ball = std::make_shared<AccTouch>(ui::Rect(0, 0, 50, 50));
  ball->initWithFrame(ui::Rect(0, 200, 50, 50), AccTool::share()->float_icon());
  clock_.advance(AccTouch::kSnapDuration + AccTouch::kRestDelay + AccTouch::kRestDuration);
  ASSERT_EQ(ball->center(), (Point{0, 200})) << "resting half out of sight";

  // A tap snaps the resting ball back to x = 25 and opens a visible panel window.
  ASSERT_TRUE(testsupport::tap(ball));
  EXPECT_EQ(ball->center(), (Point{25, 200}));
  ASSERT_NE(ball->panelWindow(), nullptr);
  EXPECT_FALSE(ball->panelWindow()->isHidden());
  // The tap restarts the rest wait: the ball returns to the edge 3.2 seconds after the tap, not
  // before.
  clock_.advance(3.19);
  EXPECT_EQ(ball->center(), (Point{25, 200}));
  clock_.advance(0.01);
  EXPECT_EQ(ball->center(), (Point{0, 200}));
  EXPECT_NE(ball->panelWindow(), nullptr) << "the panel stays open";
  // Closes the panel so no panel window is left open for later tests.
  ball->hideCenterVc();
}

TEST_F(SpeedScreenTest, ADragMovesTheBallUnderTheFingerAndSnapsWhereItIsReleased) {
  useScreen(375, 667, InterfaceOrientation::Portrait);
  auto game = std::make_shared<ui::Window>(ui::Screen::main()->bounds());
  game->makeKeyAndVisible();
  auto ball = std::make_shared<AccTouch>(ui::Rect(0, 175, 50, 50));
  ball->initWithFrame(ui::Rect(0, 175, 50, 50), nullptr);
  clock_.advance(AccTouch::kSnapDuration);
  ASSERT_EQ(ball->center(), (Point{25, 175}));
  // Released at (175, 275) on the screen: nearer the left side than the top or bottom.
  ASSERT_TRUE(testsupport::pan(ball, {25, 25}, {175, 125}));
  // Pan points are in the ball's own coordinates: (175, 125) plus the frame origin (0, 150) is the
  // release point, 175 from the left, 200 from the right and 275 from the top, so the ball snaps
  // to x = 25.
  EXPECT_EQ(ball->center(), (Point{25, 275}));
  EXPECT_EQ(ball->panelWindow(), nullptr) << "a drag opens nothing";
  clock_.advance(AccTouch::kSnapDuration + AccTouch::kRestDelay);
  EXPECT_EQ(ball->center(), (Point{0, 275}));
}

TEST_F(SpeedScreenTest, ThePanelWindowCoversTheScreenAboveTheBallAndCloses) {
  useScreen(375, 667, InterfaceOrientation::Portrait);
  auto ball = AccTouch::getInstance();
  acc::acc_showOperation();
  auto window = ball->panelWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->frame(), ui::Screen::main()->bounds());
  // The panel shares the ball's window level, is not key, and comes after the ball in the
  // application's window list.
  EXPECT_EQ(window->windowLevel(), ball->windowLevel());
  EXPECT_EQ(window->backgroundColor(), ui::Color::black(0.3));
  EXPECT_FALSE(window->isKeyWindow());
  auto windows = ui::Application::shared().windows();
  EXPECT_GT(std::find(windows.begin(), windows.end(), window), std::find(windows.begin(), windows.end(), ball));
  // The copies held here are let go so that the weak pointer's expiry shows the panel held the
  // last reference.
  windows.clear();
  std::weak_ptr<ui::Window> gone = window;
  window.reset();
  acc::acc_hiddenOperation();
  EXPECT_EQ(ball->panelWindow(), nullptr);
  EXPECT_TRUE(gone.expired()) << "dropping the window ends it with its panel";
  acc::acc_hiddenOperation();  // with no panel open: nothing
}

TEST_F(SpeedScreenTest, ThemesThroughTheFacade) {
  auto ball = AccTouch::getInstance();
  int notified = 0;
  // The observer captures a local counter, so it is removed before the test ends.
  auto token = foundation::NotificationCenter::defaultCenter().addObserver(
      kAccThemeChangeNotification, nullptr, [&](const foundation::Notification&) { ++notified; });
  struct Case {
    unsigned long theme;
    ui::Color colour;
    int notices;
  };
  // Themes 1 to 3 each set a colour and post one notice; 4 and 100 keep theme 3's colour and post
  // nothing; 0 brings back the starting blue.
  for (const auto& c : {Case{1, ui::Color::fromRGB255(0, 175, 102), 1}, Case{2, ui::Color::fromRGB255(255, 192, 0), 1},
                        Case{3, ui::Color::fromRGB255(255, 146, 50), 1}, Case{4, ui::Color::fromRGB255(255, 146, 50), 0},
                        Case{100, ui::Color::fromRGB255(255, 146, 50), 0},
                        Case{0, ui::Color::fromRGB255(73, 155, 248), 1}}) {
    SCOPED_TRACE(c.theme);
    notified = 0;
    acc::acc_setTheme(c.theme);
    EXPECT_EQ(ball->backgroundColor(), c.colour);
    EXPECT_EQ(notified, c.notices);
  }
  // Calling setTheme on the ball directly with 7 gives orange, where the facade left values above
  // 3 unapplied.
  ball->setTheme(7);
  EXPECT_EQ(ball->backgroundColor(), ui::Color(1.0, 0.5, 0.0)) << "the ball itself shows orange for others";
  foundation::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(SpeedScreenTest, TheFacadeShowsHidesAndResizesTheBall) {
  auto ball = AccTouch::getInstance();
  const ui::Rect before = ball->frame();
  acc::acc_hiddenTouch();
  // Hiding and showing are queued on the main queue, so it is drained before each check.
  drainMain();
  EXPECT_TRUE(ball->isHidden());
  acc::acc_showTouch();
  drainMain();
  EXPECT_FALSE(ball->isHidden());
  auto timer = ball->timer();
  // The frame and corner radius are set as given, and the image keeps a 20 percent inset and 60
  // percent side: 16 and 48 for 80 points, as 10 and 30 for 50.
  acc::acc_setFrame(ui::Rect(40, 60, 80, 80), 12);
  EXPECT_EQ(ball->frame(), ui::Rect(40, 60, 80, 80));
  EXPECT_EQ(ball->cornerRadius(), 12);
  EXPECT_EQ(ball->imageView()->frame(), ui::Rect(16, 16, 48, 48));
  EXPECT_EQ(ball->timer(), timer) << "no snap, no timer change";
  acc::acc_setFrame(before, before.height() / 2);
}

TEST_F(SpeedScreenTest, TheCountdownShowsTenToOneAndHidesTheBall) {
  auto ball = std::make_shared<AccTouch>(ui::Rect(0, 0, 50, 50));
  ball->initWithFrame(ui::Rect(0, 0, 50, 50), nullptr);
  // The countdown label starts at 10 inside the image view and steps down once a second.
  ball->startTimeDown();
  EXPECT_EQ(ball->timelab()->text(), "10");
  EXPECT_EQ(ball->timelab()->superview().get(), ball->imageView().get());
  clock_.advance(9);
  EXPECT_EQ(ball->timelab()->text(), "1");
  clock_.advance(1);
  // At ten seconds the label is removed, and hiding of the process's ball, not this one, is queued
  // on the main queue.
  EXPECT_EQ(ball->timelab()->superview(), nullptr);
  drainMain();
  EXPECT_TRUE(AccTouch::getInstance()->isHidden()) << "the process's ball is hidden";
  // Shows the process's ball again for later tests.
  AccTouch::showAssistiveTouch();
  drainMain();
}

}  // namespace
