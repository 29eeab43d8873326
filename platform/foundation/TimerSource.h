#pragma once
// A repeating timer that fires its handler on a dispatch queue; start, change and cancel from
// any thread. After cancel() returns no new firing starts.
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
  void start(double startDelay, double interval);
  void cancel();
  bool isRunning() const;

  TimerSource(std::shared_ptr<DispatchQueue> queue, std::function<void()> handler);
  ~TimerSource();

 private:
  void schedule(double delay);
  void fire(std::uint64_t generation);

  mutable std::mutex mutex_;
  std::shared_ptr<DispatchQueue> queue_;
  std::function<void()> handler_;
  double interval_ = 0;
  bool running_ = false;
  std::uint64_t generation_ = 0;
  RunLoop::TimerId timer_ = 0;
};

}  // namespace foundation
