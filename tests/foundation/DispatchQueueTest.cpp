/*
 * Checks the dispatch queues: the main queue and runOnMain run work on the main thread, the global
 * queue runs work off it, after() fires once a manual clock reaches the delay, and callOnce runs
 * its work once. The test bodies run on the main thread, so work posted to the main queue waits
 * until testsupport::waitFor gives the main loop turns. The shared state each test reads after
 * such a wait is either atomic or guarded by a mutex.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/Clock.h"
#include "foundation/DispatchQueue.h"
#include "foundation/RunLoop.h"
#include "support/TestSupport.h"

namespace foundation {
namespace {

TEST(DispatchQueueTest, MainQueueRunsWorkOnTheMainThreadInOrder) {
  auto main = DispatchQueue::main();
  EXPECT_TRUE(main->isMain());
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<int> offMain = 0;
  auto record = [&](int i) {
    if (!RunLoop::isMainThread()) ++offMain;
    std::lock_guard lock(mutex);
    order.push_back(i);
  };
  main->async([&] { record(0); });
  // This thread is joined before task 2 is posted, so the expected order 0, 1, 2 holds only if the
  // main queue keeps one first-in, first-out order across posting threads.
  std::thread([&] { main->async([&] { record(1); }); }).join();
  main->async([&] { record(2); });
  // None of the tasks has run yet, because the test itself holds the main thread; waitFor lets the
  // loop drain them until three entries are recorded.
  ASSERT_TRUE(testsupport::waitFor([&] {
    std::lock_guard lock(mutex);
    return order.size() == 3;
  })) << "the three posted tasks ran";
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  // offMain counts the tasks that found themselves off the main thread; all three must have run on
  // it.
  EXPECT_EQ(offMain, 0);
}

TEST(DispatchQueueTest, RunOnMainRunsAtOnceOnTheMainThreadAndPostsFromOthers) {
  std::vector<int> order;
  DispatchQueue::runOnMain([&] { order.push_back(1); });
  order.push_back(2);
  EXPECT_EQ(order, (std::vector<int>{1, 2})) << "on the main thread the work does not wait a turn";

  std::atomic<bool> ranOnMain = false, returned = false;
  std::thread([&] {
    // Called from a non-main thread, runOnMain only posts the work, so it returns before the work
    // runs.
    DispatchQueue::runOnMain([&] { ranOnMain = RunLoop::isMainThread(); });
    returned = true;
  }).join();
  EXPECT_TRUE(returned);
  // The main thread has not run its loop since the post, so the flag is still false after the
  // join.
  EXPECT_FALSE(ranOnMain) << "posted, not yet run";
  ASSERT_TRUE(testsupport::waitFor([&] { return ranOnMain.load(); })) << "the posted work ran on the main thread";
}

TEST(DispatchQueueTest, MainSyncRunsInlineOnTheMainThread) {
  bool ran = false;
  DispatchQueue::main()->sync([&] { ran = true; });  // nobody runs the loop meanwhile
  EXPECT_TRUE(ran);
}

TEST(DispatchQueueTest, MainSyncFromAnotherThreadWaitsForTheMainLoop) {
  std::atomic<bool> ranOnMain = false, returned = false, threw = false, finished = false;
  // Joined however the test ends; its sync calls need the main loop, which the wait below runs.
  std::jthread worker([&] {
    DispatchQueue::main()->sync([&] { ranOnMain = RunLoop::isMainThread(); });
    returned = true;
    try {
      // The exception thrown by the synced work must reach this caller's thread with its type
      // intact, so the catch below sees std::runtime_error.
      DispatchQueue::main()->sync([] { throw std::runtime_error("refused"); });
    } catch (const std::runtime_error&) {
      threw = true;
    }
    finished = true;
  });
  // Each sync blocks the worker until the main loop runs its work, so both calls can return only
  // while waitFor is running that loop.
  ASSERT_TRUE(testsupport::waitFor([&] { return finished.load(); })) << "the worker's two sync calls returned";
  EXPECT_TRUE(ranOnMain);
  EXPECT_TRUE(returned);
  EXPECT_TRUE(threw);
}

TEST(DispatchQueueTest, GlobalQueueRunsWorkOffTheMainThread) {
  auto global = DispatchQueue::global();
  EXPECT_FALSE(global->isMain());
  constexpr int kTasks = 200;
  std::atomic<int> done = 0, onMain = 0;
  for (int i = 0; i < kTasks; ++i) {
    global->async([&] {
      if (RunLoop::isMainThread()) ++onMain;
      ++done;
    });
  }
  ASSERT_TRUE(testsupport::waitFor([&] { return done == kTasks; })) << "every task ran: " << done << " of " << kTasks;
  EXPECT_EQ(onMain, 0);
  bool synced = false;
  // sync on the global queue from the main thread runs the work before it returns, so the flag is
  // already set when the next line reads it.
  global->sync([&] { synced = true; });
  EXPECT_TRUE(synced);
}

TEST(DispatchQueueTest, GlobalTasksWaitingForEachOtherDoNotStarveThePool) {
  // More tasks than cores, all of which must be running at once to finish.
  const int tasks = static_cast<int>(std::max(4u, 2 * std::thread::hardware_concurrency()));
  if (tasks > 60) GTEST_SKIP() << "more cores than the pool's thread limit";
  // Owned by the tasks too: on a starved pool they outlive the test, still waiting.
  auto allRunning = std::make_shared<std::latch>(tasks);
  auto done = std::make_shared<std::atomic<int>>(0);
  for (int i = 0; i < tasks; ++i) {
    DispatchQueue::global()->async([allRunning, done] {
      allRunning->arrive_and_wait();
      ++*done;
    });
  }
  // The 30 passed to waitFor allows the pool time to grow to the needed number of threads.
  ASSERT_TRUE(testsupport::waitFor([&] { return *done == tasks; }, 30))
      << "all " << tasks << " tasks ran at once: " << *done << " finished";
}

enum class Queue { Main, Global };

// Names each parameterised case Main or Global in the test output.
void PrintTo(Queue q, std::ostream* os) { *os << (q == Queue::Main ? "Main" : "Global"); }

class DispatchAfterTest : public testing::TestWithParam<Queue> {
 protected:
  std::shared_ptr<DispatchQueue> queue() const {
    return GetParam() == Queue::Main ? DispatchQueue::main() : DispatchQueue::global();
  }
  // Delays given to after() are measured against this manual clock, which moves only when advance
  // is called.
  ScopedManualClock manual_;
};

TEST_P(DispatchAfterTest, WorkRunsWhenTheClockPassesTheDelayOnTheQueuesThread) {
  std::atomic<int> fired = 0;
  std::atomic<bool> onMain = false;
  queue()->after(1.5, [&] {
    onMain = RunLoop::isMainThread();
    ++fired;
  });
  // After 1.25 the work is still short of its 1.5 delay.
  manual_.advance(1.25);
  // A round trip through the queue's timer loop: it has looked at the clock since.
  queue()->timerLoop()->sync([] {});
  EXPECT_EQ(fired, 0);
  // Now 1.25 + 0.25 = 1.5, exactly the delay, so the work is due once the clock reaches the delay.
  manual_.advance(0.25);
  ASSERT_TRUE(testsupport::waitFor([&] { return fired == 1; })) << "the delayed work ran once: " << fired << " runs";
  // The work runs on the main thread for the main queue and off it for the global queue.
  EXPECT_EQ(onMain, GetParam() == Queue::Main);
}

INSTANTIATE_TEST_SUITE_P(Queues, DispatchAfterTest, testing::Values(Queue::Main, Queue::Global), testsupport::CaseName());

TEST(DispatchQueueTest, MainAfterRunsWithinAdvanceOnTheMainThread) {
  ScopedManualClock manual;
  bool fired = false;
  DispatchQueue::main()->after(10, [&] { fired = true; });
  // For the main queue, advancing the clock on the main thread runs the due work before advance
  // returns, with no wait.
  manual.advance(10);
  EXPECT_TRUE(fired);
}

TEST(CallOnceTest, RunsOnceAcrossThreads) {
  std::once_flag flag;
  std::atomic<int> runs = 0;
  std::vector<std::thread> threads;
  // Eight threads race to run the work through the same flag.
  for (int i = 0; i < 8; ++i) threads.emplace_back([&] { callOnce(flag, [&] { ++runs; }); });
  for (auto& t : threads) t.join();
  // A call made after every thread has finished does not run the work again either.
  callOnce(flag, [&] { ++runs; });
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace foundation
