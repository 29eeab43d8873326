/*
 * Schedules repeating or one-shot timers whose callback travels as the timer's user information,
 * with the static timeFired as the only target. Pause and resume work by moving the fire date of a
 * valid timer.
 */
#include "channel-sdk/ui-kit/QZAddition.h"

#include <foundation/Clock.h>

std::shared_ptr<foundation::Timer> QZAddition::jr_scheduledTimerWithTimeInterval(double interval, bool repeats,
                                                                                Block block) {
  // The block becomes the timer's user information, so timeFired can find it again at each firing.
  return foundation::Timer::scheduledTimer(interval, repeats, &QZAddition::timeFired, std::move(block));
}

void QZAddition::timeFired(const std::shared_ptr<foundation::Timer>& timer) {
  if (!timer) return;
  const auto* stored = std::any_cast<Block>(&timer->userInfo());
  // A timer with no callable Block in its user information fires with no effect.
  if (!stored || !*stored) return;
  // A copy: the callback may invalidate the timer, which drops the stored one.
  Block block = *stored;
  block(timer);
}

void QZAddition::pause(const std::shared_ptr<foundation::Timer>& timer) {
  // Pausing keeps the timer valid and scheduled; only its fire date moves.
  if (timer && timer->isValid()) timer->setFireDate(foundation::Timer::distantFuture());
}

void QZAddition::resume(const std::shared_ptr<foundation::Timer>& timer) {
  if (timer && timer->isValid()) timer->setFireDate(foundation::Clock::current()->now());
}

void QZAddition::resumeWithTimeInterval(const std::shared_ptr<foundation::Timer>& timer, double interval) {
  if (timer && timer->isValid()) timer->setFireDate(foundation::Clock::current()->now() + interval);
}
