#pragma once
// The time every delay and timer reads. The app runs on the monotonic clock; tests install a
// ManualClock and advance it, so long waits take no real time.
#include <memory>
#include <mutex>
#include <shared_mutex>

namespace foundation {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds on this clock's own time line (only differences mean anything).
  virtual double now() const = 0;
  // True when time only moves through advance(): waiters must not sleep on real time for it.
  virtual bool isManual() const { return false; }

  static std::shared_ptr<Clock> current();
  // Installs a clock for the whole process (nullptr restores the monotonic clock). Pending
  // delays and timers keep the time they had left, measured on the new clock.
  static void install(std::shared_ptr<Clock> clock);

 private:
  friend class RunLoop;
  // Held shared while a deadline is read from the clock and stored, and exclusively while
  // the clock is swapped, so no deadline is stored on the time line of a clock just replaced.
  static std::shared_mutex& switchMutex();
};

class MonotonicClock final : public Clock {
 public:
  double now() const override;  // clock_gettime(CLOCK_MONOTONIC)
};

// Seconds since 1970 from clock_gettime(CLOCK_REALTIME); never from gettimeofday, whose
// results the speed tool may scale.
double wallClockSeconds();

class ManualClock final : public Clock {
 public:
  explicit ManualClock(double start = 1000.0) : now_(start) {}
  double now() const override;
  bool isManual() const override { return true; }

  // Moves time forward to now + seconds, stopping at each due timer of every run loop in
  // deadline order: work due on the calling thread's run loop runs here, in order; other
  // threads' loops are woken to run theirs.
  void advance(double seconds);

 private:
  friend class RunLoop;
  // Time only moves forward.
  void setNow(double t);
  mutable std::mutex mutex_;
  double now_;
};

// Installs a ManualClock for a scope and restores the previous clock afterwards.
class ScopedManualClock {
 public:
  ScopedManualClock();
  ~ScopedManualClock();
  ScopedManualClock(const ScopedManualClock&) = delete;
  ScopedManualClock& operator=(const ScopedManualClock&) = delete;
  ManualClock& clock() { return *clock_; }
  void advance(double seconds) { clock_->advance(seconds); }

 private:
  std::shared_ptr<Clock> previous_;
  std::shared_ptr<ManualClock> clock_;
};

}  // namespace foundation
