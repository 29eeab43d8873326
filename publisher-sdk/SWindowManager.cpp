/*
 * Keeps one lazily made SDK window and the game window that was last in the application's window
 * list, both behind one mutex. setRootController creates the SDK window on first use, sized like
 * the game window or else the main screen, then installs the controller and makes the window key.
 * removeTopWindow returns key status to the game window, and hides and empties the SDK window. A
 * later setRootController then builds a new one.
 */
#include "publisher-sdk/SWindowManager.h"

#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

std::shared_ptr<SWindowManager> SWindowManager::getInstance() {
  // One instance for the process, made on the first call. Its constructor reads the application's
  // window list only that once.
  static const std::shared_ptr<SWindowManager> instance = std::make_shared<SWindowManager>();
  return instance;
}

SWindowManager::SWindowManager() {
  auto windows = ui::Application::shared().windows();
  // With no windows yet, keyWindow stays null and the SDK window later takes the main screen's
  // bounds.
  if (!windows.empty()) keyWindow_ = windows.back();
}

void SWindowManager::setRootController(const std::shared_ptr<ui::ViewController>& controller) {
  std::shared_ptr<ui::Window> window;
  {
    std::lock_guard lock(mutex_);
    if (!window_) {
      // Without a game window to take the size from, the SDK window covers the screen.
      ui::Rect frame = keyWindow_ ? keyWindow_->bounds() : ui::Screen::main()->bounds();
      window_ = std::make_shared<ui::Window>(frame);
    }
    window = window_;
  }
  // The window calls run after the lock is released, so a controller that calls back into the
  // manager while it is being installed does not block on mutex_.
  window->setRootViewController(controller);
  window->setHidden(false);
  window->makeKeyAndVisible();
}

void SWindowManager::removeTopWindow() {
  std::shared_ptr<ui::Window> key, window;
  {
    std::lock_guard lock(mutex_);
    key = keyWindow_;
    // window_ is emptied inside the lock before the old window is hidden. A setRootController
    // arriving meanwhile builds a fresh window rather than reusing the one being taken down.
    window = std::move(window_);
    window_.reset();
  }
  if (key) key->makeKeyAndVisible();
  if (window) {
    window->setHidden(true);
    // Clearing the root controller drops the window's reference to the screen it showed.
    window->setRootViewController(nullptr);
  }
}

std::shared_ptr<ui::Window> SWindowManager::keyWindow() const {
  std::lock_guard lock(mutex_);
  return keyWindow_;
}

void SWindowManager::setKeyWindow(std::shared_ptr<ui::Window> window) {
  std::lock_guard lock(mutex_);
  keyWindow_ = std::move(window);
}

std::shared_ptr<ui::Window> SWindowManager::window() const {
  std::lock_guard lock(mutex_);
  return window_;
}

void SWindowManager::setWindow(std::shared_ptr<ui::Window> window) {
  std::lock_guard lock(mutex_);
  window_ = std::move(window);
}
