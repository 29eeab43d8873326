#pragma once
// The time-out of one page load, on the foundation Clock (so tests move it with a manual
// clock): armed when a request starts, disarmed when its page arrives, the load fails or
// another load replaces it. Main thread only; the handler never runs after disarm() or
// destruction.
#include <functional>

#include "foundation/RunLoop.h"

namespace web {

class LoadTimeout {
 public:
  LoadTimeout() = default;
  ~LoadTimeout() { disarm(); }
  LoadTimeout(const LoadTimeout&) = delete;
  LoadTimeout& operator=(const LoadTimeout&) = delete;

  // Replaces any armed time-out; seconds <= 0 arms nothing.
  void arm(double seconds, std::function<void()> handler);
  void disarm();
  bool isArmed() const { return timer_ != 0; }

 private:
  foundation::RunLoop::TimerId timer_ = 0;
};

}  // namespace web
