#pragma once
// The speed tool's facade: what the rest of the system calls to show and control the tool.
// Each operation acts on the calling thread and forwards at once to the speed ball and its
// panel, which reach the facade through an AccTouchLink; until one is set the ball and panel
// operations do nothing.
#include <cstdint>
#include <memory>

#include <ui/Geometry.h>

class AccTouchLink {
 public:
  virtual ~AccTouchLink() = default;
  virtual void setFrameWithCorner(const ui::Rect& /*frame*/, double /*cornerRadius*/) {}
  virtual void setTheme(unsigned long /*theme*/) {}
  virtual void showAssistiveTouch() {}
  virtual void hideAssistiveTouch() {}
  virtual void showCenterVc() {}
  virtual void hideCenterVc() {}
};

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

  // The speed ball installs its link; nullptr takes it away. Answers the link set before.
  static std::shared_ptr<AccTouchLink> setTouchLink(std::shared_ptr<AccTouchLink> link);
};
