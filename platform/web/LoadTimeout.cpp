/*
 * Schedules one handler on the main run loop after a delay, keeping the timer id so a later arm or
 * disarm cancels it.
 */
#include "web/LoadTimeout.h"

namespace web {

void LoadTimeout::arm(double seconds, std::function<void()> handler) {
  disarm();
  if (seconds <= 0) return;
  timer_ = foundation::RunLoop::main()->postAfter(seconds, [this, handler = std::move(handler)] {
    timer_ = 0;
    handler();
  });
}

void LoadTimeout::disarm() {
  if (timer_ == 0) return;
  foundation::RunLoop::main()->cancel(timer_);
  timer_ = 0;
}

}  // namespace web
