#pragma once
// A keyed animation of one number of a view ("transform.scale", "opacity") from one value to
// another, repeated as often as asked, added to a view under a key. Like every animation here
// it never changes the model: the view keeps its own values, and the renderer draws the
// animated value that the Clock's time gives (a pulsing loading dot). Main thread only.
#include <limits>
#include <optional>
#include <string>

#include "ui/AnimationCurve.h"

namespace ui {

class BasicAnimation {
 public:
  // The repeat count that never runs out.
  static constexpr float kRepeatForever = std::numeric_limits<float>::max();

  explicit BasicAnimation(std::string keyPath) : keyPath_(std::move(keyPath)) {}

  const std::string& keyPath() const { return keyPath_; }
  double fromValue() const { return from_; }
  void setFromValue(double v) { from_ = v; }
  double toValue() const { return to_; }
  void setToValue(double v) { to_ = v; }
  // Seconds of one run.
  double duration() const { return duration_; }
  void setDuration(double seconds) { duration_ = seconds; }
  // Runs in all (fractions allowed); 0 means one run.
  float repeatCount() const { return repeatCount_; }
  void setRepeatCount(float count) { repeatCount_ = count; }
  TimingFunction timingFunction() const { return timing_; }
  void setTimingFunction(TimingFunction f) { timing_ = f; }
  // The Clock time the animation starts at; View::addAnimation sets it to now when it is 0.
  double beginTime() const { return beginTime_; }
  void setBeginTime(double t) { beginTime_ = t; }

  // When the animation is over (infinity for one that repeats for ever).
  double endTime() const;
  // The value at the Clock time t; nullopt before the beginning and after the end, when the
  // view shows its own value.
  std::optional<double> valueAt(double t) const;

 private:
  std::string keyPath_;
  double from_ = 0;
  double to_ = 0;
  double duration_ = 0.25;
  float repeatCount_ = 0;
  TimingFunction timing_ = TimingFunction::Linear;
  double beginTime_ = 0;
};

}  // namespace ui
