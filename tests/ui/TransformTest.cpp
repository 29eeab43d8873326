// Scale transforms about an anchor point, the replicator layer and keyed animations: where a
// scaled view stands, which touches it takes, and what the renderer draws at a Clock time.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include <foundation/Clock.h>

#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/BasicAnimation.h"
#include "ui/Button.h"
#include "ui/ReplicatorLayer.h"
#include "ui/Renderer.h"
#include "ui/Window.h"

using namespace ui;

namespace {

struct ScaleCase {
  const char* name;
  Point anchor;
  Transform transform;
  Rect frame;  // of a view placed at (10, 20, 100, 50) before the anchor moved
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class ScaledFrame : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaledFrame, IsTheBoxScaledAboutTheAnchor) {
  const auto& c = GetParam();
  auto v = std::make_shared<View>();
  v->setAnchorPoint(c.anchor);
  v->setFrame(Rect(10, 20, 100, 50));
  v->setTransform(c.transform);
  EXPECT_EQ(v->frame(), c.frame);
  EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50)) << "a transform leaves the bounds alone";
  v->setTransform(Transform::identity());
  EXPECT_EQ(v->frame(), Rect(10, 20, 100, 50));
}

// Worked example: anchor (0.5, 0.5) stands at (60, 45), and half size is 50 x 25, so the origin is
// (60 - 25, 45 - 12.5) = (35, 32.5). With the anchor on the top edge, it stands at (60, 20) and
// the box keeps its top. In the last case, the box doubles from (10, 20), and the transform's last
// two values shift it by (5, -5).
INSTANTIATE_TEST_SUITE_P(
    View, ScaledFrame,
    testing::Values(ScaleCase{"HalfAboutTheMiddle", {0.5, 0.5}, Transform::scale(0.5, 0.5), Rect(35, 32.5, 50, 25)},
                    ScaleCase{"HalfAboutTheTopEdge", {0.5, 0}, Transform::scale(0.5, 0.5), Rect(35, 20, 50, 25)},
                    ScaleCase{"NothingAboutTheTopEdge", {0.5, 0}, Transform::scale(0, 0), Rect(60, 20, 0, 0)},
                    ScaleCase{"DoubleAndMovedAboutTheCorner", {0, 0}, Transform{2, 2, 5, -5}, Rect(15, 15, 200, 100)}),
    testsupport::CaseName());

TEST(View, MovingTheAnchorKeepsTheCentreAndMovesTheFrame) {
  auto v = std::make_shared<View>(Rect(0, 0, 100, 40));
  v->setAnchorPoint({0.5, 0});
  EXPECT_EQ(v->center(), (Point{50, 20}));
  // The centre stays at (50, 20), which is now where the anchor stands, so with the anchor on the
  // top edge the frame's top moves down to 20.
  EXPECT_EQ(v->frame(), Rect(0, 20, 100, 40));
  // Here the centre is the frame's top middle: 18 + 264 / 2 = 150 across and 116 down.
  v->setFrame(Rect(18, 116, 264, 126));
  EXPECT_EQ(v->center(), (Point{150, 116})) << "the anchor, the top edge's middle, stands at the centre";
}

TEST(View, TouchesFindScaledViewsWhereTheyAreDrawnAndMissFlattenedOnes) {
  auto root = std::make_shared<View>(Rect(0, 0, 300, 300));
  auto grown = std::make_shared<Button>(Rect(100, 100, 50, 50));
  grown->setTransform(Transform::scale(2, 2));  // now 75..175
  auto flat = std::make_shared<Button>(Rect(0, 0, 60, 60));
  flat->setAnchorPoint({0.5, 0});
  flat->setTransform(Transform::scale(0, 0));
  root->addSubview(grown);
  root->addSubview(flat);
  EXPECT_EQ(root->hitTest({80, 80}), grown) << "inside the scaled box, outside the unscaled one";
  EXPECT_EQ(root->hitTest({170, 170}), grown);
  EXPECT_EQ(root->hitTest({30, 1}), root) << "a view scaled to nothing takes no touch";
  // Conversions go through the scale: the scaled box's corner (75, 75) is bounds point (0, 0), and
  // bounds point (50, 50) lands 2 x 50 past that corner, at (175, 175).
  EXPECT_EQ(grown->convertPointFromView({75, 75}, root.get()), (Point{0, 0}));
  EXPECT_EQ(grown->convertPointToView({50, 50}, root.get()), (Point{175, 175}));
}

TEST(Renderer, DrawsScaledViewsAboutTheirAnchorAndSkipsFlattenedOnes) {
  auto root = std::make_shared<View>(Rect(0, 0, 40, 40));
  root->setBackgroundColor(Color::white());
  auto red = std::make_shared<View>(Rect(0, 0, 40, 40));
  red->setBackgroundColor(Color(1, 0, 0));
  red->setAnchorPoint({0.5, 0});
  red->setFrame(Rect(0, 0, 40, 40));
  red->setTransform(Transform::scale(0.5, 0.5));  // 10..30 across, 0..20 down
  root->addSubview(red);
  auto image = Renderer().renderView(*root, 1);
  // Pixels read back with alpha in the top byte, so 0xFFFF0000 is opaque red; (20, 30) lies below
  // the scaled box and (5, 5) lies to its left.
  EXPECT_EQ(image->pixel(20, 5), 0xFFFF0000u);
  EXPECT_EQ(image->pixel(20, 30), 0xFFFFFFFFu);
  EXPECT_EQ(image->pixel(5, 5), 0xFFFFFFFFu);
  red->setTransform(Transform::scale(0, 0));
  // A view scaled to zero draws nothing at all.
  EXPECT_EQ(Renderer().renderView(*root, 1)->pixel(20, 5), 0xFFFFFFFFu);
}

TEST(BasicAnimation, RepeatsItsRunAndIsOverAfterItsCount) {
  BasicAnimation a("transform.scale");
  a.setFromValue(1);
  a.setToValue(0);
  a.setDuration(0.7);
  a.setBeginTime(10);
  // valueAt gives no value before the begin time; at 10.35, which is half of the 0.7 s run, the
  // linear value is halfway from 1 to 0.
  EXPECT_FALSE(a.valueAt(9.9));
  EXPECT_DOUBLE_EQ(*a.valueAt(10), 1);
  EXPECT_NEAR(*a.valueAt(10.35), 0.5, 1e-9) << "linear by default";
  EXPECT_FALSE(a.valueAt(10.7)) << "one run, then the view shows its own value";
  a.setRepeatCount(BasicAnimation::kRepeatForever);
  a.setTimingFunction(TimingFunction::EaseInEaseOut);
  // 10 + 700 + 0.35 is 1000 whole runs plus half of one, so a forever-repeating animation keeps
  // cycling far from its begin time.
  EXPECT_NEAR(*a.valueAt(10 + 0.7 * 1000 + 0.35), 0.5, 1e-6) << "the middle of a symmetric curve";
  // At 10.07, a tenth of the way into the run, the ease-in curve has moved less than 5% of the way
  // from 1 toward 0.
  EXPECT_GT(*a.valueAt(10.07), 0.95) << "ease in: slow at first";
}

TEST(View, KeyedAnimationsRunOnTheClockAndLeaveTheModelAlone) {
  foundation::ScopedManualClock clock;
  auto dot = std::make_shared<View>(Rect(0, 0, 10, 10));
  dot->setTransform(Transform::scale(0, 0));
  BasicAnimation pulse("transform.scale");
  pulse.setFromValue(1);
  pulse.setToValue(0);
  pulse.setDuration(1);
  pulse.setRepeatCount(BasicAnimation::kRepeatForever);
  dot->addAnimation(pulse, "pulse");
  BasicAnimation fade("opacity");
  fade.setFromValue(0);
  fade.setToValue(1);
  fade.setDuration(2);
  dot->addAnimation(fade, "fade");
  EXPECT_EQ(dot->animationKeys(), (std::vector<std::string>{"pulse", "fade"}));
  // Both animations start at the clock time when they were added, so pulse at 0.25 s is 1 - 0.25 =
  // 0.75, and fade at 1 s of its 2 s run is 0.5.
  const double now = clock.clock().now();
  EXPECT_DOUBLE_EQ(dot->presentationTransform(now + 0.25).sx, 0.75);
  EXPECT_DOUBLE_EQ(dot->presentationAlpha(now + 1), 0.5);
  EXPECT_EQ(dot->transform(), Transform::scale(0, 0)) << "the model keeps its value";
  clock.advance(2);
  EXPECT_EQ(dot->animationKeys(), (std::vector<std::string>{"pulse"})) << "a finished run is over";
  dot->removeAllAnimations();
  EXPECT_TRUE(dot->animationKeys().empty());
  // With no animations left, the presentation falls back to the model's scale of zero.
  EXPECT_DOUBLE_EQ(dot->presentationTransform(clock.clock().now()).sx, 0);
}

TEST(Renderer, AReplicatorDrawsTurnedCopiesThatRunLate) {
  foundation::ScopedManualClock clock;
  auto root = std::make_shared<View>(Rect(0, 0, 40, 40));
  root->setBackgroundColor(Color::white());
  auto replicator = std::make_shared<ReplicatorLayer>(Rect(0, 0, 40, 40));
  replicator->setInstanceCount(4);
  replicator->setInstanceRotation(M_PI / 2);
  replicator->setInstanceDelay(0.25);
  auto dot = std::make_shared<View>(Rect(15, 0, 10, 10));  // at the top
  dot->setBackgroundColor(Color(0, 0, 0));
  replicator->addSubview(dot);
  root->addSubview(replicator);
  // The replicator's hit test returns no view, even at the spot where its dot is drawn.
  EXPECT_EQ(replicator->hitTest({20, 5}), nullptr);

  auto image = Renderer().renderView(*root, 1);
  // Each copy turns a further quarter turn about the replicator's centre (20, 20), so the dot's
  // centre (20, 5) goes to (35, 20), then (20, 35), then (5, 20).
  for (Point p : {Point{20, 5}, Point{35, 20}, Point{20, 35}, Point{5, 20}}) {
    EXPECT_EQ(image->pixel(static_cast<int>(p.x), static_cast<int>(p.y)), 0xFF000000u) << p.x << "," << p.y;
  }
  // The dot is shown only while its animation runs; the copies start a quarter second apart.
  dot->setTransform(Transform::scale(0, 0));
  BasicAnimation show("transform.scale");
  show.setFromValue(1);
  show.setToValue(1);
  show.setDuration(10);
  dot->addAnimation(show, "show");
  // At 0.3 s, the copies delayed by 0 s and 0.25 s show the animation's scale of one; those
  // delayed by 0.5 s and 0.75 s have not begun, so they show the model's zero scale.
  clock.advance(0.3);
  image = Renderer().renderView(*root, 1);
  EXPECT_EQ(image->pixel(20, 5), 0xFF000000u);
  EXPECT_EQ(image->pixel(35, 20), 0xFF000000u) << "the second copy started at 0.25 s";
  EXPECT_EQ(image->pixel(20, 35), 0xFFFFFFFFu) << "the third starts at 0.5 s";
  EXPECT_EQ(image->pixel(5, 20), 0xFFFFFFFFu);
}

}  // namespace
