#pragma once
// The speed tool's loader and its time-of-day replacement. HookClass::load runs once before
// main (a start-up initializer of this object) and rebinds every image's gettimeofday import
// to new_gettimeofday, now and for every image loaded later.
#include <sys/time.h>

#include <cstdint>
#include <functional>

class HookClass {
 public:
  static void load();
};

using TimeOfDayFunction = int (*)(struct timeval* tv, void* tz);

// The previous implementation, handed back by the rebinding.
extern TimeOfDayFunction orig_gettimeofday;

// Same shape as gettimeofday: the real time, or while the tool runs the time scaled by the
// speed factor since the first running call.
int new_gettimeofday(struct timeval* tv, void* tz) noexcept;

// The pair of counters: the real time at the previous running call (0: no baseline yet) and the
// scaled time last reported, both in microseconds. All threads start from one settled pair,
// which changes only when the timeline is settled (the baseline, the clock feed's settles, a
// reset); from there each thread's running calls carry the pair on from its own previous call,
// so running calls on several threads never wait for each other.
struct ScaledTimeCounters {
  std::uint64_t lastRealMicros = 0;
  std::uint64_t lastScaledMicros = 0;
};
// The pair the calling thread's next running call goes on from.
ScaledTimeCounters scaledTimeCounters();
// A running step of the formula at the real time now, as a time query on this thread while the
// tool runs at rate would make it (without writing the query's log line), made the settled pair
// every thread goes on from; answers the counters after it. The clock feed settles the
// timeline with it whenever the speed state changes. change, when given, runs inside the
// settle: no running call sees the settled pair without the change (a new rate) or the change
// without the settled pair.
ScaledTimeCounters settleScaledTime(float rate, const std::function<void()>& change = nullptr);
// Tests only: a fake real clock in place of the previous implementation, or the previous
// implementation back, while other threads may be asking for the time.
void useRealTimeOfDay(TimeOfDayFunction real);
// Tests only: back to no baseline.
void resetScaledTimeCounters();
