#include <gtest/gtest.h>

#include <foundation/Clock.h>

#include "support/ui/UITestSupport.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

using namespace ui;

namespace {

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
  EXPECT_EQ(child->convertPointToView({0, 0}, scroll.get()), (Point{0, 100}));
  EXPECT_EQ(delegate->scrolls, 1);
  EXPECT_EQ(delegate->animationsEnded, 0);
  clock.advance(1);
  EXPECT_EQ(delegate->animationsEnded, 1);
  scroll->setContentOffset({0, 50}, false);
  EXPECT_EQ(delegate->scrolls, 1) << "no move, no scroll event";
}

TEST(ScrollView, DragsStayWithinTheContent) {
  auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 100, 100));
  scroll->setContentSize({100, 250});
  scroll->scrollBy(0, 400);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 150}));
  scroll->scrollBy(-30, -500);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
  scroll->setContentInset({20, 0, 0, 0});
  scroll->scrollBy(0, -50);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, -20})) << "an inset lets the content move past its top";
  scroll->setScrollEnabled(false);
  scroll->scrollBy(0, 50);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, -20}));
}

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
  scroll->scrollBy(10, 0);
  EXPECT_EQ(scroll->contentOffset(), (Point{600, 0})) << "one wheel step, one page";
}
