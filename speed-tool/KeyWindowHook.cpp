#include "speed-tool/KeyWindowHook.h"

#include <mutex>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <foundation/Log.h>
#include <ui/Screen.h>

// Made before any start-up initializer of default order runs, so the installation below never
// finds it unmade (or has its value wiped by a late construction).
__attribute__((init_priority(101))) ui::Application::KeyWindowQuery orig_keyWindow;

namespace {

// "(<Window: 0x...; frame = (0 0; 375 812)>, ...)": the list as the log line shows it.
std::string describe(const std::vector<std::shared_ptr<ui::Window>>& windows) {
  std::string text = "(";
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const auto& w = *windows[i];
    const auto& f = w.frame();
    if (i) text += ", ";
    text += fmt::format("<{}: {}; frame = ({} {}; {} {}){}>", w.className(), fmt::ptr(&w), f.origin.x, f.origin.y,
                        f.size.width, f.size.height, w.isHidden() ? "; hidden = YES" : "");
  }
  return text + ")";
}

bool isSystemInputWindow(const ui::Window& window) {
  auto name = window.className();
  return name == "UIRemoteKeyboardWindow" || name == "UITextEffectsWindow";
}

}  // namespace

void installKeyWindowHook() {
  static std::once_flag once;
  std::call_once(once, [] { orig_keyWindow = ui::Application::shared().setKeyWindowQuery(&hookedKeyWindow); });
}

std::shared_ptr<ui::Window> hookedKeyWindow(ui::Application& app) {
  auto windows = app.windows();
  foundation::log("app.windows: {}", describe(windows));
  auto screen = ui::Screen::main()->bounds();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    const auto& window = *it;
    if (isSystemInputWindow(*window) || window->isHidden()) continue;
    if (window->bounds() == screen) return window;
  }
  return orig_keyWindow ? orig_keyWindow(app) : app.defaultKeyWindow();
}

namespace {
__attribute__((constructor)) void installKeyWindowHookAtStart() { installKeyWindowHook(); }
}  // namespace
