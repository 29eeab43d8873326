#pragma once
// The general pasteboard: the text a player copied (a gift code, a link). It lives in memory,
// so the program reads back what it put there without a desktop; whoever shows the program on
// a desktop installs a sink that hands each copied text on to the desktop's clipboard, so the
// player can paste it elsewhere. Reading never asks the desktop: the pasteboard answers what
// this program copied last. Safe to use from any thread; the sink runs on the thread that
// copies and, on a desktop, must be installed and used on the main thread.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace foundation {

class Pasteboard {
 public:
  using Sink = std::function<void(const std::string& text)>;

  static std::shared_ptr<Pasteboard> general();

  // The text copied last, or nothing when nothing was copied.
  std::optional<std::string> string() const;
  void setString(const std::string& text);
  // Nothing copied any more (the sink keeps what it was given).
  void clear();

  // nullptr removes the sink. The sink is not called for texts copied before it was set.
  void setSink(Sink sink);

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> text_;
  Sink sink_;
};

}  // namespace foundation
