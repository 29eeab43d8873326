#pragma once
// The speed tool's loader and its time-of-day replacement. HookClass::load runs once before
// main (a start-up initializer of this object) and rebinds every image's gettimeofday import
// to new_gettimeofday, now and for every image loaded later.
#include <sys/time.h>

#include <cstdint>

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

// The pair of counters every thread shares: the real time at the previous running call (0: no
// baseline yet) and the scaled time last reported, both in microseconds.
struct ScaledTimeCounters {
  std::uint64_t lastRealMicros = 0;
  std::uint64_t lastScaledMicros = 0;
};
ScaledTimeCounters scaledTimeCounters();
// A running step of the formula at the real time now, as a time query while the tool runs at
// rate would make it (without writing the query's log line); answers the counters after it.
// The clock feed settles the timeline with it whenever the speed state changes.
ScaledTimeCounters settleScaledTime(float rate);
// Tests only: back to no baseline.
void resetScaledTimeCounters();
