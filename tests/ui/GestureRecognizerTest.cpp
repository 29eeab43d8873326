/*
 * Checks gesture recognisers on a small floating window whose button fills it. A pan passes
 * through began, changed and ended, moves the window and keeps its touches from the button. A tap
 * is recognised on its own. When both are disabled the button gets its touches directly. A
 * delegate can refuse a pan. The last two tests check that a touch's location, read from a view or
 * a recogniser, is converted through screen coordinates from the touch's own window into another
 * window's view.
 */
#include <gtest/gtest.h>

#include "support/ui/UITestSupport.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/GestureRecognizer.h"
#include "ui/Window.h"

using namespace ui;

namespace {

// A small floating window, as a draggable ball is, with a button filling it.
struct Ball {
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(100, 100, 60, 60));
  std::shared_ptr<Button> button = std::make_shared<Button>(Rect(0, 0, 60, 60));
  std::shared_ptr<PanGestureRecognizer> pan = std::make_shared<PanGestureRecognizer>();
  std::shared_ptr<TapGestureRecognizer> tap = std::make_shared<TapGestureRecognizer>();
  std::vector<std::string> log;
  int buttonTaps = 0;
  Ball() {
    // The window gets a level above WindowLevelAlert, the level the tests use for the window that
    // floats over the game window.
    window->setWindowLevel(WindowLevelAlert * 2);
    window->addSubview(button);
    button->addAction(ControlEventTouchUpInside, [this](Control&) { ++buttonTaps; });
    // Delaying touchesBegan holds the button's touches back while the recognisers decide. The
    // tests below show the button is never highlighted or tapped when a recogniser claims the
    // touch.
    pan->setDelaysTouchesBegan(true);
    // Each call logs the state as a number and the translation, moves the window by that
    // translation, then zeroes it.
    pan->addTarget(this, "locationChanged", [this](GestureRecognizer& g) {
      auto& p = static_cast<PanGestureRecognizer&>(g);
      const Point at = p.locationInView(nullptr);
      const Point t = p.translationInView(nullptr);
      log.push_back(std::to_string(static_cast<int>(p.state())) + " " + std::to_string(int(t.x)) + "," +
                    std::to_string(int(t.y)));
      (void)at;
      // The window follows the finger, as the ball does.
      Point c = window->center();
      window->setCenter({c.x + t.x, c.y + t.y});
      // Zeroing the translation makes each call report only the movement since the previous call.
      // Without it the totals would add up and the window would move further on every report.
      p.setTranslation({0, 0}, nullptr);
    });
    tap->addTarget(this, "onClick", [this](GestureRecognizer&) { log.push_back("tap"); });
    window->addGestureRecognizer(pan);
    window->addGestureRecognizer(tap);
    window->makeKeyAndVisible();
  }
};

}  // namespace

TEST(GestureRecognizer, APanMovesThroughItsStatesAndTakesTheTouchFromTheView) {
  testsupport::ScopedUIReset reset;
  Ball ball;
  // The finger moves 100 points down in 10 moves of 10 points each.
  ASSERT_TRUE(testsupport::pan(ball.button, {30, 30}, {30, 130}, 10));
  // Began after the hysteresis (10 points), then one change per move, then ended.
  ASSERT_GE(ball.log.size(), 3u);
  // The first move already reaches the 10-point hysteresis, so the pan begins reporting 10.
  EXPECT_EQ(ball.log.front(), "1 0,10");
  EXPECT_EQ(ball.log[1], "2 0,10");
  // The ended report shows 0,0 because the last change already consumed its movement and zeroed
  // the translation.
  EXPECT_EQ(ball.log.back(), "3 0,0");
  // Ten reports of 10 points each move the window from y 100 to 200.
  EXPECT_EQ(ball.window->frame(), Rect(100, 200, 60, 60)) << "the window followed the finger";
  EXPECT_EQ(ball.pan->state(), GestureRecognizerState::Ended);
  // A move of 100 points is too far for a tap, so the tap recogniser fails.
  EXPECT_EQ(ball.tap->state(), GestureRecognizerState::Failed);
  EXPECT_EQ(ball.buttonTaps, 0);
  EXPECT_FALSE(ball.button->isHighlighted());
}

TEST(GestureRecognizer, ATapIsRecognisedAndTheDelayedViewNeverSeesIt) {
  testsupport::ScopedUIReset reset;
  Ball ball;
  // A tap without movement fails the pan and is recognised by the tap recogniser. Because touches
  // are delayed, the button gets nothing.
  ASSERT_TRUE(testsupport::tap(ball.button));
  EXPECT_EQ(ball.log, std::vector<std::string>{"tap"});
  EXPECT_EQ(ball.buttonTaps, 0);
  EXPECT_EQ(ball.pan->state(), GestureRecognizerState::Failed);
}

TEST(GestureRecognizer, WithoutRecognisersOrWhenDisabledTheViewGetsItsTouches) {
  testsupport::ScopedUIReset reset;
  Ball ball;
  // With both recognisers disabled, the touch goes straight to the button.
  ball.tap->setEnabled(false);
  ball.pan->setEnabled(false);
  ASSERT_TRUE(testsupport::tap(ball.button));
  EXPECT_EQ(ball.buttonTaps, 1);
  EXPECT_TRUE(ball.log.empty());
  // Removing a recogniser clears its view and leaves only the pan on the window.
  ball.window->removeGestureRecognizer(ball.tap.get());
  EXPECT_EQ(ball.tap->view(), nullptr);
  EXPECT_EQ(ball.window->gestureRecognizers().size(), 1u);
}

// When the delegate answers false, the pan fails without ever calling its target, so the window
// stays at its starting frame.
TEST(GestureRecognizer, ADelegateCanRefuseTheBeginning) {
  testsupport::ScopedUIReset reset;
  struct Refuse : GestureRecognizerDelegate {
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return false; }
  };
  auto refuse = std::make_shared<Refuse>();
  Ball ball;
  ball.pan->setDelegate(refuse);
  ASSERT_TRUE(testsupport::pan(ball.button, {30, 30}, {30, 130}));
  EXPECT_TRUE(ball.log.empty());
  EXPECT_EQ(ball.window->frame(), Rect(100, 100, 60, 60));
  EXPECT_EQ(ball.pan->state(), GestureRecognizerState::Failed);
}

TEST(GestureRecognizer, AShortMoveIsStillATapAndALongOneIsNot) {
  testsupport::ScopedUIReset reset;
  Ball ball;
  // The pan is disabled so the tap recogniser alone decides. A 5-point move is still a tap, while
  // a 25-point move fails it, so the log has exactly one "tap".
  ball.pan->setEnabled(false);
  ASSERT_TRUE(testsupport::pan(ball.button, {30, 30}, {35, 30}));
  ASSERT_TRUE(testsupport::pan(ball.button, {30, 30}, {30, 55}));
  EXPECT_EQ(ball.log, std::vector<std::string>{"tap"});
}

namespace {
// Records where each of its touches lies in another view's coordinates.
struct MeasuringView : View {
  using View::View;
  std::shared_ptr<View> measuredIn;
  std::vector<Point> seen;
  void touchesBegan(const Touches& t) override { seen.push_back(t.front().locationInView(measuredIn.get())); }
  void touchesMoved(const Touches& t) override { seen.push_back(t.front().locationInView(measuredIn.get())); }
  void touchesEnded(const Touches& t) override { seen.push_back(t.front().locationInView(measuredIn.get())); }
};
}  // namespace

TEST(TouchLocation, InAViewOfAnotherWindowIsConvertedFromTheTouchsWindow) {
  testsupport::ScopedUIReset reset;
  // The game's screen-sized window with a view offset inside it, and a floating window above.
  auto game = std::make_shared<Window>();
  auto inner = std::make_shared<View>(Rect(20, 40, 200, 200));
  game->addSubview(inner);
  game->makeKeyAndVisible();
  auto floating = std::make_shared<Window>(Rect(100, 100, 60, 60));
  floating->setWindowLevel(WindowLevelAlert * 2);
  auto measuring = std::make_shared<MeasuringView>(Rect(0, 0, 60, 60));
  measuring->measuredIn = inner;
  floating->addSubview(measuring);
  floating->setHidden(false);

  // Two steps give one began, two moves and one end, hence the four records.
  ASSERT_TRUE(testsupport::pan(measuring, {30, 30}, {30, 50}, 2));
  // Screen points (130,130), (130,140), (130,150), (130,150) seen from inner at (20,40).
  ASSERT_EQ(measuring->seen.size(), 4u);
  // The screen point (130,130) less inner's origin in the game window, (20,40), gives (110,90).
  EXPECT_EQ(measuring->seen.front(), (Point{110, 90}));
  EXPECT_EQ(measuring->seen.back(), (Point{110, 110}));
  measuring->measuredIn = nullptr;
  ASSERT_TRUE(testsupport::tap(measuring));
  // A tap lands at the view's centre, (30,30) in the floating window's own coordinates.
  EXPECT_EQ(measuring->seen.back(), (Point{30, 30})) << "without a view: the touch's own window";
}

TEST(TouchLocation, ARecogniserMeasuresInAnotherWindowTheSameWay) {
  testsupport::ScopedUIReset reset;
  auto game = std::make_shared<Window>();
  game->makeKeyAndVisible();
  Ball ball;
  std::vector<Point> inGame;
  // The address of inGame serves as the target's identity. This callback is added alongside the
  // ball's own target, which keeps moving the window during the pan.
  ball.pan->addTarget(&inGame, "measure", [&](GestureRecognizer& g) { inGame.push_back(g.locationInView(game.get())); });
  ASSERT_TRUE(testsupport::pan(ball.button, {30, 30}, {30, 130}, 10));
  ASSERT_FALSE(inGame.empty());
  // The finger's screen path is fixed: it ends at (130, 230) whatever the window did meanwhile.
  EXPECT_EQ(inGame.back(), (Point{130, 230}));
}
