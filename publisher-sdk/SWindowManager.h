#pragma once
// Shows one SDK screen at a time in a window of its own above the game, and takes it away.
// Main thread.
#include <memory>
#include <mutex>

namespace ui {
class ViewController;
class Window;
}  // namespace ui

class SWindowManager {
 public:
  static std::shared_ptr<SWindowManager> getInstance();

  // Remembers the application's last window as keyWindow.
  SWindowManager();

  // Shows the screen in the SDK window (made on first use with keyWindow's bounds); a second
  // screen replaces the first in the same window.
  void setRootController(const std::shared_ptr<ui::ViewController>& controller);
  // Makes keyWindow key again and hides and forgets the SDK window.
  void removeTopWindow();

  std::shared_ptr<ui::Window> keyWindow() const;
  void setKeyWindow(std::shared_ptr<ui::Window> window);
  std::shared_ptr<ui::Window> window() const;
  void setWindow(std::shared_ptr<ui::Window> window);

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<ui::Window> keyWindow_;
  std::shared_ptr<ui::Window> window_;
};
