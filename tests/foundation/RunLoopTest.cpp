#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "support/TestSupport.h"

namespace foundation {
namespace {

TEST(RunLoopTest, TheMainLoopIsTheSameFromEveryThread) {
  EXPECT_TRUE(RunLoop::isMainThread());
  EXPECT_EQ(RunLoop::current(), RunLoop::main());
  std::shared_ptr<RunLoop> seenMain, seenCurrent;
  bool wasMain = true;
  std::thread([&] {
    seenMain = RunLoop::main();
    seenCurrent = RunLoop::current();
    wasMain = RunLoop::isMainThread();
  }).join();
  EXPECT_EQ(seenMain, RunLoop::main());
  EXPECT_NE(seenCurrent, RunLoop::main());
  EXPECT_FALSE(wasMain);
}

TEST(RunLoopTest, RunPendingRunsPostedWorkInOrderAndAnswersWhetherAnythingRan) {
  auto loop = std::make_shared<RunLoop>();
  EXPECT_FALSE(loop->runPending());
  std::vector<int> order;
  for (int i = 0; i < 5; ++i) loop->post([&, i] { order.push_back(i); });
  EXPECT_TRUE(loop->runPending());
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(loop->runPending());
}

TEST(RunLoopTest, WorkThatPostsItselfAgainRunsOncePerPass) {
  auto loop = std::make_shared<RunLoop>();
  int runs = 0;
  std::function<void()> again = [&] {
    ++runs;
    loop->post(again);
  };
  loop->post(again);
  loop->runPending();
  loop->runPending();
  EXPECT_EQ(runs, 2);
}

TEST(RunLoopTest, AnExceptionFromATaskLeavesTheRestQueued) {
  auto loop = std::make_shared<RunLoop>();
  bool later = false;
  loop->post([] { throw std::runtime_error("boom"); });
  loop->post([&] { later = true; });
  EXPECT_THROW(loop->runPending(), std::runtime_error);
  EXPECT_TRUE(loop->runPending());
  EXPECT_TRUE(later);
}

TEST(RunLoopTest, RealTimeTimersFireWhileTheLoopRuns) {
  bool fired = false;
  RunLoop::main()->postAfter(0.01, [&] { fired = true; });
  ASSERT_TRUE(testsupport::waitFor([&] { return fired; })) << "the timer fired";
}

TEST(RunLoopTest, RunUntilAnswersFalseWhenThePredicateNeverHolds) {
  EXPECT_FALSE(RunLoop::current()->runUntil([] { return false; }, 0.02));
}

TEST(RunLoopTest, RunUntilNoticesStateSetByAnotherThreadWithoutAPost) {
  std::atomic<bool> flag = false;
  std::jthread setter([&] { flag = true; });
  ASSERT_TRUE(RunLoop::current()->runUntil([&] { return flag.load(); }, 10)) << "the other thread's flag was seen";
}

class RunLoopTimerTest : public testing::Test {
 protected:
  ScopedManualClock manual_;
  std::shared_ptr<RunLoop> loop_ = RunLoop::current();
};

TEST_F(RunLoopTimerTest, CancelledTimersDoNotFire) {
  int fired = 0;
  const auto once = loop_->postAfter(1, [&] { ++fired; });
  const auto repeating = loop_->addTimer(1, true, [&] { ++fired; });
  loop_->cancel(once);
  loop_->cancel(repeating);
  loop_->cancel(repeating);  // twice is harmless
  loop_->cancel(987654321);  // so is an unknown id
  manual_.advance(5);
  EXPECT_EQ(fired, 0);
}

TEST_F(RunLoopTimerTest, ARepeatingTimerCancelledFromItsOwnTaskStops) {
  int fired = 0;
  RunLoop::TimerId id = 0;
  id = loop_->addTimer(1, true, [&] {
    if (++fired == 3) loop_->cancel(id);
  });
  manual_.advance(10);
  EXPECT_EQ(fired, 3);
}

TEST_F(RunLoopTimerTest, AOneShotTimerFiresOnce) {
  int fired = 0;
  loop_->addTimer(2, false, [&] { ++fired; });
  manual_.advance(10);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(loop_->nextDeadline(), std::numeric_limits<double>::infinity());
}

TEST_F(RunLoopTimerTest, ARepeatingTimerCanStartBeforeItsInterval) {
  std::vector<double> at;
  const auto id = loop_->addRepeatingTimer(0.5, 2, [&] { at.push_back(manual_.clock().now() - 1000); });
  manual_.advance(5);
  loop_->cancel(id);
  EXPECT_EQ(at, (std::vector<double>{0.5, 2.5, 4.5}));
}

TEST_F(RunLoopTimerTest, AZeroIntervalDoesNotSpinTheLoop) {
  int fired = 0;
  const auto id = loop_->addTimer(0, true, [&] { ++fired; });
  manual_.advance(0.001);
  loop_->cancel(id);
  EXPECT_GE(fired, 1);
  EXPECT_LE(fired, 11);
}

TEST_F(RunLoopTimerTest, ATimerIsCancelledFromAnotherThread) {
  int fired = 0;
  const auto id = loop_->postAfter(1, [&] { ++fired; });
  std::thread([&] { loop_->cancel(id); }).join();
  manual_.advance(2);
  EXPECT_EQ(fired, 0);
}

TEST_F(RunLoopTimerTest, TheEmbeddingHooksTellTheHostWhenToRun) {
  auto loop = std::make_shared<RunLoop>();
  std::atomic<int> wakes = 0;
  loop->setWakeHandler([&] { ++wakes; });
  EXPECT_LT(loop->secondsUntilNextTimer(), 0);
  EXPECT_FALSE(loop->hasPendingWork());

  loop->post([] {});
  EXPECT_EQ(wakes, 1);
  EXPECT_TRUE(loop->hasPendingWork());
  loop->runPending();
  EXPECT_FALSE(loop->hasPendingWork());

  loop->postAfter(3, [] {});
  EXPECT_EQ(wakes, 2);
  // Manual time never passes by itself: the host must wait to be woken, not sleep.
  EXPECT_LT(loop->secondsUntilNextTimer(), 0);
  EXPECT_FALSE(loop->hasPendingWork());
  manual_.advance(3);
  EXPECT_GE(wakes, 3);
  EXPECT_EQ(loop->secondsUntilNextTimer(), 0);
  EXPECT_TRUE(loop->hasPendingWork());
  EXPECT_TRUE(loop->runPending());
  EXPECT_FALSE(loop->hasPendingWork());

  loop->setWakeHandler(nullptr);
  loop->post([] {});
  EXPECT_GE(wakes, 3);
}

TEST(RunLoopEmbeddingTest, OnRealTimeTheHostIsToldHowLongToSleep) {
  auto loop = std::make_shared<RunLoop>();
  loop->postAfter(50, [] {});
  const double wait = loop->secondsUntilNextTimer();
  EXPECT_GT(wait, 0);
  EXPECT_LE(wait, 50);
}

TEST(RunLoopThreadTest, RunsPostedWorkOnItsOwnNamedThread) {
  // Declared before the thread, so that work still queued when a failure ends the test finds them.
  std::atomic<bool> done = false;
  std::thread::id ranOn;
  char name[16] = {};
  RunLoopThread thread("script-thread");
  EXPECT_EQ(thread.name(), "script-thread");
  thread.loop()->post([&] {
    ranOn = std::this_thread::get_id();
    pthread_getname_np(pthread_self(), name, sizeof name);
    done = true;
  });
  ASSERT_TRUE(testsupport::waitFor([&] { return done.load(); })) << "the posted work ran";
  EXPECT_EQ(ranOn, thread.id());
  EXPECT_STREQ(name, "script-thread");
}

// Posts come while the loop runs and while it has run dry (each poster waits, after a lone post
// and after each burst, until the loop has run all it posted, so the next post finds it
// watching for work or asleep):
// none is lost or left waiting, and each poster's work runs in its order. One poster finds the
// loop dry every time; several also post while it runs the others' work.
struct Posters {
  int count;
};

void PrintTo(const Posters& p, std::ostream* os) { *os << p.count << " posters"; }

class RunLoopPostersTest : public testing::TestWithParam<Posters> {};

TEST_P(RunLoopPostersTest, PostsAreNeitherLostNorReordered) {
  const int kPosters = GetParam().count;
  constexpr int kPosts = 3000, kBurst = 50;
  std::vector<std::vector<int>> seen(kPosters);  // written on the loop's thread only
  std::vector<std::atomic<int>> ranOf(kPosters);
  // After what its work writes to, so that work still queued when a failure ends the test finds it.
  RunLoopThread thread("post-burst");
  auto caughtUp = [](const std::atomic<int>& ran, int posted) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ran != posted) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::yield();
    }
    return true;
  };
  std::vector<std::thread> posters;
  for (int p = 0; p < kPosters; ++p) {
    posters.emplace_back([&, p] {
      for (int i = 0; i < kPosts; ++i) {
        thread.loop()->post([&, p, i] {
          seen[p].push_back(i);
          ++ranOf[p];
        });
        // A lone post into the dry loop, then a burst.
        const bool wait = i % kBurst == 0 || i % kBurst == kBurst - 1;
        if (wait && !caughtUp(ranOf[p], i + 1)) return;
      }
    });
  }
  for (auto& poster : posters) poster.join();
  for (int p = 0; p < kPosters; ++p) {
    ASSERT_TRUE(caughtUp(ranOf[p], kPosts)) << "poster " << p << ": " << ranOf[p] << " of " << kPosts << " ran";
    // Read here after the loop's count said it was done with them.
    ASSERT_EQ(seen[p].size(), static_cast<std::size_t>(kPosts)) << "poster " << p;
    for (int i = 0; i < kPosts; ++i) ASSERT_EQ(seen[p][i], i) << "poster " << p;
  }
}

INSTANTIATE_TEST_SUITE_P(Posters, RunLoopPostersTest, testing::Values(Posters{1}, Posters{4}), testsupport::CaseName());

TEST(RunLoopThreadTest, SyncWaitsRunsInlineOnTheThreadAndPassesExceptionsOn) {
  RunLoopThread thread("sync-test");
  std::shared_ptr<RunLoop> current;
  bool nested = false;
  thread.sync([&] {
    current = RunLoop::current();
    thread.sync([&] { nested = true; });  // no self-deadlock
  });
  EXPECT_EQ(current, thread.loop());
  EXPECT_TRUE(nested);
  EXPECT_THROW(thread.sync([] { throw std::runtime_error("bad"); }), std::runtime_error);
}

TEST(RunLoopThreadTest, DestroyingStopsAndJoinsEvenRightAfterStart) {
  for (int i = 0; i < 20; ++i) RunLoopThread quick("quick");
  SUCCEED();
}

TEST(RunLoopTest, StopEndsRunAndAStopBeforeRunIsKept) {
  auto loop = std::make_shared<RunLoop>();
  loop->stop();
  loop->run();  // returns at once
  std::thread runner([&] { loop->run(); });
  std::atomic<bool> ran = false;
  loop->post([&] {
    ran = true;
    loop->stop();
  });
  runner.join();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace foundation
