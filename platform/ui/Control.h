#pragma once
// A view that sends actions on events (touch up inside, editing changed, value changed) and
// has enabled / selected / highlighted states.
#include <functional>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {

enum ControlState : unsigned {
  ControlStateNormal = 0,
  ControlStateHighlighted = 1u << 0,
  ControlStateDisabled = 1u << 1,
  ControlStateSelected = 1u << 2,
};

enum ControlEvents : unsigned {
  ControlEventTouchDown = 1u << 0,
  ControlEventTouchUpInside = 1u << 6,
  ControlEventTouchUpOutside = 1u << 7,
  ControlEventValueChanged = 1u << 12,
  ControlEventEditingDidBegin = 1u << 16,
  ControlEventEditingChanged = 1u << 17,
  ControlEventEditingDidEnd = 1u << 18,
  ControlEventEditingDidEndOnExit = 1u << 19,
};

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control : public View {
 public:
  using Action = std::function<void(Control& sender)>;
  using View::View;

  std::string className() const override { return "Control"; }

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);
  unsigned state() const;

  ContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
  void setContentHorizontalAlignment(ContentHorizontalAlignment a) { hAlign_ = a; }
  ContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
  void setContentVerticalAlignment(ContentVerticalAlignment a) { vAlign_ = a; }

  // Registers action for events. A target and an action name identify a registration, as on
  // the phone: registering the same (target, name, events) again changes nothing.
  void addTarget(const void* target, const std::string& actionName, unsigned events, Action action);
  void removeTarget(const void* target, const std::string& actionName, unsigned events);
  // Convenience for code that needs no identity: always adds.
  void addAction(unsigned events, Action action);
  // The number of registrations for events (tests check "registered once").
  std::size_t actionCount(unsigned events) const;
  // Runs the actions registered for any of events, in registration order.
  void sendActionsForControlEvents(unsigned events);

  std::shared_ptr<View> hitTest(Point p) override;
  void touchesBegan(const Touches& touches) override;
  void touchesMoved(const Touches& touches) override;
  void touchesEnded(const Touches& touches) override;
  void touchesCancelled(const Touches& touches) override;

 protected:
  // Controls lay out again when their state changes.
  virtual void stateDidChange() {}

 private:
  struct Registration {
    const void* target;
    std::string name;
    unsigned events;
    Action action;
  };
  std::vector<Registration> actions_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
  ContentHorizontalAlignment hAlign_ = ContentHorizontalAlignment::Center;
  ContentVerticalAlignment vAlign_ = ContentVerticalAlignment::Center;
};

}  // namespace ui
