#include <dlfcn.h>
#include <link.h>
#include <sys/time.h>
#include <time.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "hook/Rebinder.h"

extern "C" {
int probe_lazy_call(struct timeval* tv);
void* probe_lazy_address();
int probe_lazy_ask();
int probe_now_call(struct timeval* tv);
void* probe_now_address();
}

namespace {

using TimeFn = int (*)(struct timeval*, void*);
constexpr time_t kShift = 1'000'000;  // seconds the replacement adds: far beyond any clock step

TimeFn previousTime = nullptr;
std::atomic<int> shiftedCalls{0};

int shiftedTime(struct timeval* tv, void* tz) {
  ++shiftedCalls;
  int r = previousTime(tv, tz);
  if (tv) tv->tv_sec += kShift;
  return r;
}

time_t realSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts.tv_sec;
}

struct Probe {
  const char* name;
  int (*call)(struct timeval*);
  void* (*address)();
};

// A probe as the test reaches it: through a handle when it was loaded at run time.
Probe loadedProbe(void* handle, const std::string& prefix) {
  return {prefix.c_str(), reinterpret_cast<int (*)(struct timeval*)>(dlsym(handle, (prefix + "_call").c_str())),
          reinterpret_cast<void* (*)()>(dlsym(handle, (prefix + "_address").c_str()))};
}

// Asserts: callers wrap it in ASSERT_NO_FATAL_FAILURE.
void expectShifted(const Probe& probe) {
  ASSERT_NE(probe.call, nullptr);
  ASSERT_NE(probe.address, nullptr);
  int before = shiftedCalls;
  time_t earliest = realSeconds() + kShift;
  timeval tv{};
  EXPECT_EQ(probe.call(&tv), 0);
  EXPECT_EQ(shiftedCalls, before + 1);
  EXPECT_GE(tv.tv_sec, earliest);
  EXPECT_EQ(probe.address(), reinterpret_cast<void*>(&shiftedTime));
}

class RebinderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static std::once_flag once;
    std::call_once(once, [] {
      ASSERT_EQ(hook::rebindSymbols({{"gettimeofday", reinterpret_cast<void*>(&shiftedTime),
                                      reinterpret_cast<void**>(&previousTime)}}),
                0);
    });
  }
  // The replacement calls on through previousTime: without it no probe may be called.
  void SetUp() override { ASSERT_NE(previousTime, nullptr) << "gettimeofday was rebound for the suite"; }
};

TEST_F(RebinderTest, ImagesLoadedBeforeCallTheReplacementThroughPltAndGot) {
  for (const auto& probe : {Probe{"lazy", probe_lazy_call, probe_lazy_address},
                            Probe{"now", probe_now_call, probe_now_address}}) {
    SCOPED_TRACE(probe.name);
    ASSERT_NO_FATAL_FAILURE(expectShifted(probe));
  }
}

TEST_F(RebinderTest, ThePreviousImplementationIsTheRealOne) {
  ASSERT_NE(previousTime, nullptr);
  EXPECT_NE(reinterpret_cast<void*>(previousTime), reinterpret_cast<void*>(&shiftedTime));
  time_t before = realSeconds();
  timeval tv{};
  EXPECT_EQ(previousTime(&tv, nullptr), 0);
  EXPECT_GE(tv.tv_sec, before);
  EXPECT_LT(tv.tv_sec, before + kShift);
}

TEST_F(RebinderTest, AnImageOpenedLaterIsReboundBeforeDlopenReturns) {
  void* handle = dlopen(HOOK_PROBE_LATE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  ASSERT_NO_FATAL_FAILURE(expectShifted(loadedProbe(handle, "probe_late")));
}

TEST_F(RebinderTest, AnImageLoadedPastTheWatchIsReboundByARescan) {
  // The C library's own dlopen, reached without any image's import slot, as its internal loads are.
  auto realDlopen = reinterpret_cast<void* (*)(const char*, int)>(dlsym(RTLD_DEFAULT, "dlopen"));
  void* handle = realDlopen(HOOK_PROBE_UNWATCHED, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  // Unloaded again at the end, so a repeated run loads it fresh, past the watch once more.
  std::unique_ptr<void, int (*)(void*)> unload(handle, dlclose);
  auto probe = loadedProbe(handle, "probe_unwatched");
  ASSERT_NE(probe.address, nullptr) << "the probe library exports probe_unwatched_address";
  EXPECT_NE(probe.address(), reinterpret_cast<void*>(&shiftedTime));
  hook::rescan();
  ASSERT_NO_FATAL_FAILURE(expectShifted(probe));
}

TEST_F(RebinderTest, AFailedDlopenKeepsItsErrorText) {
  dlerror();
  EXPECT_EQ(dlopen("/nonexistent/libnothing.so", RTLD_NOW), nullptr);
  const char* error = dlerror();
  ASSERT_NE(error, nullptr);
  EXPECT_NE(std::string(error).find("libnothing"), std::string::npos);
}

TEST_F(RebinderTest, EntriesWithoutNameOrReplacementAreRefused) {
  void* slot = nullptr;
  EXPECT_EQ(hook::rebindSymbols({{"", reinterpret_cast<void*>(&shiftedTime), &slot}}), -1);
  EXPECT_EQ(hook::rebindSymbols({{"probe_answer", nullptr, &slot}}), -1);
  EXPECT_EQ(slot, nullptr);
}

// A second rebinding of a name wraps the first: its previous implementation is the first
// replacement, which calls on to the real function. The lazily bound slot of the asking
// library has never been used, and still the real function is handed back, not the stub.
using AnswerFn = int (*)();
AnswerFn innerPrevious = nullptr;
AnswerFn outerPrevious = nullptr;
int innerAnswer() { return innerPrevious() + 1; }
int outerAnswer() { return outerPrevious() * 10; }

TEST(RebinderChainTest, ASecondRebindingWrapsTheFirst) {
  void* real = dlsym(RTLD_DEFAULT, "probe_answer");
  ASSERT_NE(real, nullptr);
  ASSERT_EQ(hook::rebindSymbols({{"probe_answer", reinterpret_cast<void*>(&innerAnswer),
                                  reinterpret_cast<void**>(&innerPrevious)}}),
            0);
  EXPECT_EQ(reinterpret_cast<void*>(innerPrevious), real);
  EXPECT_EQ(probe_lazy_ask(), 43);
  ASSERT_EQ(hook::rebindSymbols({{"probe_answer", reinterpret_cast<void*>(&outerAnswer),
                                  reinterpret_cast<void**>(&outerPrevious)}}),
            0);
  EXPECT_EQ(reinterpret_cast<void*>(outerPrevious), reinterpret_cast<void*>(&innerAnswer));
  EXPECT_EQ(probe_lazy_ask(), 430);
}

}  // namespace
