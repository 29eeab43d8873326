#include "ui/Responder.h"

#include "ui/View.h"

namespace ui {

Point Touch::locationInView(const View* v) const {
  if (!v) return windowLocation;
  return v->convertPointFromView(windowLocation, nullptr);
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
