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

}  // namespace ui
