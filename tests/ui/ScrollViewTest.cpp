/*
 * Exercises ScrollView through direct offset calls, wheel-style scrollBy steps and touches sent to
 * a key Window, checking the resulting content offset along with what delegates and observers
 * hear. Delegates count their callbacks, and observers log each event together with the vertical
 * offset at that moment, so the order of events can be compared as a list. The first test drives
 * time with a ScopedManualClock so an animation's end can be stepped to. Tests that put views in a
 * window hold a ScopedUIReset for their whole run.
 */
#include <gtest/gtest.h>

#include <foundation/Clock.h>

#include "support/ui/UITestSupport.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

using namespace ui;

namespace {

// Counts each delegate callback separately so a test can check how many times each one fired,
// including that a call with no movement fires none.
class RecordingDelegate : public ScrollViewDelegate {
 public:
  int scrolls = 0;
  int animationsEnded = 0;
  int deceleratingEnded = 0;
  void scrollViewDidScroll(ScrollView&) override { ++scrolls; }
  void scrollViewDidEndScrollingAnimation(ScrollView&) override { ++animationsEnded; }
  void scrollViewDidEndDecelerating(ScrollView&) override { ++deceleratingEnded; }
};

}  // namespace

// An animated offset change takes effect at once and fires one scroll callback immediately; only
// the end-of-animation callback waits for the clock to move.
TEST(ScrollView, AnAnimatedOffsetIsSetAtOnceAndEndsOnTheClock) {
  foundation::ScopedManualClock clock;
  auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 300, 240));
  scroll->setContentSize({300, 400});
  auto delegate = std::make_shared<RecordingDelegate>();
  scroll->setDelegate(delegate);
  auto child = std::make_shared<View>(Rect(0, 100, 10, 10));
  scroll->addSubview(child);
  scroll->setContentOffset({0, 50}, true);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 50}));
  // Converting into the scroll view yields content coordinates, so the child's origin stays at y
  // 100 whatever the offset.
  EXPECT_EQ(child->convertPointToView({0, 0}, scroll.get()), (Point{0, 100}));
  EXPECT_EQ(delegate->scrolls, 1);
  EXPECT_EQ(delegate->animationsEnded, 0);
  clock.advance(1);
  EXPECT_EQ(delegate->animationsEnded, 1);
  // The offset is already (0, 50), so this call must not report a scroll.
  scroll->setContentOffset({0, 50}, false);
  EXPECT_EQ(delegate->scrolls, 1) << "no move, no scroll event";
}

// The largest offset is content minus bounds: 250 - 100 = 150, so a step of 400 stops at 150.
// Content width equals bounds width, so any horizontal step clamps to 0.
TEST(ScrollView, DragsStayWithinTheContent) {
  auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 100, 100));
  scroll->setContentSize({100, 250});
  scroll->scrollBy(0, 400);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 150}));
  scroll->scrollBy(-30, -500);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
  // A top inset of 20 lowers the smallest offset from 0 to -20.
  scroll->setContentInset({20, 0, 0, 0});
  scroll->scrollBy(0, -50);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, -20})) << "an inset lets the content move past its top";
  scroll->setScrollEnabled(false);
  scroll->scrollBy(0, 50);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, -20}));
}

// A drag from x 250 to x 70 moves the content 180 points, 0.6 of a 300-point page; lifting the
// finger settles on the page boundary at 300 and reports one end of deceleration.
TEST(ScrollView, PagingSettlesOnWholePagesWhenTheFingerLifts) {
  testsupport::ScopedUIReset reset;
  auto window = std::make_shared<Window>(Rect(0, 0, 300, 200));
  window->makeKeyAndVisible();
  auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 300, 200));
  scroll->setContentSize({900, 200});
  scroll->setPagingEnabled(true);
  auto delegate = std::make_shared<RecordingDelegate>();
  scroll->setDelegate(delegate);
  window->addSubview(scroll);
  window->sendTouch(Touch::Phase::Began, {250, 100});
  window->sendTouch(Touch::Phase::Moved, {70, 100});
  EXPECT_EQ(scroll->contentOffset(), (Point{180, 0})) << "the content follows the finger";
  window->sendTouch(Touch::Phase::Ended, {70, 100});
  EXPECT_EQ(scroll->contentOffset(), (Point{300, 0}));
  EXPECT_EQ(delegate->deceleratingEnded, 1);
  // With paging on, even a 10-point wheel step moves a whole page, 300 to 600.
  scroll->scrollBy(10, 0);
  EXPECT_EQ(scroll->contentOffset(), (Point{600, 0})) << "one wheel step, one page";
}

namespace {

// What observers hear, in order, with the offset each time.
class RecordingObserver : public ScrollViewObserver {
 public:
  std::vector<std::string> events;
  // Logs the offset truncated to int so a half-rate pull reads as a whole number.
  void scrollViewOffsetChanged(ScrollView& s) override { events.push_back("offset " + std::to_string(int(s.contentOffset().y))); }
  void scrollViewContentSizeChanged(ScrollView&) override { events.push_back("size"); }
  void scrollViewDragBegan(ScrollView&) override { events.push_back("began"); }
  void scrollViewDragEnded(ScrollView& s) override { events.push_back("ended " + std::to_string(int(s.contentOffset().y))); }
};

// Gives each test a 300x200 key window. The reset is declared before the window, so it is built
// first and destroyed after it.
class ScrollDragTest : public testing::Test {
 protected:
  void SetUp() override {
    window = std::make_shared<Window>(Rect(0, 0, 300, 200));
    window->makeKeyAndVisible();
  }
  testsupport::ScopedUIReset reset;
  std::shared_ptr<Window> window;
};

}  // namespace

// A finger moving 100 down past the top moves the content only 50, to -50. On lift, the drag-ended
// event is sent while the offset is still -50, and the spring back to 0 follows as a separate
// offset event.
TEST_F(ScrollDragTest, ABouncingViewFollowsPastItsEdgeAtHalfSpeedAndSpringsBackAfterObserversHearTheEnd) {
  auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 300, 200));
  scroll->setContentSize({300, 500});
  window->addSubview(scroll);
  auto observer = std::make_shared<RecordingObserver>();
  scroll->addObserver(observer);
  window->sendTouch(Touch::Phase::Began, {10, 50});
  window->sendTouch(Touch::Phase::Moved, {10, 150});
  EXPECT_EQ(scroll->contentOffset().y, -50) << "a pull of 100 past the top shows 50";
  window->sendTouch(Touch::Phase::Ended, {10, 150});
  EXPECT_EQ(scroll->contentOffset().y, 0);
  EXPECT_EQ(observer->events, (std::vector<std::string>{"began", "offset -50", "ended -50", "offset 0"}));

  // With bounces off, the same pull is clamped at 0, so observers hear only the start and end of
  // the drag.
  scroll->setBounces(false);
  observer->events.clear();
  window->sendTouch(Touch::Phase::Began, {10, 50});
  window->sendTouch(Touch::Phase::Moved, {10, 150});
  window->sendTouch(Touch::Phase::Ended, {10, 150});
  EXPECT_EQ(scroll->contentOffset().y, 0);
  EXPECT_EQ(observer->events, (std::vector<std::string>{"began", "ended 0"}));

  scroll->setContentSize({300, 600});
  // Dropping the last reference to the observer must not break the size-change notification that
  // follows.
  observer.reset();
  scroll->setContentSize({300, 700});  // a gone observer is skipped
}

// Content 100 high in a 200-high view leaves no vertical room, so a pull changes nothing unless
// alwaysBounceVertical is set.
TEST_F(ScrollDragTest, AShortListBouncesVerticallyOnlyWhenAskedTo) {
  auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 300, 200));
  scroll->setContentSize({300, 100});
  window->addSubview(scroll);
  ASSERT_TRUE(testsupport::pan(scroll, {10, 20}, {10, 120}, 4));
  auto observer = std::make_shared<RecordingObserver>();
  scroll->addObserver(observer);
  ASSERT_TRUE(testsupport::pan(scroll, {10, 20}, {10, 120}, 1));
  EXPECT_EQ(observer->events, (std::vector<std::string>{"began", "ended 0"}));
  scroll->setAlwaysBounceVertical(true);
  observer->events.clear();
  ASSERT_TRUE(testsupport::pan(scroll, {10, 20}, {10, 120}, 1));
  // Once asked to bounce, the same 100-point pull shows the half-rate -50 and springs back after
  // the end.
  EXPECT_EQ(observer->events, (std::vector<std::string>{"began", "offset -50", "ended -50", "offset 0"}));
}

// A list nested inside a horizontal pager: a mostly vertical pan (5 across, 100 up) stays with the
// list, while a mostly sideways pan (210 left, 10 down) goes to the pager, which settles on its
// second page at 300 and leaves the list's offset alone.
TEST_F(ScrollDragTest, ASidewaysDragOnAVerticalListMovesTheEnclosingPager) {
  auto pager = std::make_shared<ScrollView>(Rect(0, 0, 300, 200));
  pager->setContentSize({600, 0});
  pager->setPagingEnabled(true);
  auto delegate = std::make_shared<RecordingDelegate>();
  pager->setDelegate(delegate);
  window->addSubview(pager);
  auto list = std::make_shared<ScrollView>(Rect(0, 0, 300, 200));
  list->setContentSize({300, 800});
  list->setAlwaysBounceVertical(true);
  pager->addSubview(list);

  ASSERT_TRUE(testsupport::pan(list, {100, 150}, {105, 50}, 6));
  EXPECT_EQ(list->contentOffset(), (Point{0, 100}));
  EXPECT_EQ(pager->contentOffset(), (Point{0, 0})) << "a drag the list follows stays with the list";

  ASSERT_TRUE(testsupport::pan(list, {250, 200}, {40, 210}, 6));
  EXPECT_EQ(pager->contentOffset(), (Point{300, 0}));
  EXPECT_EQ(delegate->deceleratingEnded, 1);
  EXPECT_EQ(list->contentOffset(), (Point{0, 100}));
}
