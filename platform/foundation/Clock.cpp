#include "foundation/Clock.h"

#include <time.h>

#include <algorithm>
#include <vector>

#include "foundation/RunLoop.h"

namespace foundation {

namespace {

double secondsOf(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Never destroyed: threads still running while the process exits may read the clock.
struct ClockSlot {
  std::mutex mutex;
  std::shared_ptr<Clock> clock = std::make_shared<MonotonicClock>();
};

ClockSlot& slot() {
  static ClockSlot* s = new ClockSlot;
  return *s;
}

}  // namespace

std::shared_mutex& Clock::switchMutex() {
  static std::shared_mutex* m = new std::shared_mutex;
  return *m;
}

std::shared_ptr<Clock> Clock::current() {
  ClockSlot& s = slot();
  std::lock_guard lock(s.mutex);
  return s.clock;
}

void Clock::install(std::shared_ptr<Clock> clock) {
  if (!clock) clock = std::make_shared<MonotonicClock>();
  // Released only after the switch lock: a loop dropped here may run destructors that add timers.
  std::vector<std::shared_ptr<RunLoop>> loops;
  {
    std::unique_lock switching(switchMutex());
    std::shared_ptr<Clock> previous;
    {
      ClockSlot& s = slot();
      std::lock_guard lock(s.mutex);
      previous = s.clock;
      s.clock = clock;
    }
    // Each clock has its own time line; a pending delay keeps what it had left.
    const double delta = clock->now() - previous->now();
    loops = RunLoop::liveLoops();
    for (auto& loop : loops) loop->shiftDeadlines(delta);
  }
  // Loops sleeping on the old clock's terms read the new one.
  for (auto& loop : loops) loop->wake();
}

double MonotonicClock::now() const { return secondsOf(CLOCK_MONOTONIC); }

double wallClockSeconds() { return secondsOf(CLOCK_REALTIME); }

double ManualClock::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

void ManualClock::setNow(double t) {
  std::lock_guard lock(mutex_);
  now_ = std::max(now_, t);
}

void ManualClock::advance(double seconds) {
  if (!(seconds > 0)) seconds = 0;  // also turns NaN into no step
  RunLoop::advanceManualClock(*this, now() + seconds);
}

ScopedManualClock::ScopedManualClock()
    : previous_(Clock::current()), clock_(std::make_shared<ManualClock>()) {
  Clock::install(clock_);
}

ScopedManualClock::~ScopedManualClock() { Clock::install(previous_); }

}  // namespace foundation
