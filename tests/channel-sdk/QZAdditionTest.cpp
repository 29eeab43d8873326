// Callback timers: firing, pause and resume by fire date, invalidation, and who keeps whom.
#include "channel-sdk/ui-kit/QZAddition.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/Clock.h"

namespace {

class CallbackTimerTest : public testing::Test {
 protected:
  // Each firing bumps fired_ and records the timer it was handed; seen_ is weak, so the record
  // never keeps the timer alive.
  std::shared_ptr<foundation::Timer> countingTimer(double interval, bool repeats) {
    return QZAddition::jr_scheduledTimerWithTimeInterval(
        interval, repeats, [this](const std::shared_ptr<foundation::Timer>& t) {
          ++fired_;
          seen_ = t;
        });
  }

  foundation::ScopedManualClock clock_;
  int fired_ = 0;
  std::weak_ptr<foundation::Timer> seen_;
};

TEST_F(CallbackTimerTest, RepeatingTimerCallsTheCallbackWithItselfEveryInterval) {
  auto timer = countingTimer(0.5, true);
  // 0.49 s falls short of the 0.5 s interval and 0.01 more reaches it; the following 1.0 s adds
  // firings at 1.0 and 1.5, making three.
  clock_.advance(0.49);
  EXPECT_EQ(fired_, 0);
  clock_.advance(0.01);
  EXPECT_EQ(fired_, 1);
  EXPECT_EQ(seen_.lock(), timer);
  clock_.advance(1.0);
  EXPECT_EQ(fired_, 3);
  // Repeating timers are invalidated at the end because the run loop keeps a scheduled timer even
  // when the test holds none.
  timer->invalidate();
}

TEST_F(CallbackTimerTest, OneShotTimerFiresOnceAndIsThenInvalid) {
  auto timer = countingTimer(1.0, false);
  clock_.advance(5.0);
  EXPECT_EQ(fired_, 1);
  EXPECT_FALSE(timer->isValid());
}

TEST_F(CallbackTimerTest, PauseParksAndResumeFiresNowThenKeepsTheInterval) {
  auto timer = countingTimer(1.0, true);
  QZAddition::pause(timer);
  clock_.advance(10.0);
  EXPECT_EQ(fired_, 0);
  QZAddition::resume(timer);
  // Resuming sets the fire date to now, so advancing by zero fires it; the next firing comes one
  // interval later.
  clock_.advance(0);
  EXPECT_EQ(fired_, 1);
  clock_.advance(1.0);
  EXPECT_EQ(fired_, 2);
  timer->invalidate();
}

TEST_F(CallbackTimerTest, ResumeWithAnIntervalWaitsThatLong) {
  auto timer = countingTimer(1.0, true);
  QZAddition::pause(timer);
  QZAddition::resumeWithTimeInterval(timer, 0.3);
  clock_.advance(0.29);
  EXPECT_EQ(fired_, 0);
  clock_.advance(0.01);
  EXPECT_EQ(fired_, 1);
  timer->invalidate();
}

TEST_F(CallbackTimerTest, AnInvalidTimerIsLeftAlone) {
  auto timer = countingTimer(1.0, true);
  timer->invalidate();
  QZAddition::resume(timer);
  QZAddition::resumeWithTimeInterval(timer, 0.1);
  QZAddition::pause(timer);
  clock_.advance(3.0);
  EXPECT_EQ(fired_, 0);
  EXPECT_FALSE(timer->isValid());
  // pause must also accept a null timer.
  QZAddition::pause(nullptr);
}

TEST_F(CallbackTimerTest, TheTimerOwnsItsCallbackAndDropsItWhenInvalidated) {
  auto owner = std::make_shared<int>(7);
  std::weak_ptr<int> watch = owner;
  auto timer = QZAddition::jr_scheduledTimerWithTimeInterval(0.1, true, [owner](const std::shared_ptr<foundation::Timer>&) {});
  // The lambda's captured copy is now the only owner, so watch expires only when invalidate drops
  // the callback.
  owner.reset();
  EXPECT_FALSE(watch.expired());
  timer->invalidate();
  EXPECT_TRUE(watch.expired());
}

TEST_F(CallbackTimerTest, ACallbackMayInvalidateItsOwnTimer) {
  std::vector<double> firings;
  auto timer = QZAddition::jr_scheduledTimerWithTimeInterval(0.2, true, [&](const std::shared_ptr<foundation::Timer>& t) {
    firings.push_back(foundation::Clock::current()->now());
    // Invalidating inside the callback stops after the firings at 0.2 and 0.4, though 2.0 s would
    // allow ten.
    if (firings.size() == 2) t->invalidate();
  });
  clock_.advance(2.0);
  EXPECT_EQ(firings.size(), 2u);
  EXPECT_FALSE(timer->isValid());
}

TEST_F(CallbackTimerTest, TheRunLoopKeepsAScheduledTimerThatNobodyHolds) {
  // The returned timer is dropped here; seen_ recovers it after the two firings at 0.5 and 1.0.
  countingTimer(0.5, true);
  clock_.advance(1.0);
  EXPECT_EQ(fired_, 2);
  auto timer = seen_.lock();
  ASSERT_TRUE(timer);
  timer->invalidate();
}

}  // namespace
