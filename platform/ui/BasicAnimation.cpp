#include "ui/BasicAnimation.h"

#include <cmath>

namespace ui {

namespace {

// The cubic timing curves of the platform's named functions, solved for x by bisection.
double eased(TimingFunction f, double x) {
  double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
  switch (f) {
    case TimingFunction::Linear: return x;
    case TimingFunction::EaseIn: x1 = 0.42; y1 = 0; x2 = 1; y2 = 1; break;
    case TimingFunction::EaseOut: x1 = 0; y1 = 0; x2 = 0.58; y2 = 1; break;
    case TimingFunction::EaseInEaseOut: x1 = 0.42; y1 = 0; x2 = 0.58; y2 = 1; break;
  }
  auto bezier = [](double a, double b, double s) { return 3 * a * s * (1 - s) * (1 - s) + 3 * b * s * s * (1 - s) + s * s * s; };
  double lo = 0, hi = 1, s = x;
  for (int i = 0; i < 40; ++i) {
    s = (lo + hi) / 2;
    if (bezier(x1, x2, s) < x) lo = s;
    else hi = s;
  }
  return bezier(y1, y2, s);
}

}  // namespace

double BasicAnimation::endTime() const {
  if (repeatCount_ >= kRepeatForever) return std::numeric_limits<double>::infinity();
  const double runs = repeatCount_ > 0 ? repeatCount_ : 1.0;
  return beginTime_ + runs * duration_;
}

std::optional<double> BasicAnimation::valueAt(double t) const {
  if (t < beginTime_ || t >= endTime()) return std::nullopt;
  if (duration_ <= 0) return to_;
  const double phase = std::fmod(t - beginTime_, duration_) / duration_;
  return from_ + (to_ - from_) * eased(timing_, phase);
}

}  // namespace ui
