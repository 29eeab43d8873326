#pragma once
// How far along its way an animation is at a share of its duration: one of the named cubic
// timing curves, or a damped spring that comes to rest at the end of the duration. A spring
// may pass its end on the way (an overshoot) and come back.
namespace ui {

enum class TimingFunction { Linear, EaseIn, EaseOut, EaseInEaseOut };

class AnimationCurve {
 public:
  AnimationCurve() = default;  // ease in, ease out
  explicit AnimationCurve(TimingFunction timing) : timing_(timing) {}
  // A spring with a damping ratio (1 comes to rest without overshooting, less swings past the
  // end first) that starts moving at velocity (shares of the way a second) and has come to rest,
  // within a thousandth of the way, at the end of duration seconds.
  static AnimationCurve spring(double damping, double velocity, double duration);

  // The share of the way at progress (0 at the start, 1 at the end of the duration): 0 before
  // the start, exactly 1 from the end on.
  double valueAt(double progress) const;

 private:
  double springAt(double seconds) const;

  TimingFunction timing_ = TimingFunction::EaseInEaseOut;
  bool spring_ = false;
  double damping_ = 1;
  double velocity_ = 0;
  double omega_ = 0;     // undamped angular frequency, radians a second
  double duration_ = 0;  // seconds
};

}  // namespace ui
