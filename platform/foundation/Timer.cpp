#include "foundation/Timer.h"

#include <algorithm>
#include <cmath>

#include "foundation/Clock.h"

namespace foundation {

std::shared_ptr<Timer> Timer::scheduledTimer(double interval, bool repeats, Handler handler, std::any userInfo) {
  auto timer = std::make_shared<Timer>(interval, repeats, std::move(handler), std::move(userInfo));
  timer->loop_ = RunLoop::current();
  timer->fireDate_ = Clock::current()->now() + timer->interval_;
  timer->schedule();
  return timer;
}

Timer::Timer(double interval, bool repeats, Handler handler, std::any userInfo)
    : interval_(std::max(interval, 0.0)), repeats_(repeats), handler_(std::move(handler)), userInfo_(std::move(userInfo)) {}

Timer::~Timer() { unschedule(); }

void Timer::setFireDate(double date) {
  if (!valid_) return;
  unschedule();
  fireDate_ = date;
  schedule();
}

void Timer::invalidate() {
  if (!valid_) return;
  valid_ = false;
  unschedule();
  fireDate_ = distantFuture();
  // The handler may hold what holds this timer: let go of it now, not when the last holder does.
  handler_ = nullptr;
  userInfo_.reset();
}

void Timer::schedule() {
  auto loop = loop_.lock();
  if (!loop || !valid_ || !std::isfinite(fireDate_)) return;
  const double delay = std::max(fireDate_ - Clock::current()->now(), 0.0);
  // The run loop's task keeps the timer alive while it is scheduled.
  auto self = shared_from_this();
  if (repeats_ && interval_ > 0) {
    scheduled_ = loop->addRepeatingTimer(delay, interval_, [self] { self->fire(); });
  } else {
    scheduled_ = loop->postAfter(delay, [self] { self->fire(); });
  }
}

void Timer::unschedule() {
  if (scheduled_ == 0) return;
  if (auto loop = loop_.lock()) loop->cancel(scheduled_);
  scheduled_ = 0;
}

void Timer::fire() {
  if (!valid_) return;
  // Keep the timer for the whole firing: the handler may drop the last other reference.
  auto self = shared_from_this();
  if (repeats_ && interval_ > 0) {
    fireDate_ = Clock::current()->now() + interval_;
  } else {
    scheduled_ = 0;
  }
  Handler handler = handler_;
  if (handler) handler(self);
  if (!repeats_ || interval_ <= 0) invalidate();
}

}  // namespace foundation
