/*
 * Keeps one registry object, made lazily through a Singleton holder, whose map the static helpers
 * reach. Hiding, showing and destroying each look the key up through windowForKey, so an unknown
 * key does nothing. topWindow does not use the registry; it walks the application's windows.
 */
#include "channel-sdk/ui-kit/BVOWindowManager.h"

#include <foundation/Singleton.h>

#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"

namespace {
foundation::Singleton<BVOWindowManager>& holder() {
  static foundation::Singleton<BVOWindowManager> instance;
  return instance;
}
}  // namespace

std::shared_ptr<BVOWindowManager> BVOWindowManager::shared() {
  return holder().get([] { return std::make_shared<BVOWindowManager>(); });
}

std::shared_ptr<ui::Window> BVOWindowManager::topWindow() {
  auto& app = ui::Application::shared();
  const ui::Rect screen = ui::Screen::main()->bounds();
  auto windows = app.windows();
  // Walked from the end of the application's list, so the last listed window that qualifies wins.
  // A hidden, see-through or smaller-than-screen window is passed over.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    const auto& window = *it;
    if (!window->isHidden() && window->isOpaque() && window->bounds() == screen) return window;
  }
  return app.keyWindow();
}

std::shared_ptr<ui::Window> BVOWindowManager::windowForKey(const std::string& key) {
  auto& dic = shared()->windowDic();
  // find is used, not operator[], so a lookup never adds an empty entry for an unknown key.
  auto it = dic.find(key);
  return it == dic.end() ? nullptr : it->second;
}

void BVOWindowManager::saveWindow(const std::shared_ptr<ui::Window>& window, const std::string& key) {
  shared()->windowDic()[key] = window;
}

void BVOWindowManager::hideWindowForKey(const std::string& key) {
  if (auto window = windowForKey(key)) window->setHidden(true);
}

void BVOWindowManager::showWindowForKey(const std::string& key) {
  if (auto window = windowForKey(key)) window->setHidden(false);
}

void BVOWindowManager::destroyWindowForKey(const std::string& key) {
  auto window = windowForKey(key);
  if (!window) return;
  window->setHidden(true);
  // Dismissal happens only when the root presents something, and it is not animated.
  if (const auto& root = window->rootViewController(); root && root->presentedViewController()) {
    root->dismissViewController(false);
  }
  window->setRootViewController(nullptr);
  // The key is erased last; the window object itself lives on while the local pointer or any other
  // holder keeps it.
  shared()->windowDic().erase(key);
}
