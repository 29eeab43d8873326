/*
 * Keeps one movement per property and interpolates it. add replaces the property's entry and
 * removes finished ones; valueAt reads the property's live entry; endAfter takes the latest end
 * among the live entries.
 */
#include "ui/PropertyAnimations.h"

#include <algorithm>

namespace ui {

bool PropertyAnimations::live(const Entry& entry, double t) {
  // An entry stops counting once t reaches its end or its clock is gone.
  return t < entry.timing.end() && !entry.timing.clock.expired();
}

void PropertyAnimations::add(AnimatedProperty property, const AnimatedValue& from, const AnimatedValue& to,
                             const AnimationTiming& timing, double now) {
  // Finished movements go here, the one place entries are added, so the list stays short.
  std::erase_if(entries_, [&](const Entry& e) { return e.property == property || !live(e, now); });
  entries_.push_back({property, from, to, timing});
}

void PropertyAnimations::end(AnimatedProperty property) {
  std::erase_if(entries_, [&](const Entry& e) { return e.property == property; });
}

std::optional<AnimatedValue> PropertyAnimations::valueAt(AnimatedProperty property, double t) const {
  for (const Entry& e : entries_) {
    if (e.property != property || !live(e, t)) continue;
    // A zero duration makes end equal to begin, so a live entry always returns here and the
    // division below never sees zero.
    if (t < e.timing.begin) return e.from;
    // For example, with begin 1, duration 0.5 and t 1.25, the curve is read at 0.5; a share of 0.5
    // moves each number half the way.
    const double share = e.timing.curve.valueAt((t - e.timing.begin) / e.timing.duration);
    AnimatedValue value;
    for (std::size_t i = 0; i < value.size(); ++i) value[i] = e.from[i] + (e.to[i] - e.from[i]) * share;
    return value;
  }
  return std::nullopt;
}

std::optional<double> PropertyAnimations::endAfter(double t) const {
  std::optional<double> last;
  for (const Entry& e : entries_) {
    if (live(e, t)) last = std::max(last.value_or(e.timing.end()), e.timing.end());
  }
  return last;
}

}  // namespace ui
