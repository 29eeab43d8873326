#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include <foundation/DispatchQueue.h>

namespace ui {

namespace {
constexpr double kScrollAnimationDuration = 0.3;
}

ScrollView::ScrollView() { setClipsToBounds(true); }

ScrollView::ScrollView(const Rect& frame) : View(frame) { setClipsToBounds(true); }

void ScrollView::setContentOffset(Point offset) {
  if (offset == contentOffset()) return;
  Rect b = bounds();
  b.origin = offset;
  setBounds(b);
  if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
  setContentOffset(offset);
  if (!animated) return;
  std::weak_ptr<View> weak = weak_from_this();
  foundation::DispatchQueue::main()->after(kScrollAnimationDuration, [weak] {
    auto self = std::static_pointer_cast<ScrollView>(weak.lock());
    if (!self) return;
    if (auto d = self->delegate()) d->scrollViewDidEndScrollingAnimation(*self);
  });
}

Point ScrollView::maximumContentOffset() const {
  const Rect& b = bounds();
  return {std::max(-contentInset_.left, contentSize_.width + contentInset_.right - b.width()),
          std::max(-contentInset_.top, contentSize_.height + contentInset_.bottom - b.height())};
}

Point ScrollView::clamped(Point p) const {
  Point max = maximumContentOffset();
  return {std::clamp(p.x, -contentInset_.left, max.x), std::clamp(p.y, -contentInset_.top, max.y)};
}

void ScrollView::scrollBy(double dx, double dy) {
  if (!scrollEnabled_) return;
  Point target = clamped({contentOffset().x + dx, contentOffset().y + dy});
  if (pagingEnabled_) {
    const Rect& b = bounds();
    Point current = contentOffset();
    // One page per gesture in the direction of the move.
    if (b.width() > 0 && dx != 0) target.x = (std::round(current.x / b.width()) + (dx > 0 ? 1 : -1)) * b.width();
    if (b.height() > 0 && dy != 0) target.y = (std::round(current.y / b.height()) + (dy > 0 ? 1 : -1)) * b.height();
    target = clamped(target);
  }
  setContentOffset(target);
}

void ScrollView::touchesBegan(const Touches& touches) {
  if (!scrollEnabled_ || touches.empty()) return;
  dragging_ = true;
  if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
}

void ScrollView::touchesMoved(const Touches& touches) {
  if (!dragging_ || touches.empty()) return;
  const Touch& t = touches.front();
  Point dragged{t.windowLocation.x - t.previousWindowLocation.x, t.windowLocation.y - t.previousWindowLocation.y};
  // Content follows the finger; paging settles when the finger lifts.
  bool paging = pagingEnabled_;
  pagingEnabled_ = false;
  scrollBy(-dragged.x, -dragged.y);
  pagingEnabled_ = paging;
}

void ScrollView::touchesEnded(const Touches& touches) {
  if (!dragging_) return;
  dragging_ = false;
  auto d = delegate();
  if (d) d->scrollViewDidEndDragging(*this, pagingEnabled_);
  if (pagingEnabled_ && !touches.empty()) {
    const Rect& b = bounds();
    Point snapped = contentOffset();
    if (b.width() > 0) snapped.x = std::round(snapped.x / b.width()) * b.width();
    if (b.height() > 0) snapped.y = std::round(snapped.y / b.height()) * b.height();
    setContentOffset(clamped(snapped));
    if (auto d2 = delegate()) d2->scrollViewDidEndDecelerating(*this);
  }
}

}  // namespace ui
