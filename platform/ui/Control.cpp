/*
 * Keeps a control's enabled, selected and highlighted flags and calls stateDidChange only when one
 * really changes. It also keeps a list of event registrations, which sendActionsForControlEvents
 * runs in order. The touch handlers drive both: a touch down highlights and sends TouchDown, a
 * move makes the highlight follow the finger, and a lift sends TouchUpInside or TouchUpOutside.
 * tracking_ makes moves and lifts count only after a touch began on an enabled control.
 */
#include "ui/Control.h"

#include <algorithm>

namespace ui {

void Control::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  stateDidChange();
}

void Control::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  stateDidChange();
}

unsigned Control::state() const {
  // ControlStateNormal is 0, so the flags only add bits: a highlighted, disabled control answers 1
  // | 2 = 3.
  unsigned s = ControlStateNormal;
  if (highlighted_) s |= ControlStateHighlighted;
  if (!enabled_) s |= ControlStateDisabled;
  if (selected_) s |= ControlStateSelected;
  return s;
}

void Control::addTarget(const void* target, const std::string& actionName, unsigned events, Action action) {
  for (auto& r : actions_) {
    // A match needs the same target, name and exact event mask, so the same pair with a different
    // mask is a separate registration.
    if (r.target == target && r.name == actionName && r.events == events) return;
  }
  actions_.push_back({target, actionName, events, std::move(action)});
}

void Control::removeTarget(const void* target, const std::string& actionName, unsigned events) {
  std::erase_if(actions_, [&](const Registration& r) {
    // A null target and an empty name act as wildcards, and a registration goes if it shares any
    // bit with events: TouchDown | ValueChanged removes registrations for either event.
    return (!target || r.target == target) && (actionName.empty() || r.name == actionName) && (r.events & events);
  });
}

void Control::addAction(unsigned events, Action action) { actions_.push_back({nullptr, {}, events, std::move(action)}); }

std::size_t Control::actionCount(unsigned events) const {
  return static_cast<std::size_t>(
      std::count_if(actions_.begin(), actions_.end(), [&](const Registration& r) { return r.events & events; }));
}

void Control::sendActionsForControlEvents(unsigned events) {
  // An action may remove registrations or the control itself: run from a copy, keep self.
  auto keep = shared_from_this();
  std::vector<Action> due;
  for (auto& r : actions_) {
    // Actions are copied before any runs, so one added during the loop waits for the next send and
    // one removed during it still runs this time.
    if (r.events & events) due.push_back(r.action);
  }
  for (auto& a : due) {
    if (a) a(*this);
  }
}

std::shared_ptr<View> Control::hitTest(Point p) {
  // A control takes the touches on its own parts (title, image) itself; a disabled one
  // lets them through to what lies behind.
  auto hit = View::hitTest(p);
  if (!hit) return nullptr;
  return enabled_ ? shared_from_this() : nullptr;
}

void Control::touchesBegan(const Touches& touches) {
  if (!enabled_ || touches.empty()) return;
  tracking_ = true;
  setHighlighted(true);
  sendActionsForControlEvents(ControlEventTouchDown);
}

void Control::touchesMoved(const Touches& touches) {
  if (!tracking_ || touches.empty()) return;
  // While tracking, the highlight follows whether the first touch is still inside the control.
  setHighlighted(pointInside(touches.front().locationInView(this)));
}

void Control::touchesEnded(const Touches& touches) {
  if (!tracking_ || touches.empty()) return;
  tracking_ = false;
  setHighlighted(false);
  bool inside = pointInside(touches.front().locationInView(this));
  // A control disabled during the touch sends nothing on lift, though its highlight and tracking
  // still clear.
  if (enabled_) sendActionsForControlEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

void Control::touchesCancelled(const Touches&) {
  tracking_ = false;
  setHighlighted(false);
}

}  // namespace ui
