/*
 * Tests a timer that runs a handler on a dispatch queue after a start delay and then at a fixed
 * interval. A manual clock drives it, so time moves only when a test advances it. Main-queue cases
 * count beats right after each advance. The global-queue case waits for worker threads, then
 * checks that beats never overlap and never land on the main thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "foundation/Clock.h"
#include "foundation/DispatchQueue.h"
#include "foundation/RunLoop.h"
#include "foundation/TimerSource.h"
#include "support/TestSupport.h"

namespace foundation {
namespace {

class TimerSourceTest : public testing::Test {
 protected:
  // Declared before source_, so member order builds the manual clock first and destroys it last.
  ScopedManualClock manual_;
  int fired_ = 0;
  std::shared_ptr<TimerSource> source_ = TimerSource::make(DispatchQueue::main(), [this] { ++fired_; });
};

TEST_F(TimerSourceTest, FiresAfterTheStartDelayThenEveryInterval) {
  EXPECT_FALSE(source_->isRunning());
  source_->start(1, 2);
  EXPECT_TRUE(source_->isRunning());
  struct Step {
    double advance;
    int fired;
  };
  // start(1, 2) fires at t=1 and then every 2. At t=0.5 there are no beats, at t=1 one, at t=2.5
  // still one, and at t=3 two. The jump to t=9 adds beats at 5, 7 and 9, for five.
  for (const Step& step : {Step{0.5, 0}, Step{0.5, 1}, Step{1.5, 1}, Step{0.5, 2}, Step{6, 5}}) {
    manual_.advance(step.advance);
    EXPECT_EQ(fired_, step.fired) << "at " << manual_.clock().now();
  }
  EXPECT_TRUE(source_->isRunning());
}

TEST_F(TimerSourceTest, WithoutAnIntervalItFiresOnce) {
  source_->start(3, 0);
  manual_.advance(10);
  EXPECT_EQ(fired_, 1);
  EXPECT_FALSE(source_->isRunning());
}

// The second start, at t=1, drops the old schedule, so the next beat is at 1+5=6 and not at 2.
TEST_F(TimerSourceTest, StartingAgainReplacesTheSchedule) {
  source_->start(1, 1);
  manual_.advance(1);
  source_->start(5, 5);
  manual_.advance(4);
  EXPECT_EQ(fired_, 1);
  manual_.advance(1);
  EXPECT_EQ(fired_, 2);
}

TEST_F(TimerSourceTest, NoFiringAfterCancelFromAnyThread) {
  source_->start(1, 1);
  manual_.advance(2);
  std::thread([&] { source_->cancel(); }).join();
  EXPECT_FALSE(source_->isRunning());
  manual_.advance(10);
  EXPECT_EQ(fired_, 2);
}

TEST_F(TimerSourceTest, TheHandlerMayCancelItsOwnSource) {
  source_ = TimerSource::make(DispatchQueue::main(), [this] {
    if (++fired_ == 3) source_->cancel();
  });
  source_->start(1, 1);
  manual_.advance(10);
  EXPECT_EQ(fired_, 3);
}

// The exception passes out of advance, but the schedule goes on: beats at 2 and 3 still come, for
// three.
TEST_F(TimerSourceTest, AThrowingHandlerDoesNotStopLaterBeats) {
  source_ = TimerSource::make(DispatchQueue::main(), [this] {
    if (++fired_ == 1) throw std::runtime_error("first beat fails");
  });
  source_->start(1, 1);
  EXPECT_THROW(manual_.advance(1), std::runtime_error);
  manual_.advance(2);
  EXPECT_EQ(fired_, 3);
}

TEST_F(TimerSourceTest, ADroppedSourceNoLongerFires) {
  source_->start(1, 1);
  source_.reset();
  manual_.advance(5);
  EXPECT_EQ(fired_, 0);
}

TEST(GlobalTimerSourceTest, FiresOnWorkersOncePerIntervalWithoutOverlapping) {
  ScopedManualClock manual;
  std::atomic<int> fired = 0, inside = 0, overlapped = 0, onMain = 0;
  auto source = TimerSource::make(DispatchQueue::global(), [&] {
    if (++inside > 1) ++overlapped;
    if (RunLoop::isMainThread()) ++onMain;
    std::this_thread::yield();
    --inside;
    ++fired;
  });
  source->start(10, 10);
  constexpr int kBeats = 6;
  manual.advance(10 * kBeats);
  ASSERT_TRUE(testsupport::waitFor([&] { return fired == kBeats; })) << kBeats << " beats on the workers: " << fired;
  source->cancel();
  manual.advance(100);
  // An empty sync on the timer loop waits until the loop has handled everything queued before it.
  // A beat the cancel missed would then be counted before the checks below.
  DispatchQueue::global()->timerLoop()->sync([] {});
  EXPECT_EQ(fired, kBeats);
  EXPECT_EQ(overlapped, 0);
  EXPECT_EQ(onMain, 0);
}

}  // namespace
}  // namespace foundation
