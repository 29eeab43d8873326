#include <dlfcn.h>
#include <sys/time.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <foundation/Log.h>

#include "support/TestSupport.h"
#include "speed-tool/AccClockFeed.h"
#include "speed-tool/AccTool.h"
#include "speed-tool/HookClass.h"

namespace {

constexpr std::int64_t kStart = 1'700'000'000LL * 1'000'000;  // the fake clock's first reading

std::atomic<std::int64_t> fakeMicros{kStart};
std::atomic<std::int64_t> fakeStep{0};  // added on every reading of a stepping thread (threads test)
std::atomic<int> fakeResult{0};
// The threads test's own threads; a library's thread (the JavaScript engine's timers) may ask
// for the time at any moment, and must not move the clock the test counts on.
thread_local bool steppingThread = false;

int fakeTime(struct timeval* tv, void*) {
  auto now = fakeMicros.fetch_add(steppingThread ? fakeStep.load() : 0);
  if (tv) {
    tv->tv_sec = static_cast<time_t>(now / 1'000'000);
    tv->tv_usec = static_cast<suseconds_t>(now % 1'000'000);
  }
  return fakeResult;
}

std::int64_t micros(const timeval& tv) { return static_cast<std::int64_t>(tv.tv_sec) * 1'000'000 + tv.tv_usec; }

// The real implementation stands aside for a fake clock, and the tool starts paused with no
// baseline; everything goes back afterwards.
class SpeedTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    real_ = orig_gettimeofday;
    fakeMicros = kStart;
    fakeStep = 0;
    fakeResult = 0;
    resetScaledTimeCounters();
    tool_->setDo_rating(false);
    tool_->setRate(1.0f);
  }
  void TearDown() override {
    tool_->setDo_rating(false);
    tool_->setRate(1.0f);
    useRealTimeOfDay(real_);
    resetScaledTimeCounters();
  }
  void useFakeClock() { useRealTimeOfDay(&fakeTime); }

  std::shared_ptr<AccTool> tool_ = AccTool::share();
  TimeOfDayFunction real_ = nullptr;
  foundation::LogCapture log_;
};

TEST_F(SpeedTimeTest, StartUpReboundThisProgramsImport) {
  ASSERT_NE(orig_gettimeofday, nullptr);
  EXPECT_NE(reinterpret_cast<void*>(orig_gettimeofday), reinterpret_cast<void*>(&new_gettimeofday));
  EXPECT_EQ(reinterpret_cast<void*>(&gettimeofday), reinterpret_cast<void*>(&new_gettimeofday));
}

TEST_F(SpeedTimeTest, PausedQueriesReturnTheRealTimeAndLeaveTheCountersAlone) {
  useFakeClock();
  for (std::int64_t advance : {0LL, 1'000'000LL, 5LL}) {
    fakeMicros += advance;
    timeval tv{};
    EXPECT_EQ(gettimeofday(&tv, nullptr), 0);
    EXPECT_EQ(micros(tv), fakeMicros.load());
  }
  EXPECT_EQ(scaledTimeCounters().lastRealMicros, 0u);
  EXPECT_EQ(scaledTimeCounters().lastScaledMicros, 0u);
  EXPECT_FALSE(log_.contains("new_gettimeofday"));
}

// One step: the real clock moves, the panel sets rate and running flag, the game asks for the
// time; the answer is expected at kStart + expect.
struct Step {
  std::int64_t advance;
  float rate;
  bool running;
  std::int64_t expect;
};

struct FormulaCase {
  const char* name;
  std::vector<Step> steps;
};

TEST_F(SpeedTimeTest, TheSpeedFormula) {
  const std::vector<FormulaCase> cases = {
      {"rate 1 reports the real time", {{0, 1, true, 0}, {5'000'000, 1, true, 5'000'000}}},
      {"rate 10: one real second is ten", {{0, 10, true, 0}, {1'000'000, 10, true, 10'000'000}}},
      {"rate 0.5 halves", {{0, 0.5f, true, 0}, {4'000'000, 0.5f, true, 2'000'000}}},
      {"rate 2, a pause, then running again counts the pause at the rate",
       {{0, 2, true, 0}, {10'000'000, 2, true, 20'000'000}, {30'000'000, 2, false, 40'000'000}, {0, 2, true, 80'000'000}}},
      {"a new rate applies from the last running call on",
       {{0, 2, true, 0}, {1'000'000, 2, true, 2'000'000}, {1'000'000, 5, true, 7'000'000}}},
      {"fractions of a microsecond are dropped on every call",
       {{0, 1.5f, true, 0}, {16'667, 1.5f, true, 25'000}, {16'667, 1.5f, true, 50'000}}},
      {"gaps beyond 24 bits round in the float product",
       {{0, 1, true, 0}, {16'777'216, 1, true, 16'777'216}, {16'777'217, 1, true, 33'554'432}}},
      {"a clock set back steps one microsecond back, then scaling goes on",
       {{0, 2, true, 0}, {1'000'000, 2, true, 2'000'000}, {-3'000'000, 2, true, 1'999'999},
        {1'000'000, 2, true, 3'999'999}}},
  };
  useFakeClock();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakeMicros = kStart;
    resetScaledTimeCounters();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const auto& step = c.steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      fakeMicros += step.advance;
      tool_->setRate(step.rate);
      tool_->setDo_rating(step.running);
      timeval tv{};
      EXPECT_EQ(gettimeofday(&tv, nullptr), 0);
      EXPECT_EQ(micros(tv) - kStart, step.expect);
    }
  }
  EXPECT_TRUE(log_.contains("***** new_gettimeofday *****"));
}

TEST_F(SpeedTimeTest, TheFirstRunningCallSetsTheBaselineAndAResetStartsOver) {
  useFakeClock();
  tool_->setRate(3);
  tool_->setDo_rating(true);
  timeval tv{};
  gettimeofday(&tv, nullptr);
  EXPECT_EQ(scaledTimeCounters().lastRealMicros, static_cast<std::uint64_t>(kStart));
  EXPECT_EQ(scaledTimeCounters().lastScaledMicros, static_cast<std::uint64_t>(kStart));
  fakeMicros += 1'000'000;
  gettimeofday(&tv, nullptr);
  EXPECT_EQ(micros(tv), kStart + 3'000'000);

  resetScaledTimeCounters();
  fakeMicros += 1'000'000;
  gettimeofday(&tv, nullptr);
  EXPECT_EQ(micros(tv), kStart + 2'000'000) << "after a reset the first running call is real time again";
}

TEST_F(SpeedTimeTest, ACallWithoutATimeValueOrAFailedReadingPassesThrough) {
  useFakeClock();
  tool_->setRate(2);
  tool_->setDo_rating(true);
  fakeResult = -1;
  EXPECT_EQ(new_gettimeofday(nullptr, nullptr), -1);  // the C library declares a time value required
  EXPECT_EQ(scaledTimeCounters().lastRealMicros, 0u) << "no time value, no baseline";
  timeval tv{};
  EXPECT_EQ(gettimeofday(&tv, nullptr), -1) << "the previous implementation's result is returned as it is";
  fakeResult = 0;
  fakeMicros += 1'000'000;
  EXPECT_EQ(gettimeofday(&tv, nullptr), 0);
  EXPECT_EQ(micros(tv), kStart + 2'000'000);
}

// Each thread's answers strictly grow; answers the answers of all threads, sorted.
std::vector<std::int64_t> answersOfAllThreads(const std::vector<std::vector<std::int64_t>>& seen) {
  std::vector<std::int64_t> all;
  for (const auto& s : seen) {
    EXPECT_TRUE(std::is_sorted(s.begin(), s.end()) && std::adjacent_find(s.begin(), s.end()) == s.end());
    all.insert(all.end(), s.begin(), s.end());
  }
  std::sort(all.begin(), all.end());
  return all;
}

// Many threads asking at once: every reading is counted once on the one timeline that starts at
// the first reading, so no two answers are equal, each thread's answers only grow, and together
// they are exactly the readings scaled.
TEST_F(SpeedTimeTest, ThreadsAskingAtOnceShareOneConsistentScaledTime) {
  constexpr int kThreads = 8;
  constexpr int kCalls = 2000;
  constexpr std::int64_t kTick = 1000;
  useFakeClock();
  fakeStep = kTick;
  tool_->setRate(2);
  tool_->setDo_rating(true);
  std::vector<std::vector<std::int64_t>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&seen, t] {
      steppingThread = true;
      for (int i = 0; i < kCalls; ++i) {
        timeval tv{};
        gettimeofday(&tv, nullptr);
        seen[t].push_back(micros(tv));
      }
    });
  }
  for (auto& th : threads) th.join();

  std::vector<std::int64_t> all = answersOfAllThreads(seen);
  std::vector<std::int64_t> scaledReadings;
  for (std::int64_t k = 0; k < kThreads * kCalls; ++k) scaledReadings.push_back(kStart + k * 2 * kTick);
  EXPECT_EQ(all, scaledReadings);
  EXPECT_EQ(scaledTimeCounters().lastRealMicros, static_cast<std::uint64_t>(kStart)) << "the baseline is the first reading";
}

// The panel changes the rate while threads keep asking: each change settles the timeline at its
// moment, and every answer lies on the timeline those settled points describe, at the rate in
// force between them (the rates are whole and the readings a power of two apart, so every step
// of the formula is exact and the timeline is one line per rate).
TEST_F(SpeedTimeTest, RateChangesWhileThreadsAskKeepEveryAnswerOnTheSettledTimeline) {
  constexpr int kThreads = 4;
  constexpr std::int64_t kTick = 1024;
  useFakeClock();
  fakeStep = kTick;
  struct Settled {
    std::int64_t scaled;
    std::int64_t rate;
  };
  std::vector<Settled> timeline;
  auto settledNow = [&] {
    timeline.push_back({static_cast<std::int64_t>(scaledTimeCounters().lastScaledMicros),
                        static_cast<std::int64_t>(tool_->rate())});
  };
  AccClockFeed::setRate(2);
  AccClockFeed::setRunning(true);
  settledNow();
  ASSERT_EQ(timeline[0].scaled, kStart);

  std::atomic<int> calls{0};
  std::vector<std::vector<std::int64_t>> seen(kThreads);
  // Asked to stop and joined when they go, also when a failed wait ends the test.
  std::vector<std::jthread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t](std::stop_token stop) {
      steppingThread = true;
      while (!stop.stop_requested()) {
        timeval tv{};
        gettimeofday(&tv, nullptr);
        seen[t].push_back(micros(tv));
        calls.fetch_add(1);
      }
    });
  }
  for (float rate : {5.0f, 1.0f, 3.0f, 4.0f, 2.0f}) {
    int before = calls;
    ASSERT_TRUE(testsupport::waitFor([&] { return calls >= before + 200; }))
        << "200 more readings before the rate became " << rate << ": " << calls - before;
    AccClockFeed::setRate(rate);
    settledNow();
  }
  int before = calls;
  ASSERT_TRUE(testsupport::waitFor([&] { return calls >= before + 200; }))
      << "200 more readings at the last rate: " << calls - before;
  threads.clear();
  AccClockFeed::setRunning(false);

  std::vector<std::int64_t> all = answersOfAllThreads(seen);
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "a reading answered twice";
  int offTimeline = 0;
  for (std::int64_t answer : all) {
    auto next = std::upper_bound(timeline.begin(), timeline.end(), answer,
                                 [](std::int64_t a, const Settled& s) { return a < s.scaled; });
    ASSERT_NE(next, timeline.begin()) << answer << " before the baseline";
    const Settled& segment = *std::prev(next);
    if ((answer - segment.scaled) % (segment.rate * kTick) != 0) ++offTimeline;
  }
  EXPECT_EQ(offTimeline, 0) << "of " << all.size() << " answers";
}

class LoadedLibraryTest : public SpeedTimeTest {
 protected:
  void SetUp() override {
    SpeedTimeTest::SetUp();
    handle_ = dlopen(SPEED_PROBE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    read_ = reinterpret_cast<int (*)(struct timeval*)>(dlsym(handle_, "speed_probe_time"));
    address_ = reinterpret_cast<void* (*)()>(dlsym(handle_, "speed_probe_address"));
    ASSERT_NE(read_, nullptr);
    ASSERT_NE(address_, nullptr);
  }
  void* handle_ = nullptr;
  int (*read_)(struct timeval*) = nullptr;
  void* (*address_)() = nullptr;
};

TEST_F(LoadedLibraryTest, ALibraryOpenedAfterStartUpReadsTheScaledTime) {
  EXPECT_EQ(address_(), reinterpret_cast<void*>(&new_gettimeofday));
  useFakeClock();
  tool_->setRate(3);
  tool_->setDo_rating(true);
  timeval tv{};
  EXPECT_EQ(read_(&tv), 0);
  EXPECT_EQ(micros(tv), kStart);
  fakeMicros += 2'000'000;
  EXPECT_EQ(read_(&tv), 0);
  EXPECT_EQ(micros(tv), kStart + 6'000'000);
}

// On the real clock: whatever time passed between two readings, the second answer is the
// first plus that time times the rate, as the counters record it.
TEST_F(LoadedLibraryTest, OnTheRealClockTheAnswerIsTheRealElapsedTimeTimesTheRate) {
  tool_->setRate(1000);
  tool_->setDo_rating(true);
  timeval first{}, second{};
  ASSERT_EQ(read_(&first), 0);
  auto baseline = scaledTimeCounters();
  EXPECT_EQ(static_cast<std::uint64_t>(micros(first)), baseline.lastRealMicros);
  ASSERT_EQ(read_(&second), 0);
  auto after = scaledTimeCounters();
  float product = static_cast<float>(after.lastRealMicros - baseline.lastRealMicros) * 1000.0f;
  EXPECT_EQ(static_cast<std::uint64_t>(micros(second)), baseline.lastScaledMicros + static_cast<std::uint64_t>(product));
  EXPECT_GE(micros(second), micros(first));
}

}  // namespace
