#pragma once
// A timer object scheduled on one thread's run loop, with a fire date that can be moved
// (the far future parks it), user information, and invalidation. The run loop keeps a
// scheduled timer alive; a parked or invalidated one lives only as long as its holders.
// Use it on the thread whose run loop it was scheduled on.
#include <any>
#include <functional>
#include <limits>
#include <memory>

#include "foundation/RunLoop.h"

namespace foundation {

class Timer : public std::enable_shared_from_this<Timer> {
 public:
  using Handler = std::function<void(const std::shared_ptr<Timer>&)>;

  // The fire date that never comes.
  static constexpr double distantFuture() { return std::numeric_limits<double>::infinity(); }

  // Scheduled on the calling thread's run loop: fires after interval seconds, then every
  // interval seconds when it repeats; a one-shot timer is invalid once it has fired.
  static std::shared_ptr<Timer> scheduledTimer(double interval, bool repeats, Handler handler,
                                               std::any userInfo = {});

  double timeInterval() const { return interval_; }
  bool repeats() const { return repeats_; }
  const std::any& userInfo() const { return userInfo_; }
  bool isValid() const { return valid_; }
  // On the Clock's time line (distantFuture() when parked).
  double fireDate() const { return fireDate_; }
  // Moves the next firing (a repeating timer then goes on every interval from there).
  void setFireDate(double date);
  // Stops the timer for good and lets go of its handler and user information.
  void invalidate();

  Timer(double interval, bool repeats, Handler handler, std::any userInfo);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

 private:
  void schedule();
  void unschedule();
  void fire();

  double interval_;
  bool repeats_;
  Handler handler_;
  std::any userInfo_;
  std::weak_ptr<RunLoop> loop_;
  RunLoop::TimerId scheduled_ = 0;
  double fireDate_ = distantFuture();
  bool valid_ = true;
};

}  // namespace foundation
