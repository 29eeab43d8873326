#include "speed-tool/acc.h"

#include <mutex>

#include "speed-tool/AccTool.h"

namespace {

std::mutex linkMutex;
std::shared_ptr<AccTouchLink> touchLink;

std::shared_ptr<AccTouchLink> currentLink() {
  std::lock_guard lock(linkMutex);
  return touchLink;
}

// Calls the link outside the lock: the ball may call back into the facade.
template <typename Step>
void forward(Step&& step) {
  if (auto link = currentLink()) step(*link);
}

}  // namespace

void acc::acc_setFrame(const ui::Rect& frame, double cornerRadius) {
  forward([&](AccTouchLink& l) { l.setFrameWithCorner(frame, cornerRadius); });
}

void acc::acc_setTheme(unsigned long theme) {
  if (theme > 3) return;
  forward([&](AccTouchLink& l) { l.setTheme(theme); });
}

void acc::acc_showTouch() {
  forward([](AccTouchLink& l) { l.showAssistiveTouch(); });
}

void acc::acc_hiddenTouch() {
  forward([](AccTouchLink& l) { l.hideAssistiveTouch(); });
}

void acc::acc_showOperation() {
  forward([](AccTouchLink& l) { l.showCenterVc(); });
}

void acc::acc_hiddenOperation() {
  forward([](AccTouchLink& l) { l.hideCenterVc(); });
}

void acc::acc_setMaxRate(long rate) {
  if (rate < 1) return;
  AccTool::share()->setMax(rate);
}

std::shared_ptr<AccTouchLink> acc::setTouchLink(std::shared_ptr<AccTouchLink> link) {
  {
    std::lock_guard lock(linkMutex);
    touchLink.swap(link);
  }
  return link;
}
