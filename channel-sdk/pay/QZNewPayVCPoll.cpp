// The pay centre's result poll: after a web page payment it asks the server whether the order was paid.
#include "channel-sdk/api/NetWorkManager.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/pay/QZNewPayVC.h"
#include "foundation/DispatchQueue.h"
#include "foundation/Log.h"
#include "foundation/ValueText.h"

namespace {

using foundation::Value;

}  // namespace

// Polls the server on a timer until it reports the order paid or the poll budget runs out.
// `loadTimer` and `resume` start polling, and `pause` stops it. Each `tick` posts the user name
// and counts down `pollCount_`. `pollAnswered` reads the reply.
void QZNewPayVC::loadTimer() {
  // Cancelling first means a second call replaces the running timer instead of leaving two timers
  // polling at once.
  pause();
  // The budget restarts on every call. Counts from kPollCount down to 0 each post once, so
  // kPollCount + 1 polls go out before tick sees -1 and stops.
  pollCount_ = kPollCount;
  timer_ = foundation::TimerSource::make(foundation::DispatchQueue::main(), [weak = weakSelf<QZNewPayVC>()] {
    // The timer holds the controller weakly, so a closed pay centre stops answering ticks instead
    // of being kept alive.
    if (auto self = weak.lock()) self->tick();
  });
  timer_->start(0, kPollInterval);
}

void QZNewPayVC::resume() { loadTimer(); }

void QZNewPayVC::pause() {
  if (!timer_) return;
  timer_->cancel();
  timer_.reset();
}

void QZNewPayVC::tick() {
  if (pollCount_ < 0) {
    pause();
    return;
  }
  if (!manager_) manager_ = NetWorkManager::sharedInstance();
  auto weak = weakSelf<QZNewPayVC>();
  manager_->POST(
      QZApiConstants::baseURL() + QZApiConstants::kPayResult, Value{{"z", ShareVale::sharedInstance()->userName()}},
      [weak](const std::optional<Value>& reply) {
        if (auto self = weak.lock()) self->pollAnswered(reply);
      },
      [](const std::error_code& error) { foundation::log("error = {}", error.message()); });
  --pollCount_;
}

void QZNewPayVC::pollAnswered(const std::optional<Value>& reply) {
  if (!reply) return;
  const Value& status = foundation::member(*reply, "z");
  // Only the text "1" counts as paid; any other status leaves the timer running for the next tick.
  if (!status.is_string() || status.get<std::string>() != "1") return;
  // The outcome carries no error, and pausing afterwards stops further posts.
  setNoticeResult(std::nullopt, kPaid, kPaid);
  pause();
}
