#include "speed-tool/HookClass.h"

#include <atomic>
#include <cerrno>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include <foundation/ClassRegistry.h>
#include <foundation/Log.h>
#include <hook/Rebinder.h>
#include <web/PageClock.h>

#include "speed-tool/AccTool.h"

TimeOfDayFunction orig_gettimeofday = nullptr;

namespace {

// The settled point every thread starts from: the real and the scaled time at the last moment
// the timeline was settled (the first running query sets the baseline, the clock feed settles
// at each change of the speed state, a reset clears it). It changes only then, so a running
// query only reads it and never waits for another query. The sequence count is odd while a
// settle writes; each settle adds 2, and the even value names the settled point.
struct alignas(128) SettledPoint {
  std::atomic<std::uint64_t> sequence{0};
  std::atomic<std::uint64_t> realMicros{0};  // 0: no baseline yet
  std::atomic<std::uint64_t> scaledMicros{0};
};
SettledPoint settled;
std::mutex settleMutex;  // one settle at a time

// The pair of counters as one thread's running queries carry the formula on from the settled
// point named by epoch: each query scales the real time elapsed since the thread's previous
// running query (or since the settled point) and adds it to the scaled time.
struct ThreadCounters {
  std::uint64_t epoch;  // odd: none
  std::uint64_t lastRealMicros;
  std::uint64_t lastScaledMicros;
};
constinit thread_local ThreadCounters threadCounters{1, 0, 0};

// A consistent read of the settled point: begin, read, and end answers false when a settle
// wrote in between (read again then).
std::uint64_t beginRead() noexcept {
  for (;;) {
    std::uint64_t sequence = settled.sequence.load(std::memory_order_acquire);
    if ((sequence & 1) == 0) return sequence;
    std::this_thread::yield();
  }
}

bool endRead(std::uint64_t epoch) noexcept {
  std::atomic_thread_fence(std::memory_order_acquire);
  return settled.sequence.load(std::memory_order_relaxed) == epoch;
}

// A settle's write, under settleMutex. The real clock is read inside it, after the fence: a
// query whose reading is later than the settle's cannot finish on the old point.
class SettleWrite {
 public:
  SettleWrite() : before_(settled.sequence.load(std::memory_order_relaxed)) {
    settled.sequence.store(before_ + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_seq_cst);
  }
  ~SettleWrite() { settled.sequence.store(abandoned_ ? before_ : before_ + 2, std::memory_order_release); }
  SettleWrite(const SettleWrite&) = delete;
  SettleWrite& operator=(const SettleWrite&) = delete;

  std::uint64_t epochBefore() const { return before_; }
  std::uint64_t epochAfter() const { return before_ + 2; }
  // Nothing was written: the settled point stays the one it was.
  void abandon() { abandoned_ = true; }
  void store(std::uint64_t real, std::uint64_t scaled) {
    settled.realMicros.store(real, std::memory_order_relaxed);
    settled.scaledMicros.store(scaled, std::memory_order_relaxed);
  }

 private:
  const std::uint64_t before_;
  bool abandoned_ = false;
};

// The float product as whole microseconds: the fraction dropped, negative (and NaN) as 0,
// 2^64 or more as the largest value.
std::uint64_t saturatingMicros(float product) {
  if (!(product > 0.0f)) return 0;
  if (product >= 18446744073709551616.0f) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(product);
}

int realTime(struct timeval* tv, void* tz) {
  // Read atomically: tests put a fake clock in its place while library threads ask for the time.
  auto previous = std::atomic_ref<TimeOfDayFunction>(orig_gettimeofday).load(std::memory_order_acquire);
  if (!previous) {
    errno = ENOSYS;
    return -1;
  }
  return previous(tv, tz);
}

std::uint64_t microsOf(const struct timeval& tv) {
  // Unsigned arithmetic: the same 64-bit value as the signed sum, with no overflow to fear.
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(tv.tv_sec)) * 1'000'000u +
         static_cast<std::uint64_t>(static_cast<std::int64_t>(tv.tv_usec));
}

// One running step after the baseline: the real time elapsed since the previous step, times
// rate, added to the scaled time.
std::uint64_t advance(ThreadCounters& counters, std::uint64_t now, float rate) {
  std::uint64_t elapsed = now - counters.lastRealMicros;  // modulo 2^64: a clock set back wraps
  float product = static_cast<float>(elapsed) * rate;
  counters.lastRealMicros = now;
  counters.lastScaledMicros += saturatingMicros(product);
  return counters.lastScaledMicros;
}

// The first running query: the baseline at the real time now, which it reports unchanged.
// Empty when another thread set the baseline first.
std::optional<int> setBaseline(struct timeval* tv, void* tz) {
  std::lock_guard lock(settleMutex);
  if (settled.realMicros.load(std::memory_order_relaxed) != 0) return std::nullopt;
  SettleWrite write;
  int result = realTime(tv, tz);
  std::uint64_t now = microsOf(*tv);
  write.store(now, now);
  threadCounters = {write.epochAfter(), now, now};
  return result;
}

// The line every running time query logs; made on first use, so it exists for queries made
// before main.
foundation::RepeatedLine* timeQueryLine() noexcept {
  static foundation::RepeatedLine* const line = []() noexcept -> foundation::RepeatedLine* {
    try {
      return new foundation::RepeatedLine("***** new_gettimeofday *****");
    } catch (...) {
      return nullptr;  // a line that cannot be kept must not cost the caller its time
    }
  }();
  return line;
}

}  // namespace

int new_gettimeofday(struct timeval* tv, void* tz) noexcept {
  AccTool& tool = AccTool::instance();
  if (!tv || !tool.do_rating()) return realTime(tv, tz);

  // Counted here and written by the log in order with every other line, so that a game asking
  // for the time thousands of times a second does not wait on a write to stderr each time.
  if (auto* line = timeQueryLine()) line->log();
  for (;;) {
    std::uint64_t epoch = beginRead();
    // Read after the settled pair's count: a rate changed inside a settle comes with its pair.
    float rate = tool.rate();
    std::uint64_t settledReal = settled.realMicros.load(std::memory_order_relaxed);
    std::uint64_t settledScaled = settled.scaledMicros.load(std::memory_order_relaxed);
    if (settledReal == 0) {
      if (auto result = setBaseline(tv, tz)) return *result;
      continue;
    }
    int result = realTime(tv, tz);
    if (!endRead(epoch)) continue;
    ThreadCounters& mine = threadCounters;
    if (mine.epoch != epoch) mine = {epoch, settledReal, settledScaled};
    std::uint64_t reported = advance(mine, microsOf(*tv), rate);
    tv->tv_sec = static_cast<time_t>(reported / 1'000'000);
    tv->tv_usec = static_cast<suseconds_t>(reported % 1'000'000);
    return result;
  }
}

ScaledTimeCounters scaledTimeCounters() {
  for (;;) {
    std::uint64_t epoch = beginRead();
    ScaledTimeCounters point{settled.realMicros.load(std::memory_order_relaxed),
                             settled.scaledMicros.load(std::memory_order_relaxed)};
    if (!endRead(epoch)) continue;
    const ThreadCounters& mine = threadCounters;
    if (mine.epoch == epoch) return {mine.lastRealMicros, mine.lastScaledMicros};
    return point;
  }
}

ScaledTimeCounters settleScaledTime(float rate, const std::function<void()>& change) {
  std::lock_guard lock(settleMutex);
  SettleWrite write;
  ThreadCounters from = threadCounters;
  if (from.epoch != write.epochBefore())
    from = {write.epochBefore(), settled.realMicros.load(std::memory_order_relaxed),
            settled.scaledMicros.load(std::memory_order_relaxed)};
  struct timeval tv {};
  if (realTime(&tv, nullptr) != 0) {
    if (change) change();
    write.abandon();
    return {from.lastRealMicros, from.lastScaledMicros};
  }
  std::uint64_t now = microsOf(tv);
  if (from.lastRealMicros == 0)
    from.lastRealMicros = from.lastScaledMicros = now;
  else
    advance(from, now, rate);
  write.store(from.lastRealMicros, from.lastScaledMicros);
  if (change) change();
  threadCounters = {write.epochAfter(), from.lastRealMicros, from.lastScaledMicros};
  return {from.lastRealMicros, from.lastScaledMicros};
}

void useRealTimeOfDay(TimeOfDayFunction real) {
  std::atomic_ref<TimeOfDayFunction>(orig_gettimeofday).store(real, std::memory_order_release);
}

void resetScaledTimeCounters() {
  std::lock_guard lock(settleMutex);
  SettleWrite write;
  write.store(0, 0);
}

void HookClass::load() {
  // Binds this image's own import of gettimeofday before the rebinding.
  struct timeval unused {};
  gettimeofday(&unused, nullptr);

  bool unity = foundation::ClassRegistry::has("UnityAppController");
  bool eagl = foundation::ClassRegistry::has("EAGLView");
  bool ccEagl = foundation::ClassRegistry::has("CCEAGLView");

  // A failed rebinding leaves gettimeofday as it is and the tool changes no time.
  hook::rebindSymbols({{"gettimeofday", reinterpret_cast<void*>(&new_gettimeofday),
                        reinterpret_cast<void**>(&orig_gettimeofday)}});

  // The game page's clock follows the tool only where this process's time does: a failed
  // rebinding changes no time anywhere.
  if (orig_gettimeofday) web::PageClock::setEnabled(true);

  if (eagl || ccEagl)
    foundation::log("***** cocods2D Game *****");
  else if (unity)
    foundation::log("***** U3D Game *****");
  else
    foundation::log("***** Not cocods2D/U3D Game *****");
}

namespace {
__attribute__((constructor)) void loadHookClassAtStart() { HookClass::load(); }
}  // namespace
