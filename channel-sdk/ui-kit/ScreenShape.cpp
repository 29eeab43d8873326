/*
 * Answers screen-shape questions from the key window's bottom safe-area inset and the main
 * screen's bounds; with no key window, both answer false.
 */
#include "channel-sdk/ui-kit/ScreenShape.h"

#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace ScreenShape {

bool hasHomeIndicator() {
  auto key = ui::Application::shared().keyWindow();
  return key && key->safeAreaInsets().bottom > 0;
}

bool isNotchedLandscape() {
  const ui::Rect screen = ui::Screen::main()->bounds();
  return screen.width() > screen.height() && hasHomeIndicator();
}

}  // namespace ScreenShape
