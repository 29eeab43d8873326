#pragma once
// The process-wide registry of the SDK's overlay windows, kept under text keys, and the
// lookup of the window that toasts and panels draw over. Main thread only.
#include <map>
#include <memory>
#include <string>

#include "ui/Window.h"

class BVOWindowManager {
 public:
  using WindowDictionary = std::map<std::string, std::shared_ptr<ui::Window>>;

  // The key-to-window dictionary (empty until a window is saved).
  WindowDictionary& windowDic() { return windowDic_; }
  void setWindowDic(WindowDictionary dic) { windowDic_ = std::move(dic); }

  // The single registry, made on first use.
  static std::shared_ptr<BVOWindowManager> shared();

  // Front to back, the first visible, opaque window exactly the size of the main screen;
  // otherwise the application's key window (through its replaceable query).
  static std::shared_ptr<ui::Window> topWindow();

  static std::shared_ptr<ui::Window> windowForKey(const std::string& key);
  // Registers the window under the key, replacing an earlier one.
  static void saveWindow(const std::shared_ptr<ui::Window>& window, const std::string& key);
  static void hideWindowForKey(const std::string& key);
  static void showWindowForKey(const std::string& key);
  // Hides the window, dismisses what its root screen presents, drops the root screen and
  // forgets the key.
  static void destroyWindowForKey(const std::string& key);

 private:
  WindowDictionary windowDic_;
};
