// Animation blocks: the model takes its final values at once and the completion waits for the
// clock, while the renderer draws each changed property on its way there along the block's
// curve, from what was shown when the block ran.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

#include <foundation/Clock.h>

#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/AnimationCurve.h"
#include "ui/Renderer.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

using namespace ui;

namespace {

// Passed as the time to a presentation getter, this is a moment after every way has ended, so the
// getter returns the model's value and not anything drawn on the way.
constexpr double kAfterAll = std::numeric_limits<double>::infinity();

TEST(AnimationCurve, NamedCurvesRunFromStartToEndAndTheSymmetricOneMeetsTheMiddle) {
  for (auto f : {TimingFunction::Linear, TimingFunction::EaseIn, TimingFunction::EaseOut, TimingFunction::EaseInEaseOut}) {
    const AnimationCurve curve(f);
    // Times before the start and after the end pin to 0 and 1 rather than running on past them.
    EXPECT_EQ(curve.valueAt(-0.5), 0);
    EXPECT_EQ(curve.valueAt(0), 0);
    EXPECT_EQ(curve.valueAt(1), 1);
    EXPECT_EQ(curve.valueAt(1.5), 1);
    double last = 0;
    for (int i = 1; i <= 100; ++i) {
      const double v = curve.valueAt(i / 100.0);
      EXPECT_GE(v, last) << "never back";
      last = v;
    }
  }
  EXPECT_NEAR(AnimationCurve(TimingFunction::EaseInEaseOut).valueAt(0.5), 0.5, 1e-9);
  EXPECT_NEAR(AnimationCurve(TimingFunction::Linear).valueAt(0.3), 0.3, 1e-12);
  EXPECT_LT(AnimationCurve(TimingFunction::EaseIn).valueAt(0.5), 0.4) << "slow at first";
  EXPECT_GT(AnimationCurve(TimingFunction::EaseOut).valueAt(0.5), 0.6) << "slow at the end";
}

// These are the arguments for AnimationCurve::spring, in the order the call takes them: damping
// ratio, starting velocity and duration in seconds.
struct SpringCase {
  double damping;
  double velocity;
  double duration;
};

// Lets gtest print a failing case as its three numbers.
void PrintTo(const SpringCase& c, std::ostream* os) {
  *os << "damping " << c.damping << " velocity " << c.velocity << " duration " << c.duration;
}

class Spring : public testing::TestWithParam<SpringCase> {};

TEST_P(Spring, LeavesAtItsVelocityComesToRestByTheEndAndOvershootsOnlyWhenUnderdamped) {
  const auto& c = GetParam();
  const auto curve = AnimationCurve::spring(c.damping, c.velocity, c.duration);
  const double dt = 1e-7;
  // Over a tiny share dt of the time, the curve climbs about velocity times dt times duration, so
  // dividing by dt times duration gives the velocity back. For example, with velocity 0.8,
  // duration 0.5 and dt 1e-7 the value is about 4e-8, and 4e-8 divided by 5e-8 is 0.8.
  EXPECT_NEAR(curve.valueAt(dt) / (dt * c.duration), c.velocity, 0.05) << "the start's velocity, in shares a second";
  // Sampled just short of the end, so the result comes from the curve's own motion and not from
  // the pin at 1.
  EXPECT_NEAR(curve.valueAt(0.999), 1, 2e-3) << "at rest by the end";
  double peak = 0;
  // The peak is taken over 1999 inner samples. Any value that is not finite stops the case at
  // once, because ASSERT is used here.
  for (int i = 1; i < 2000; ++i) {
    const double v = curve.valueAt(i / 2000.0);
    ASSERT_TRUE(std::isfinite(v));
    peak = std::max(peak, v);
  }
  // Only cases that start from rest check their peak. Cases with a starting velocity get no
  // overshoot check.
  if (c.damping >= 1 && c.velocity == 0) {
    EXPECT_LE(peak, 1.0) << "critical or heavier damping comes in without passing the end";
  } else if (c.damping < 1 && c.velocity == 0) {
    // A let-go oscillator's first swing past rest: e^(-pi z / sqrt(1 - z^2)) of the way.
    const double z = c.damping;
    // For example, z = 0.6 gives sqrt(1 - 0.36) = 0.8 and pi times 0.6 over 0.8 is about 2.356, so
    // e^-2.356 is about 0.095 and the peak should be near 1.095.
    EXPECT_NEAR(peak - 1, std::exp(-M_PI * z / std::sqrt(1 - z * z)), 2e-3);
  }
}

// The cases cover critical damping (1), underdamped springs (0.6, 0.75) with and without a kick,
// overdamped springs (3, 20), and critical damping with a starting velocity of 4.
INSTANTIATE_TEST_SUITE_P(AnimationCurve, Spring,
                         testing::Values(SpringCase{1, 0, 0.8}, SpringCase{0.6, 0, 0.5}, SpringCase{0.6, 0.8, 0.5},
                                         SpringCase{0.75, 0, 0.6}, SpringCase{3, 0, 0.3}, SpringCase{1, 4, 0.8},
                                         SpringCase{20, 0, 1}),
                         testsupport::CaseName());

// One property of a view changed in a block: what is drawn, read as numbers.
struct PropertyCase {
  // Used as the case's printed name.
  const char* name;
  // Runs inside the animation block.
  std::function<void(View&)> change;
  // Reads what is drawn at time t as a flat list of numbers.
  std::function<std::vector<double>(const View&, double)> shown;
  // The expected readings 0, 0.5 and 1 second into a one-second linear block, for a view that
  // starts at Rect(0, 0, 20, 10).
  std::vector<double> start, middle, end;
};

void PrintTo(const PropertyCase& c, std::ostream* os) { *os << c.name; }

// Returns centre and size together, for changes that move both.
std::vector<double> centreAndSize(const View& v, double t) {
  const Point c = v.presentationCenter(t);
  const Rect b = v.presentationBounds(t);
  return {c.x, c.y, b.width(), b.height()};
}

std::vector<double> colourOf(const View& v, double t) {
  const auto c = v.presentationBackgroundColor(t);
  // An absent colour reads as an empty list, which fails expectNear's size check against any
  // four-number expectation.
  if (!c) return {};
  return {c->red(), c->green(), c->blue(), c->alpha()};
}

// Worked numbers: the frame's centre moves from (10, 5) to (120, 60), so half-way it is (65, 32.5)
// at 30x15. The centre goes from (10, 5) to (-30, 45), half-way (-10, 25). Alpha goes from 1 to
// 0.2, half-way 0.6. The colour starts as {0,0,0,0} and keeps red's components while only its
// alpha is half-way, at 0.5.
const PropertyCase kProperties[] = {
    {"frame", [](View& v) { v.setFrame(Rect(100, 50, 40, 20)); }, centreAndSize, {10, 5, 20, 10}, {65, 32.5, 30, 15},
     {120, 60, 40, 20}},
    {"bounds", [](View& v) { v.setBounds(Rect(0, 8, 60, 10)); },
     [](const View& v, double t) {
       // Reads the bounds' origin, not the centre. Half-way from an origin of (0, 0) to (0, 8) is
       // 4, and half-way from a width of 20 to 60 is 40.
       const Rect b = v.presentationBounds(t);
       return std::vector<double>{b.minX(), b.minY(), b.width(), b.height()};
     },
     {0, 0, 20, 10}, {0, 4, 40, 10}, {0, 8, 60, 10}},
    {"centre", [](View& v) { v.setCenter({-30, 45}); }, centreAndSize, {10, 5, 20, 10}, {-10, 25, 20, 10},
     {-30, 45, 20, 10}},
    {"transform", [](View& v) { v.setTransform(Transform{3, 0.5, 40, -20}); },
     [](const View& v, double t) {
       // Each of the four parts is eased on its own, so half-way from {1,1,0,0} to {3,0.5,40,-20}
       // is {2,0.75,20,-10}.
       const Transform m = v.presentationTransform(t);
       return std::vector<double>{m.sx, m.sy, m.tx, m.ty};
     },
     {1, 1, 0, 0}, {2, 0.75, 20, -10}, {3, 0.5, 40, -20}},
    {"alpha", [](View& v) { v.setAlpha(0.2); }, [](const View& v, double t) { return std::vector<double>{v.presentationAlpha(t)}; },
     {1}, {0.6}, {0.2}},
    // From no colour the view fades in red, not through black.
    {"background colour", [](View& v) { v.setBackgroundColor(Color(1, 0, 0, 1)); }, colourOf, {0, 0, 0, 0}, {1, 0, 0, 0.5},
     {1, 0, 0, 1}},
};

class BlockProperty : public testing::TestWithParam<PropertyCase> {};

// The size is checked with ASSERT so that a list of the wrong length returns before indexing. A
// failure names the moment and the position in the list.
void expectNear(const std::vector<double>& actual, const std::vector<double>& expected, const char* when) {
  ASSERT_EQ(actual.size(), expected.size()) << when;
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << when << ", number " << i;
}

TEST_P(BlockProperty, IsDrawnOnItsWayWhileTheModelHoldsTheEndAndTheCompletionWaits) {
  const auto& c = GetParam();
  // The manual clock moves only on advance, so every reading below is exact.
  foundation::ScopedManualClock clock;
  auto view = std::make_shared<View>(Rect(0, 0, 20, 10));
  const double t0 = clock.clock().now();
  int completed = 0;
  // A one-second linear block with no delay. The completion must report that it finished.
  View::animate(1.0, 0, AnimationCurveLinear, [&] { c.change(*view); }, [&](bool finished) {
    EXPECT_TRUE(finished);
    ++completed;
  });
  // Right after the block returns, the model already holds the end value.
  expectNear(c.shown(*view, kAfterAll), c.end, "the model, at once");
  expectNear(c.shown(*view, t0), c.start, "drawn at the start");
  EXPECT_TRUE(view->isAnimating(t0));
  // The end is the start plus a delay of 0 plus a duration of 1.
  EXPECT_EQ(view->animationsEndAfter(t0), t0 + 1.0);

  clock.advance(0.5);
  expectNear(c.shown(*view, clock.clock().now()), c.middle, "drawn half-way");
  expectNear(c.shown(*view, kAfterAll), c.end, "the model, half-way");
  EXPECT_EQ(completed, 0);

  clock.advance(0.5);
  expectNear(c.shown(*view, clock.clock().now()), c.end, "drawn at the end");
  EXPECT_FALSE(view->isAnimating(clock.clock().now()));
  // The completion runs once the clock reaches the end, and not before.
  EXPECT_EQ(completed, 1);
  clock.advance(5);
  // Advancing further must not run it a second time.
  EXPECT_EQ(completed, 1) << "once";
}

INSTANTIATE_TEST_SUITE_P(View, BlockProperty, testing::ValuesIn(kProperties), testsupport::CaseName());

// animate starts a block of the given duration through one of View's entry points. curve is the
// curve that block should follow.
struct CurveCase {
  const char* name;
  std::function<void(double duration, const std::function<void()>&)> animate;
  AnimationCurve curve;
};

void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

class BlockCurve : public testing::TestWithParam<CurveCase> {};

TEST_P(BlockCurve, LeadsTheWay) {
  const auto& c = GetParam();
  foundation::ScopedManualClock clock;
  auto view = std::make_shared<View>(Rect(0, 0, 10, 10));
  // Centre x goes from 5 to 205, so at a share s of the 0.8 seconds the drawn x must be 5 + 200 *
  // curve(s). With linear at 0.25 that is 55.
  c.animate(0.8, [&] { view->setCenter({205, 5}); });
  for (double share : {0.1, 0.25, 0.5, 0.75}) {
    // The times are computed ahead and the clock is never advanced: the presentation getters take
    // any moment.
    const double t = clock.clock().now() + share * 0.8;
    EXPECT_NEAR(view->presentationCenter(t).x, 5 + 200 * c.curve.valueAt(share), 1e-9) << share;
  }
}

// The two-argument animate is expected to ease in and out. The AllowUserInteraction flag joined to
// a curve must not change that curve. The spring case builds its expected curve from the same 0.6,
// 0.8 and 0.8 that it passes in.
INSTANTIATE_TEST_SUITE_P(
    View, BlockCurve,
    testing::Values(
        CurveCase{"ease in and out by default", [](double d, const auto& block) { View::animate(d, block); },
                  AnimationCurve(TimingFunction::EaseInEaseOut)},
        CurveCase{"ease in", [](double d, const auto& block) { View::animate(d, 0, AnimationCurveEaseIn, block); },
                  AnimationCurve(TimingFunction::EaseIn)},
        CurveCase{"ease out",
                  [](double d, const auto& block) {
                    View::animate(d, 0, AnimationCurveEaseOut | AnimationAllowUserInteraction, block);
                  },
                  AnimationCurve(TimingFunction::EaseOut)},
        CurveCase{"linear", [](double d, const auto& block) { View::animate(d, 0, AnimationCurveLinear, block); },
                  AnimationCurve(TimingFunction::Linear)},
        CurveCase{"spring",
                  [](double d, const auto& block) { View::animateWithSpring(d, 0, 0.6, 0.8, AnimationNone, block); },
                  AnimationCurve::spring(0.6, 0.8, 0.8)}),
    testsupport::CaseName());

TEST(View, ANewBlockStartsFromWhatIsShownAndASetOutsideOneEndsTheWay) {
  foundation::ScopedManualClock clock;
  auto parent = std::make_shared<View>(Rect(0, 0, 300, 300));
  auto view = std::make_shared<View>(Rect(0, 0, 10, 10));
  parent->addSubview(view);
  auto shownX = [&] { return view->presentationCenter(clock.clock().now()).x; };
  // Each call starts a one-second linear block that moves centre x to the given value.
  auto slideTo = [&](double x) { View::animate(1, 0, AnimationCurveLinear, [&] { view->setCenter({x, 5}); }); };

  slideTo(105);
  clock.advance(0.5);
  // Half-way from 5 to 105 is 55.
  EXPECT_DOUBLE_EQ(shownX(), 55);
  slideTo(5);
  EXPECT_DOUBLE_EQ(shownX(), 55) << "turned back where it stood, not from its model's end";
  clock.advance(0.5);
  // Half a second into the new way from 55 to 5 is 30.
  EXPECT_DOUBLE_EQ(shownX(), 30);

  // A layout pass that sets the value the model already has leaves the way alone.
  view->setCenter({5, 5});
  EXPECT_DOUBLE_EQ(shownX(), 30);
  view->setCenter({200, 5});
  EXPECT_DOUBLE_EQ(shownX(), 200) << "set outside a block: drawn at the model's value";
  EXPECT_FALSE(view->isAnimating(clock.clock().now()));

  // Starts a fresh way away from the model's 200, to be cut off by removal.
  slideTo(5);
  view->removeFromSuperview();
  EXPECT_DOUBLE_EQ(shownX(), 5) << "taken out: drawn where the model stands when it comes back";
  parent->addSubview(view);
  // Re-adding the view does not revive the dropped way.
  EXPECT_FALSE(view->isAnimating(clock.clock().now()));

  // A block that leaves what is shown where it is draws no way at all.
  View::animate(1, [&] { view->setAlpha(1); });
  EXPECT_FALSE(view->isAnimating(clock.clock().now()));
}

TEST(View, ADelayedBlockShowsTheOldValueUntilItsWayBegins) {
  foundation::ScopedManualClock clock;
  auto toast = std::make_shared<View>(Rect(0, 0, 10, 10));
  const double t0 = clock.clock().now();
  int completed = 0;
  // Duration 1 and delay 2: the way runs from t0 + 2 to t0 + 3.
  View::animate(1, 2, AnimationCurveLinear, [&] { toast->setAlpha(0); }, [&](bool) { ++completed; });
  // The model takes the final 0 at once, even with the delay.
  EXPECT_EQ(toast->alpha(), 0);
  EXPECT_DOUBLE_EQ(toast->presentationAlpha(t0 + 1.9), 1);
  // Half a second into a linear fade from 1 to 0 is 0.5.
  EXPECT_DOUBLE_EQ(toast->presentationAlpha(t0 + 2.5), 0.5);
  // At 2.9 seconds the way is not yet over.
  clock.advance(2.9);
  EXPECT_EQ(completed, 0);
  // The completion runs when the clock reaches exactly 3 seconds.
  clock.advance(0.1);
  EXPECT_EQ(completed, 1);
}

TEST(View, AWayBegunOnAClockSinceReplacedIsNotDrawn) {
  auto view = std::make_shared<View>(Rect(0, 0, 10, 10));
  double began = 0;
  {
    foundation::ScopedManualClock first;
    began = first.clock().now();
    // A ten-second way from centre x 5 to 100, recorded against the first clock.
    View::animate(10, [&] { view->setCenter({100, 5}); });
  }
  foundation::ScopedManualClock second;  // a new time line starting where the last one did
  // Ensures the two clocks give the same reading, so the checks below turn on which clock is in
  // use and not on its time.
  ASSERT_EQ(second.clock().now(), began);
  // Had the old way counted, one second into ten would be drawn near 14.5 and not at the model's
  // 100.
  EXPECT_DOUBLE_EQ(view->presentationCenter(second.clock().now() + 1).x, 100);
  EXPECT_FALSE(view->isAnimating(second.clock().now()));
}

TEST(Renderer, DrawsABlocksChangesHalfWay) {
  foundation::ScopedManualClock clock;
  auto root = std::make_shared<View>(Rect(0, 0, 100, 30));
  root->setBackgroundColor(Color::white());
  auto mover = std::make_shared<View>(Rect(0, 0, 10, 10));
  mover->setBackgroundColor(Color::black());
  auto fader = std::make_shared<View>(Rect(0, 10, 10, 10));
  fader->setBackgroundColor(Color::black());
  auto tinter = std::make_shared<View>(Rect(0, 20, 10, 10));
  tinter->setBackgroundColor(Color(0, 0, 1));
  for (const auto& v : {mover, fader, tinter}) root->addSubview(v);

  // One linear second moves the mover's centre from 5 to 85, fades the fader, and turns the tinter
  // from blue to red.
  View::animate(1, 0, AnimationCurveLinear, [&] {
    mover->setCenter({85, 5});
    fader->setAlpha(0);
    tinter->setBackgroundColor(Color(1, 0, 0));
  });
  clock.advance(0.5);
  auto image = Renderer().renderView(*root, 1);
  // Half-way, the centre is at 45, so the 10-wide mover covers x 40 to 50. The pixels are read as
  // 0xAARRGGBB.
  EXPECT_EQ(image->pixel(42, 5), 0xFF000000u) << "the mover, half-way at 40...50";
  EXPECT_EQ(image->pixel(38, 5), 0xFFFFFFFFu);
  EXPECT_EQ(image->pixel(52, 5), 0xFFFFFFFFu);
  EXPECT_EQ(image->pixel(5, 5), 0xFFFFFFFFu) << "not left behind at the start";
  // Black at half opacity over white leaves about 0x80 in each colour channel. The blue byte is
  // checked here.
  EXPECT_NEAR(image->pixel(5, 15) & 0xFF, 0x80, 1) << "half faded over white";
  const std::uint32_t tint = image->pixel(5, 25);
  // Half-way from (0,0,1) to (1,0,0) gives about 0x80 red and 0x80 blue, with no green.
  EXPECT_NEAR((tint >> 16) & 0xFF, 0x80, 1) << "half-way from blue to red";
  EXPECT_EQ((tint >> 8) & 0xFF, 0u);
  EXPECT_NEAR(tint & 0xFF, 0x80, 1);

  clock.advance(0.5);
  image = Renderer().renderView(*root, 1);
  // At the end, the centre is at 85, so the mover covers x 80 to 90.
  EXPECT_EQ(image->pixel(82, 5), 0xFF000000u);
  EXPECT_EQ(image->pixel(42, 5), 0xFFFFFFFFu);
  EXPECT_EQ(image->pixel(5, 15), 0xFFFFFFFFu);
  EXPECT_EQ(image->pixel(5, 25), 0xFFFF0000u);
}

// A black screen presented over a white window, animated, with each transition style: half-way
// in and half-way out, what a pixel near the top and one near the bottom show.
struct TransitionCase {
  const char* name;
  ModalTransitionStyle style;
  // The blue byte of the pixel at y 5 and y 35, half-way in and half-way out. For cover_vertical,
  // the top stays white at 255 while the bottom is already black at 0. For cross_dissolve, both
  // are half blended at 128.
  int topHalfWay;  // grey levels
  int bottomHalfWay;
};

void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.name; }

class Transition : public testing::TestWithParam<TransitionCase> {};

TEST_P(Transition, IsDrawnHalfWayInAndOutWhileTheModelChangesAtOnce) {
  testsupport::ScopedUIReset reset;
  foundation::ScopedManualClock clock;
  // On a 40x40 screen, the sampled rows 5 and 35 fall near the top and near the bottom.
  Screen::main()->setBounds(Rect(0, 0, 40, 40));
  auto window = std::make_shared<Window>(Screen::main()->bounds());
  window->setBackgroundColor(Color::white());
  auto root = std::make_shared<ViewController>();
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  auto screen = std::make_shared<ViewController>();
  screen->view()->setBackgroundColor(Color::black());
  screen->setModalTransitionStyle(GetParam().style);
  // Whether the grey levels near the top and near the bottom are these, within a level.
  auto shows = [](std::pair<int, int> levels) {
    auto image = Renderer().renderScreen(1);
    // Only the low byte is read. The window is white and the presented screen is black, so every
    // expected reading is a grey.
    const int top = image->pixel(20, 5) & 0xFF, bottom = image->pixel(20, 35) & 0xFF;
    return std::abs(top - levels.first) <= 1 && std::abs(bottom - levels.second) <= 1;
  };
  const auto halfWay = std::pair{GetParam().topHalfWay, GetParam().bottomHalfWay};
  constexpr auto black = std::pair{0, 0}, white = std::pair{255, 255};

  int completions = 0;
  // The completion counted here runs once the way in is over.
  root->presentViewController(screen, true, [&] { ++completions; });
  clock.advance(ViewController::kTransitionDuration / 2);
  EXPECT_TRUE(shows(halfWay)) << "coming in";
  clock.advance(ViewController::kTransitionDuration / 2);
  EXPECT_TRUE(shows(black));
  EXPECT_EQ(completions, 1);

  screen->dismissViewController(true, [&] { ++completions; });
  // Dismissal removes the view from its parent at once, yet its way out is still drawn.
  EXPECT_EQ(screen->view()->superview(), nullptr) << "the model lets it go at once";
  EXPECT_TRUE(shows(black)) << "it is still drawn where it stood";
  clock.advance(ViewController::kTransitionDuration / 2);
  EXPECT_TRUE(shows(halfWay)) << "going out";
  // The dismissal's completion waits for the end of the way out.
  EXPECT_EQ(completions, 1);
  clock.advance(ViewController::kTransitionDuration / 2);
  EXPECT_TRUE(shows(white));
  EXPECT_EQ(completions, 2);
  // The window's departures list is empty once the way out has ended.
  EXPECT_TRUE(window->departures().empty()) << "let go once its way out is over";
}

INSTANTIATE_TEST_SUITE_P(
    ViewController, Transition,
    testing::Values(TransitionCase{"cover_vertical", ModalTransitionStyle::CoverVertical, 255, 0},
                    TransitionCase{"cross_dissolve", ModalTransitionStyle::CrossDissolve, 128, 128}),
    testsupport::CaseName());

TEST(View, AViewBroughtBackBeforeItsWayOutIsOverShowsWhereItsModelStands) {
  foundation::ScopedManualClock clock;
  auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
  auto view = std::make_shared<View>(Rect(0, 0, 10, 10));
  parent->addSubview(view);
  // Starts a way out, which the parent then lists among its departures.
  view->removeFromSuperviewLeaving({100, 0}, 0, 1, true);
  clock.advance(0.5);
  ASSERT_EQ(parent->departures().size(), 1u);
  EXPECT_TRUE(view->isAnimating(clock.clock().now()));
  // Adding the view back before the way ends drops the departure and its way. The view is then
  // drawn with the identity transform and full alpha.
  parent->addSubview(view);
  EXPECT_TRUE(parent->departures().empty());
  EXPECT_FALSE(view->isAnimating(clock.clock().now()));
  EXPECT_EQ(view->presentationTransform(clock.clock().now()), Transform::identity());
  EXPECT_DOUBLE_EQ(view->presentationAlpha(clock.clock().now()), 1);
}

}  // namespace
