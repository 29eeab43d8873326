#include "speed-tool/HookClass.h"

#include <cerrno>
#include <limits>
#include <mutex>

#include <foundation/ClassRegistry.h>
#include <foundation/Log.h>
#include <hook/Rebinder.h>
#include <web/PageClock.h>

#include "speed-tool/AccTool.h"

TimeOfDayFunction orig_gettimeofday = nullptr;

namespace {

// One lock for the pair: a reader never sees one thread's half-done update, and the real time
// is read inside it, so the running calls see the real clock in the order they update the pair.
std::mutex countersMutex;
std::uint64_t lastRealMicros = 0;
std::uint64_t lastScaledMicros = 0;

// The float product as whole microseconds: the fraction dropped, negative (and NaN) as 0,
// 2^64 or more as the largest value.
std::uint64_t saturatingMicros(float product) {
  if (!(product > 0.0f)) return 0;
  if (product >= 18446744073709551616.0f) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(product);
}

int realTime(struct timeval* tv, void* tz) {
  auto previous = orig_gettimeofday;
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

// One running step at the real time now, under countersMutex: the first sets the baseline and
// answers now itself; later ones add the elapsed real time times rate.
std::uint64_t advanceLocked(std::uint64_t now, float rate) {
  if (lastRealMicros == 0) {
    lastRealMicros = now;
    lastScaledMicros = now;
    return now;
  }
  std::uint64_t elapsed = now - lastRealMicros;  // modulo 2^64: a clock set back wraps
  float product = static_cast<float>(elapsed) * rate;
  lastRealMicros = now;
  lastScaledMicros += saturatingMicros(product);
  return lastScaledMicros;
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
  float rate = tool.rate();
  std::uint64_t reported = 0;
  int result = 0;
  {
    std::lock_guard lock(countersMutex);
    result = realTime(tv, tz);
    reported = advanceLocked(microsOf(*tv), rate);
  }
  tv->tv_sec = static_cast<time_t>(reported / 1'000'000);
  tv->tv_usec = static_cast<suseconds_t>(reported % 1'000'000);
  return result;
}

ScaledTimeCounters scaledTimeCounters() {
  std::lock_guard lock(countersMutex);
  return {lastRealMicros, lastScaledMicros};
}

ScaledTimeCounters settleScaledTime(float rate) {
  std::lock_guard lock(countersMutex);
  struct timeval tv {};
  if (realTime(&tv, nullptr) == 0) advanceLocked(microsOf(tv), rate);
  return {lastRealMicros, lastScaledMicros};
}

void resetScaledTimeCounters() {
  std::lock_guard lock(countersMutex);
  lastRealMicros = 0;
  lastScaledMicros = 0;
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
