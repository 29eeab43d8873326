/*
 * Works out when a repeated animation ends and the eased value it gives at a Clock time.
 */
#include "ui/BasicAnimation.h"

#include <cmath>

namespace ui {

double BasicAnimation::endTime() const {
  if (repeatCount_ >= kRepeatForever) return std::numeric_limits<double>::infinity();
  const double runs = repeatCount_ > 0 ? repeatCount_ : 1.0;
  return beginTime_ + runs * duration_;
}

std::optional<double> BasicAnimation::valueAt(double t) const {
  if (t < beginTime_ || t >= endTime()) return std::nullopt;
  if (duration_ <= 0) return to_;
  // Example: begin 1, duration 0.5, t 1.6 gives phase 0.2 of the second run.
  const double phase = std::fmod(t - beginTime_, duration_) / duration_;
  return from_ + (to_ - from_) * AnimationCurve(timing_).valueAt(phase);
}

}  // namespace ui
