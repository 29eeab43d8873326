#pragma once
// A button that counts down whole seconds on the Clock (an SMS-code button): start() hands the
// seconds left to a tick callback at once and then every second, and calls the finish callback
// when none are left; stop() ends the count early without finishing. What the button shows
// (title, enabled) is the callbacks' business. Main thread only.
#include <functional>
#include <memory>

#include "foundation/Timer.h"
#include "ui/Button.h"

namespace ui {

class CountdownButton : public Button {
 public:
  using Tick = std::function<void(CountdownButton& button, int secondsLeft)>;
  using Finish = std::function<void(CountdownButton& button)>;

  using Button::Button;
  ~CountdownButton() override;

  std::string className() const override { return "CountdownButton"; }

  // Counts down from seconds (a running count starts over): tick(seconds) now, tick(n) as n
  // seconds are left, finish() after the last second.
  void start(int seconds, Tick tick, Finish finish);
  // Ends a running count; answers whether one was running. Neither callback runs.
  bool stop();
  bool isCounting() const { return timer_ != nullptr; }
  // Seconds left of a running count (0 when none runs).
  int secondsLeft() const { return timer_ ? left_ : 0; }

 private:
  void tick();

  std::shared_ptr<foundation::Timer> timer_;
  int left_ = 0;
  Tick onTick_;
  Finish onFinish_;
};

}  // namespace ui
