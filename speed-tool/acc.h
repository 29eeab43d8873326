#pragma once
// The speed tool's facade: what the rest of the system calls to show and control the tool.
// Each operation acts on the calling thread and forwards at once to the speed ball (AccTouch)
// and its panel; the ball's show and hide hop to the main thread themselves.
#include <memory>

#include <ui/Geometry.h>

class acc {
 public:
  static void acc_setFrame(const ui::Rect& frame, double cornerRadius);
  // Themes above 3 do nothing.
  static void acc_setTheme(unsigned long theme);
  static void acc_showTouch();
  static void acc_hiddenTouch();
  static void acc_showOperation();
  static void acc_hiddenOperation();
  // Values below 1 do nothing.
  static void acc_setMaxRate(long rate);
};
