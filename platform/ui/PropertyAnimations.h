#pragma once
// What View::animate leaves behind for the renderer: for each property an animation block
// changed, the value shown when the block ran, the model's new value and the timing that leads
// from one to the other. The model already holds the new value; only drawing uses these, so
// a movement ends without anyone having to wait for it. Main thread only.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "ui/AnimationCurve.h"

namespace foundation {
class Clock;
}

namespace ui {

// The properties of a view that an animation block moves on screen.
enum class AnimatedProperty { Bounds, Center, Transform, Alpha, BackgroundColor };

// A property's value as up to four numbers (a rectangle's x, y, width and height, a colour's
// premultiplied red, green, blue and alpha), so one interpolation serves every property.
using AnimatedValue = std::array<double, 4>;

// When and how a block's changes move: from begin (the block's delay after it ran) for
// duration seconds along the curve, on the time line of the clock that was current then.
struct AnimationTiming {
  double begin = 0;
  double duration = 0;
  AnimationCurve curve;
  std::weak_ptr<const foundation::Clock> clock;

  double end() const { return begin + duration; }
};

class PropertyAnimations {
 public:
  // The property moves from `from` to `to`, in place of any movement it had; now is the Clock
  // time of the block.
  void add(AnimatedProperty property, const AnimatedValue& from, const AnimatedValue& to, const AnimationTiming& timing,
           double now);
  // The property is drawn at the model's value from now on.
  void end(AnimatedProperty property);
  void endAll() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }

  // The value drawn at Clock time t: the start value until the movement begins, the way along
  // the curve during it; nullopt when the property is not moving (the model's value is drawn).
  std::optional<AnimatedValue> valueAt(AnimatedProperty property, double t) const;
  // When the last movement still to come or running at t ends; nullopt when none is.
  std::optional<double> endAfter(double t) const;

 private:
  struct Entry {
    AnimatedProperty property;
    AnimatedValue from;
    AnimatedValue to;
    AnimationTiming timing;
  };
  // Movements begun on a clock since replaced (a test's manual clock) draw nothing: their
  // times mean nothing on the new time line.
  static bool live(const Entry& entry, double t);

  std::vector<Entry> entries_;
};

}  // namespace ui
