// The loading line of the web pages: its shape, growth on the clock, the wait past 0.97 and
// the end of a load.
#include "channel-sdk/ui-kit/QZWebProgressLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/Clock.h"
#include "support/ui/UITestSupport.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"

namespace {

class ProgressLineTest : public testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::main()->setBounds(ui::Rect(0, 0, 480, 320));
    page_ = std::make_shared<ui::View>(ui::Rect(0, 0, 300, 200));
    line_ = QZWebProgressLayer::layerWithFrame(ui::Rect(0, 44, 300, 2));
    page_->addSubview(line_);
  }
  void TearDown() override {
    // Guarded because AReleasedLineStopsItsTimer resets line_ itself, and stopped here so no timer
    // outlives the test on the shared clock.
    if (line_) line_->closeTimer();
  }

  // Ticks come every 0.03 s; a little over n ticks of time.
  void ticks(int n) { clock_.advance(0.03 * n + 0.001); }

  // reset_ and clock_ are declared before page_ and line_, so they are destroyed after them and
  // are still in place while the view and the line are torn down.
  testsupport::ScopedUIReset reset_;
  foundation::ScopedManualClock clock_;
  std::shared_ptr<ui::View> page_;
  std::shared_ptr<QZWebProgressLayer> line_;
};

TEST_F(ProgressLineTest, StartsEmptyWithAnOrangeTwoPointLineAcrossTheScreen) {
  EXPECT_EQ(line_->frame(), ui::Rect(0, 44, 300, 2));
  EXPECT_EQ(line_->strokeEnd(), 0);
  EXPECT_EQ(line_->lineWidth(), 2);
  EXPECT_EQ(line_->strokeColor(), ui::Color(1.0, 127.0 / 255.0, 0, 1));
  // The path runs across the whole 480-point screen at y = 2, not across the 300-point frame, so
  // strokeEnd is a fraction of the screen's width.
  EXPECT_EQ(line_->path(), (std::vector<ui::Point>{{0, 2}, {480, 2}}));
  EXPECT_EQ(line_->anchorPoint(), (ui::Point{0, 0.5}));
  EXPECT_EQ(line_->plusWidth(), 0.01);
  ASSERT_TRUE(line_->timer());
  EXPECT_TRUE(line_->timer()->isValid());
}

TEST_F(ProgressLineTest, APausedLineDoesNotGrowUntilLoadingStarts) {
  ticks(10);
  EXPECT_EQ(line_->strokeEnd(), 0);
  line_->startLoad();
  ticks(1);
  // Ten ticks before startLoad added nothing, and one tick after it adds exactly one 0.01 step.
  EXPECT_DOUBLE_EQ(line_->strokeEnd(), 0.01);
  ticks(9);
  EXPECT_NEAR(line_->strokeEnd(), 0.10, 1e-9);
}

TEST_F(ProgressLineTest, GrowsSlowerPastEightTenthsAndWaitsPastNinetySevenHundredths) {
  line_->startLoad();
  // 81 steps of 0.01 take strokeEnd past 0.8, where the step drops to 0.001, so ten slow ticks add
  // 0.010.
  ticks(81);
  EXPECT_GT(line_->strokeEnd(), 0.8);
  EXPECT_EQ(line_->plusWidth(), 0.001);
  const double slow = line_->strokeEnd();
  ticks(10);
  EXPECT_NEAR(line_->strokeEnd(), slow + 0.010, 1e-9);
  // A thousand slow ticks are far more than enough to reach 0.97, and growth stops there, at most
  // one 0.001 step past it.
  ticks(1000);
  const double waiting = line_->strokeEnd();
  EXPECT_GE(waiting, 0.97);
  EXPECT_LT(waiting, 0.971 + 1e-9);
  ticks(1000);
  EXPECT_EQ(line_->strokeEnd(), waiting);
  // Waiting at 0.97 keeps the timer running; only finishedLoad clears it.
  EXPECT_TRUE(line_->timer()->isValid());
}

TEST_F(ProgressLineTest, FinishingRightAfterStartingFillsTheLineAndRemovesItAQuarterSecondLater) {
  line_->startLoad();
  line_->finishedLoad();
  EXPECT_EQ(line_->strokeEnd(), 1);
  EXPECT_EQ(line_->timer(), nullptr);
  clock_.advance(0.24);
  EXPECT_EQ(line_->superview(), page_);
  EXPECT_FALSE(line_->isHidden());
  clock_.advance(0.01);
  EXPECT_EQ(line_->superview(), nullptr);
  EXPECT_TRUE(line_->isHidden());
  // A finished line cannot start again.
  line_->startLoad();
  ticks(10);
  EXPECT_EQ(line_->strokeEnd(), 1);
}

TEST_F(ProgressLineTest, AReleasedLineStopsItsTimer) {
  line_->startLoad();
  // A weak_ptr, so the test's own reference does not keep the timer alive.
  std::weak_ptr<foundation::Timer> timer = line_->timer();
  line_->removeFromSuperview();
  line_.reset();
  // Invalidated and unscheduled: nothing holds the timer any more.
  EXPECT_TRUE(timer.expired());
  ticks(2);
}

TEST_F(ProgressLineTest, DrawsTheGrownPartOfTheLine) {
  auto window = std::make_shared<ui::Window>(ui::Screen::main()->bounds());
  window->setBackgroundColor(ui::Color::white());
  window->makeKeyAndVisible();
  window->addSubview(page_);
  line_->startLoad();
  ticks(50);
  auto image = ui::Renderer().renderScreen(1);
  const std::uint32_t orange = ui::Color(1.0, 127.0 / 255.0, 0, 1).argb();
  // Fifty ticks give strokeEnd 0.5, which is 240 of the 480 screen points, so x = 100 is orange
  // and x = 260 is still the white background; row 45 lies inside the two-point line drawn at y =
  // 2 of a frame starting at 44.
  EXPECT_EQ(image->pixel(100, 45), orange);
  EXPECT_EQ(image->pixel(260, 45), 0xFFFFFFFFu);
}

}  // namespace
