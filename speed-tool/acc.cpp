/*
 * Each facade call forwards at once to the single ball or to AccTool::share(); out-of-range themes
 * and maximum rates stop here.
 */
#include "speed-tool/acc.h"

#include "speed-tool/AccTool.h"
#include "speed-tool/AccTouch.h"

void acc::acc_setFrame(const ui::Rect& frame, double cornerRadius) { AccTouch::setFrame(frame, cornerRadius); }

void acc::acc_setTheme(unsigned long theme) {
  // Returns before getInstance, so theme 4 neither makes the ball nor recolours it.
  if (theme > 3) return;
  AccTouch::getInstance()->setTheme(theme);
}

void acc::acc_showTouch() { AccTouch::showAssistiveTouch(); }

void acc::acc_hiddenTouch() { AccTouch::hideAssistiveTouch(); }

void acc::acc_showOperation() { AccTouch::getInstance()->showCenterVc(); }

void acc::acc_hiddenOperation() { AccTouch::getInstance()->hideCenterVc(); }

void acc::acc_setMaxRate(long rate) {
  if (rate < 1) return;
  AccTool::share()->setMax(rate);
}
