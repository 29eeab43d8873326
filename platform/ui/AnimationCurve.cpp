#include "ui/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// How little of the way a spring may still have to go when its duration ends: what is left
// jumps there, under a pixel for any distance on a screen.
constexpr double kRestShare = 1e-3;
// Damping ratios outside these swing too fast to see or crawl: the spring keeps to them.
constexpr double kMinDamping = 0.05;
constexpr double kMaxDamping = 20;
// Within this of 1 the spring counts as critically damped (the two other forms divide by
// nearly nothing there).
constexpr double kCriticalBand = 1e-4;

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

AnimationCurve AnimationCurve::spring(double damping, double velocity, double duration) {
  AnimationCurve curve;
  curve.spring_ = true;
  curve.damping_ = std::clamp(std::isfinite(damping) ? damping : 1.0, kMinDamping, kMaxDamping);
  curve.velocity_ = std::isfinite(velocity) ? velocity : 0.0;
  curve.duration_ = std::max(0.0, duration);
  if (curve.duration_ <= 0) return curve;
  // The stiffness that lets the slowest part of the motion die down to kRestShare by the end.
  const double z = curve.damping_;
  if (z < 1 - kCriticalBand) {
    curve.omega_ = std::log(1 / kRestShare) / (z * curve.duration_);
  } else {
    // Critical and heavier damping decay as t·e^(-rt) at worst: a little more room.
    const double decay = std::log(1 / kRestShare) + std::log1p(std::log(1 / kRestShare)) + 0.3;
    const double slowest = z <= 1 + kCriticalBand ? 1.0 : z - std::sqrt(z * z - 1);
    curve.omega_ = decay / (slowest * curve.duration_);
  }
  return curve;
}

double AnimationCurve::springAt(double t) const {
  // A damped oscillator let go at 0 with the given velocity, the way still to go being
  // y(t) = 1 - x(t), y(0) = 1, y'(0) = -velocity.
  const double z = damping_, w = omega_, v = velocity_;
  double y;
  if (z < 1 - kCriticalBand) {
    const double wd = w * std::sqrt(1 - z * z);
    y = std::exp(-z * w * t) * (std::cos(wd * t) + (z * w - v) / wd * std::sin(wd * t));
  } else if (z <= 1 + kCriticalBand) {
    y = std::exp(-w * t) * (1 + (w - v) * t);
  } else {
    // Two decaying modes, written apart so neither overflows for heavy damping.
    const double wd = w * std::sqrt(z * z - 1);
    const double b = (z * w - v) / wd;
    y = 0.5 * (1 + b) * std::exp(-(z * w - wd) * t) + 0.5 * (1 - b) * std::exp(-(z * w + wd) * t);
  }
  return 1 - y;
}

double AnimationCurve::valueAt(double progress) const {
  if (!(progress > 0)) return 0;
  if (progress >= 1) return 1;
  if (spring_) return duration_ > 0 ? springAt(progress * duration_) : 1.0;
  return eased(timing_, progress);
}

}  // namespace ui
