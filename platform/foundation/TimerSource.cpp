/*
 * Delivers a handler on a DispatchQueue, once or repeatedly, driven by beats from that queue's
 * timer loop. Each beat is counted into owed_, and a single delivery at a time runs the handler
 * once per owed beat on the queue. generation_ rises on every start and cancel, so beats already
 * in flight from an earlier schedule are dropped.
 */
#include "foundation/TimerSource.h"

namespace foundation {

std::shared_ptr<TimerSource> TimerSource::make(std::shared_ptr<DispatchQueue> queue, std::function<void()> handler) {
  return std::make_shared<TimerSource>(std::move(queue), std::move(handler));
}

// A null queue means the main queue; the timer loop is taken from the queue once.
TimerSource::TimerSource(std::shared_ptr<DispatchQueue> queue, std::function<void()> handler)
    : queue_(queue ? std::move(queue) : DispatchQueue::main()),
      handler_(std::move(handler)),
      timerLoop_(queue_->timerLoop()) {}

TimerSource::~TimerSource() {
  std::lock_guard lock(mutex_);
  cancelTimerLocked();
}

void TimerSource::start(double startDelay, double interval) {
  std::lock_guard lock(mutex_);
  cancelTimerLocked();
  ++generation_;
  owed_ = 0;
  interval_ = interval > 0 ? interval : 0;
  running_ = true;
  // Weak capture keeps a scheduled beat from keeping the source alive; the captured generation
  // ties the beat to this start.
  auto beat = [weak = weak_from_this(), generation = generation_] {
    if (auto self = weak.lock()) self->fire(generation);
  };
  // An interval of zero or less makes it one-shot.
  timer_ = interval_ > 0 ? timerLoop_->addRepeatingTimer(startDelay, interval_, std::move(beat))
                         : timerLoop_->postAfter(startDelay, std::move(beat));
}

void TimerSource::cancel() {
  std::lock_guard lock(mutex_);
  cancelTimerLocked();
  ++generation_;
  owed_ = 0;
  running_ = false;
}

bool TimerSource::isRunning() const {
  std::lock_guard lock(mutex_);
  return running_;
}

void TimerSource::cancelTimerLocked() {
  if (timer_) timerLoop_->cancel(timer_);
  timer_ = 0;
}

void TimerSource::fire(std::uint64_t generation) {
  bool deliverHere;
  {
    std::lock_guard lock(mutex_);
    // A beat from an earlier start, or one after cancel, is ignored.
    if (generation != generation_ || !running_) return;
    // A one-shot timer is over after this beat; clearing timer_ keeps a later cancel from
    // cancelling its spent id.
    if (interval_ <= 0) {
      running_ = false;
      timer_ = 0;
    }
    ++owed_;
    if (delivering_) return;  // the running delivery picks this beat up
    delivering_ = true;
    // The main queue's timers already run on the main thread.
    deliverHere = queue_->isMain() && RunLoop::isMainThread();
  }
  if (deliverHere) {
    deliver();
  } else {
    queue_->async([weak = weak_from_this()] {
      if (auto self = weak.lock()) self->deliver();
    });
  }
}

void TimerSource::deliver() {
  std::unique_lock lock(mutex_);
  // Also when the handler throws: later beats must not find a delivery still marked running.
  struct Finish {
    std::unique_lock<std::mutex>& lock;
    bool& delivering;
    ~Finish() {
      if (!lock.owns_lock()) lock.lock();
      delivering = false;
    }
  } finish{lock, delivering_};
  // The lock is released around the handler, so beats can add to owed_ meanwhile and the handler
  // may call start or cancel. Three beats during one slow call mean three more calls, unless
  // cancel resets owed_ to 0.
  while (owed_ > 0) {
    --owed_;
    lock.unlock();
    if (handler_) handler_();
    lock.lock();
  }
}

}  // namespace foundation
