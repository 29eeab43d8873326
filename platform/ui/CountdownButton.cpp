/*
 * Counts whole seconds down with a repeating one-second timer, passing the seconds left to the
 * tick callback and calling the finish callback when they reach zero.
 */
#include "ui/CountdownButton.h"

namespace ui {

CountdownButton::~CountdownButton() { stop(); }

void CountdownButton::start(int seconds, Tick tick, Finish finish) {
  stop();
  onTick_ = std::move(tick);
  onFinish_ = std::move(finish);
  left_ = seconds;
  // Zero or negative seconds finish at once, with no tick and no timer.
  if (left_ <= 0) {
    auto done = std::move(onFinish_);
    onTick_ = nullptr;
    if (done) done(*this);
    return;
  }
  // The timer holds the button weakly: a button that goes away stops counting.
  std::weak_ptr<View> weak = weak_from_this();
  timer_ = foundation::Timer::scheduledTimer(1.0, true, [weak](const std::shared_ptr<foundation::Timer>&) {
    if (auto self = std::static_pointer_cast<CountdownButton>(weak.lock())) self->tick();
  });
  if (onTick_) onTick_(*this, left_);
}

bool CountdownButton::stop() {
  if (!timer_) return false;
  timer_->invalidate();
  timer_.reset();
  onTick_ = nullptr;
  onFinish_ = nullptr;
  return true;
}

void CountdownButton::tick() {
  if (!timer_) return;
  --left_;
  if (left_ > 0) {
    if (onTick_) onTick_(*this, left_);
    return;
  }
  // The finish callback is moved out before stop() clears it, so it still runs and may start a new
  // count.
  auto done = std::move(onFinish_);
  stop();
  if (done) done(*this);
}

}  // namespace ui
