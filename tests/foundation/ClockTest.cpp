/*
 * Checks the process-wide clock and how manual time drives run loops. Clock::current defaults to a
 * monotonic clock, and ScopedManualClock installs a manual one for its scope. Advancing manual
 * time is expected to fire due work on this thread's loop in deadline order and to wake loops on
 * other threads. Delays posted before a clock switch are expected to keep the time they had left.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "support/TestSupport.h"

namespace foundation {
namespace {

TEST(ClockTest, TheMonotonicClockIsTheDefaultAndNeverRunsBackwards) {
  auto clock = Clock::current();
  ASSERT_NE(dynamic_cast<MonotonicClock*>(clock.get()), nullptr);
  EXPECT_FALSE(clock->isManual());
  double last = clock->now();
  for (int i = 0; i < 1000; ++i) {
    const double t = clock->now();
    ASSERT_GE(t, last);
    last = t;
  }
}

TEST(ClockTest, WallClockSecondsAreSecondsSince1970) {
  const double now = wallClockSeconds();
  EXPECT_GT(now, 1.6e9);  // after 2020
  EXPECT_LT(now, 4.2e9);  // before 2103
}

// The old clock comes back after the scope. Installing nullptr is expected to fall back to a
// monotonic clock, and the original is put back at the end so later tests start as they found it.
TEST(ClockTest, ScopedManualClockInstallsAndRestores) {
  auto before = Clock::current();
  {
    ScopedManualClock manual;
    EXPECT_EQ(Clock::current().get(), &manual.clock());
    EXPECT_TRUE(Clock::current()->isManual());
  }
  EXPECT_EQ(Clock::current(), before);
  Clock::install(std::make_shared<ManualClock>());
  Clock::install(nullptr);
  EXPECT_NE(dynamic_cast<MonotonicClock*>(Clock::current().get()), nullptr);
  Clock::install(before);
}

// Negative, zero and NaN steps are each ignored, so the clock stays at 51.5.
TEST(ClockTest, ManualTimeMovesOnlyForwardAndOnlyThroughAdvance) {
  ManualClock clock(50.0);
  EXPECT_EQ(clock.now(), 50.0);
  clock.advance(1.5);
  EXPECT_EQ(clock.now(), 51.5);
  for (double bad : {-3.0, 0.0, std::nan("")}) {
    clock.advance(bad);
    EXPECT_EQ(clock.now(), 51.5) << bad;
  }
}

class ManualTimeTest : public testing::Test {
 protected:
  ScopedManualClock manual_;
  // Initialised after manual_, so it is this thread's loop with manual time already in force.
  std::shared_ptr<RunLoop> loop_ = RunLoop::current();
};

// Times are read relative to 1000, where the manual clock is expected to start. In one 6 s
// advance, the two 2 s entries fire in the order they were created (timer before the later post).
// The repeating timer fires at 2, 4 and 6, and each callback sees the clock at its own deadline
// rather than at the end of the advance.
TEST_F(ManualTimeTest, AdvanceRunsDueWorkOfThisThreadInDeadlineOrderAtItsOwnTime) {
  std::vector<std::pair<std::string, double>> fired;
  auto record = [&](std::string what) {
    return [&, what] { fired.emplace_back(what, manual_.clock().now() - 1000.0); };
  };
  loop_->postAfter(3, record("three"));
  loop_->postAfter(1, record("one"));
  const auto every2 = loop_->addTimer(2, true, record("every2"));
  loop_->postAfter(2, record("two"));
  loop_->postAfter(7.5, record("late"));

  manual_.advance(6);
  // Cancelled before the next advance, so the 1.5 s step to 7.5 s reaches only the late work.
  loop_->cancel(every2);

  const std::vector<std::pair<std::string, double>> expected = {
      {"one", 1}, {"every2", 2}, {"two", 2}, {"three", 3}, {"every2", 4}, {"every2", 6}};
  EXPECT_EQ(fired, expected);
  EXPECT_EQ(manual_.clock().now(), 1006.0);

  manual_.advance(1.5);
  ASSERT_EQ(fired.size(), expected.size() + 1);
  EXPECT_EQ(fired.back(), std::make_pair(std::string("late"), 7.5));
}

// Zero-delay work, queued from posted work that a timer queued, still runs before advance returns.
TEST_F(ManualTimeTest, WorkPostedByAFiringTimerRunsWithinTheSameAdvance) {
  std::vector<std::string> steps;
  loop_->postAfter(1.5, [&] {
    steps.push_back("timer");
    loop_->post([&] {
      steps.push_back("posted");
      loop_->postAfter(0, [&] { steps.push_back("zero delay"); });
    });
  });
  manual_.advance(1.5);
  EXPECT_EQ(steps, (std::vector<std::string>{"timer", "posted", "zero delay"}));
}

TEST_F(ManualTimeTest, LoopsOfOtherThreadsAreWokenAndCatchUpEveryBeat) {
  std::atomic<int> beats = 0;
  std::atomic<bool> once = false;
  // After what its timers write to, so that a failure that ends the test stops it first.
  RunLoopThread thread("clock-test");
  const auto timer = thread.loop()->addTimer(10, true, [&] { ++beats; });
  thread.loop()->postAfter(25, [&] { once = true; });

  // By 24.5 s the 10 s timer is due twice (at 10 and 20) and the 25 s work is not yet due. sync
  // waits for a full pass of the thread's loop before once is read.
  manual_.advance(24.5);
  ASSERT_TRUE(testsupport::waitFor([&] { return beats == 2; })) << "two beats by 24.5 s: " << beats;
  thread.sync([] {});  // the thread has gone round its loop since
  EXPECT_FALSE(once);

  // Advancing to 50 s adds beats at 30, 40 and 50 for five in all, and passes 25 s. Cancelling and
  // then syncing means no further beat can land before the final count.
  manual_.advance(25.5);
  ASSERT_TRUE(testsupport::waitFor([&] { return beats == 5 && once; }))
      << "five beats and the 25 s work by 50 s: " << beats << " beats, the work " << (once ? "ran" : "did not run");
  thread.loop()->cancel(timer);
  thread.sync([] {});
  EXPECT_EQ(beats, 5);
}

// A 100 s delay posted on the real clock, read on the manual clock, has between 90 and 100 s left,
// and advancing by all but a second must not fire it. The delay re-posted under manual time is
// expected to show 90 to 100 s on the restored clock, with runPending reporting nothing run.
TEST(ClockSwitchTest, PendingDelaysKeepTheTimeTheyHadLeft) {
  auto loop = std::make_shared<RunLoop>();
  bool fired = false;
  const auto id = loop->postAfter(100, [&] { fired = true; });
  {
    ScopedManualClock manual;
    const double left = loop->nextDeadline() - manual.clock().now();
    EXPECT_GT(left, 90.0);
    EXPECT_LE(left, 100.0);
    manual.advance(left - 1);
    EXPECT_FALSE(fired);
    // A delay started on manual time goes on counting on the restored clock.
    loop->cancel(id);
    loop->postAfter(100, [&] { fired = true; });
  }
  const double left = loop->secondsUntilNextTimer();
  EXPECT_GT(left, 90.0);
  EXPECT_LE(left, 100.0);
  EXPECT_FALSE(loop->runPending());
  EXPECT_FALSE(fired);
}

}  // namespace
}  // namespace foundation
