#include "channel-sdk/usercenter/BVOHelperBtn.h"

#include <algorithm>

#include "channel-sdk/api/QZLoginAPI.h"
#include "channel-sdk/ui-kit/BVOWindowManager.h"
#include "channel-sdk/usercenter/QZGameOverView.h"
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/ValueText.h"
#include "ui/Application.h"
#include "ui/Screen.h"

namespace {

constexpr double kTickInterval = 10;
// Ticks between two uploads of the online time (15 minutes).
constexpr std::int32_t kTicksPerUpload = 90;
// The longest countdown (about 68 years). Past 2^53 ticks the count no longer moves and every
// tick would look like an upload's: an end time far in the future would send one every 10 s.
constexpr double kLongestCountdown = 2147483648.0;

// The window the block view goes into: the game's own window (the back-most visible window
// the size of the screen), so the block stays when a login or SDK window in front of it
// closes; the registry's top window when there is no such window.
std::shared_ptr<ui::Window> gameWindow() {
  const ui::Rect screen = ui::Screen::main()->bounds();
  for (const auto& window : ui::Application::shared().windows()) {
    if (!window->isHidden() && window->bounds() == screen) return window;
  }
  return BVOWindowManager::topWindow();
}

}  // namespace

// --- the play-time countdown

void BVOHelperBtn::setTimer(std::shared_ptr<foundation::TimerSource> timer) {
  if (timer == timer_) return;
  timer_ = std::move(timer);
  ++countdownGeneration_;
}

void BVOHelperBtn::setTickQueue(std::shared_ptr<foundation::DispatchQueue> queue) {
  tickQueue_ = queue ? std::move(queue) : foundation::DispatchQueue::global();
}

void BVOHelperBtn::stopTimer() {
  if (timer_) timer_->cancel();
  setTimer(nullptr);
}

void BVOHelperBtn::startTimer() { startTimerAt(foundation::wallClockSeconds()); }

void BVOHelperBtn::startTimerAt(double nowSeconds) {
  stopTimer();
  if (!loginData_ || !loginData_->isMustRZ() || foundation::integerValue(loginData_->rzStatus()) != 2) return;
  // The end time in milliseconds since 1970 needs a double: a float would be minutes off.
  const double left = foundation::doubleValue(loginData_->lmitTime()) / 1000 - nowSeconds;
  if (left > 0) {
    loadTimerWithTotal(left);
  } else {
    showGameOverView();
  }
}

void BVOHelperBtn::loadTimerWithTotal(double left) {
  // A source left running here would tick on, unreachable, for the rest of the process.
  if (timer_) timer_->cancel();
  left = std::min(left, kLongestCountdown);
  struct Countdown {
    double counter;
    double total;
    std::int32_t uploads = 1;
  };
  // The handler cancels its own source; it learns the source once it is made.
  auto self = std::make_shared<std::weak_ptr<foundation::TimerSource>>();
  auto countdown = std::make_shared<Countdown>(Countdown{left / kTickInterval, left / kTickInterval});
  std::weak_ptr<BVOHelperBtn> weakBall = std::static_pointer_cast<BVOHelperBtn>(shared_from_this());
  const std::uint64_t generation = ++countdownGeneration_;
  // Work a tick sends to the main queue, done only while this countdown is still current.
  auto onMain = [weakBall, generation](std::function<void(BVOHelperBtn&)> work) {
    foundation::DispatchQueue::main()->async([weakBall, generation, work = std::move(work)] {
      auto ball = weakBall.lock();
      if (ball && ball->countdownGeneration_ == generation) work(*ball);
    });
  };
  // Ticks come one at a time, so the countdown's state needs no lock.
  auto tick = [self, countdown, onMain] {
    Countdown& c = *countdown;
    if (c.counter <= 0) {
      if (auto source = self->lock()) source->cancel();
      onMain([](BVOHelperBtn& ball) {
        QZLoginAPI::doUploadUserOlineTime();
        ball.showGameOverView();
      });
      return;
    }
    if (c.counter == c.total - static_cast<double>(static_cast<std::int32_t>(kTicksPerUpload * c.uploads))) {
      onMain([](BVOHelperBtn&) { QZLoginAPI::doUploadUserOlineTime(); });
      c.uploads = c.uploads + 1;
    }
    c.counter = c.counter - 1;
  };
  auto source = foundation::TimerSource::make(tickQueue_, std::move(tick));
  *self = source;
  timer_ = source;
  source->start(0, kTickInterval);
}

void BVOHelperBtn::showGameOverView() {
  auto window = gameWindow();
  if (!window) {
    foundation::log("BVOHelperBtn: no window to show the play-time block view in");
    return;
  }
  window->addSubview(std::make_shared<QZGameOverView>(ui::Screen::main()->bounds()));
}
