#pragma once
// A repeating timer that fires its handler on a dispatch queue; start, change and cancel from
// any thread. After cancel() returns no new firing starts. Firings of one source never overlap:
// beats that come while the handler still runs are delivered one after another.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "foundation/DispatchQueue.h"
#include "foundation/RunLoop.h"

namespace foundation {

class TimerSource : public std::enable_shared_from_this<TimerSource> {
 public:
  static std::shared_ptr<TimerSource> make(std::shared_ptr<DispatchQueue> queue, std::function<void()> handler);

  // First fire after startDelay seconds, then every interval seconds (interval <= 0: once).
  // Starting again replaces the earlier schedule.
  void start(double startDelay, double interval);
  void cancel();
  bool isRunning() const;

  TimerSource(std::shared_ptr<DispatchQueue> queue, std::function<void()> handler);
  ~TimerSource();
  TimerSource(const TimerSource&) = delete;
  TimerSource& operator=(const TimerSource&) = delete;

 private:
  // On the timer loop: one beat of the schedule of the given generation.
  void fire(std::uint64_t generation);
  // On the queue: calls the handler once per beat still owed.
  void deliver();
  void cancelTimerLocked();

  mutable std::mutex mutex_;
  const std::shared_ptr<DispatchQueue> queue_;
  const std::function<void()> handler_;
  const std::shared_ptr<RunLoop> timerLoop_;
  double interval_ = 0;
  bool running_ = false;
  std::uint64_t generation_ = 0;
  RunLoop::TimerId timer_ = 0;
  std::uint64_t owed_ = 0;
  bool delivering_ = false;
};

}  // namespace foundation
