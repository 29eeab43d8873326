/*
 * Holds the last copied text under one mutex and passes each text set afterwards to the installed
 * sink, if any.
 */
#include "foundation/Pasteboard.h"

namespace foundation {

std::shared_ptr<Pasteboard> Pasteboard::general() {
  static const std::shared_ptr<Pasteboard> board = std::make_shared<Pasteboard>();
  return board;
}

std::optional<std::string> Pasteboard::string() const {
  std::lock_guard lock(mutex_);
  return text_;
}

void Pasteboard::setString(const std::string& text) {
  Sink sink;
  {
    std::lock_guard lock(mutex_);
    text_ = text;
    // A copy, so the call below runs unlocked even if setSink replaces the sink meanwhile.
    sink = sink_;
  }
  // Outside the lock: the sink may read the pasteboard back.
  if (sink) sink(text);
}

void Pasteboard::clear() {
  std::lock_guard lock(mutex_);
  text_.reset();
}

void Pasteboard::setSink(Sink sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

}  // namespace foundation
