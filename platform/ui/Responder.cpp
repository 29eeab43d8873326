#include "ui/Responder.h"

#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

Point Touch::locationInView(const View* v) const {
  if (!v) return windowLocation;
  // The location is in the touch's own window; a view in another window (a floating window
  // dragged over the game, measured in the game's window) needs it converted across.
  auto w = window.lock();
  return v->convertPointFromView(windowLocation, w.get());
}

void Responder::touchesBegan(const Touches& touches) {
  if (auto* next = nextResponder()) next->touchesBegan(touches);
}

void Responder::touchesMoved(const Touches& touches) {
  if (auto* next = nextResponder()) next->touchesMoved(touches);
}

void Responder::touchesEnded(const Touches& touches) {
  if (auto* next = nextResponder()) next->touchesEnded(touches);
}

void Responder::touchesCancelled(const Touches& touches) {
  if (auto* next = nextResponder()) next->touchesCancelled(touches);
}

std::string_view Responder::actionName(std::string_view action) {
  if (!action.empty() && action.back() == ':') action.remove_suffix(1);
  return action;
}

void Responder::setActionHandler(std::string_view action, ActionHandler handler) {
  const std::string_view name = actionName(action);
  if (!handler) {
    if (auto it = actions_.find(name); it != actions_.end()) actions_.erase(it);
    return;
  }
  actions_.insert_or_assign(std::string(name), std::move(handler));
}

bool Responder::hasActionHandler(std::string_view action) const { return actions_.contains(actionName(action)); }

bool Responder::performAction(std::string_view action, Control& sender) {
  auto it = actions_.find(actionName(action));
  if (it == actions_.end()) return false;
  // The handler may replace itself (or drop the whole table with its object): run a copy.
  ActionHandler handler = it->second;
  handler(sender);
  return true;
}

}  // namespace ui
