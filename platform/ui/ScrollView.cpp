/*
 * Scrolls by moving the bounds origin: contentOffset is bounds().origin, and each change through
 * setContentOffset tells the delegate and then each live observer, the refresh header and footer
 * among them. A drag's first move picks an axis; when this view can neither scroll nor bounce on
 * it, the rest of the gesture goes to an enclosing scroll view that can. Otherwise the content
 * follows the finger, at half speed past an edge. When the finger lifts, the delegate and
 * observers hear the drag end first, then the offset snaps to a page or is clamped back inside the
 * content and insets.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include <foundation/DispatchQueue.h>

#include "ui/MainThread.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"

namespace ui {

namespace {
constexpr double kScrollAnimationDuration = 0.3;
// Past an edge the content follows the finger at this share of its move.
constexpr double kOverscrollFollow = 0.5;

// One axis of a drag: the part inside [low, high] follows the finger, the part beyond an edge
// follows at half speed when the axis bounces, and not at all when it does not.
double followAxis(double current, double move, double low, double high, bool bounces) {
  // The range is widened to take in the current offset, so a view already beyond an edge cannot
  // move further out but is not jumped back.
  if (!bounces) return std::clamp(current + move, std::min(low, current), std::max(high, current));
  double inside = move;
  // Example: low 0, current 10, move -30: inside is -10, and the other -20 follows at half, ending
  // at -10.
  if (move < 0) inside = std::max(move, std::min(0.0, low - current));
  if (move > 0) inside = std::min(move, std::max(0.0, high - current));
  return current + inside + (move - inside) * kOverscrollFollow;
}
}  // namespace

ScrollView::ScrollView() { setClipsToBounds(true); }

ScrollView::ScrollView(const Rect& frame) : View(frame) { setClipsToBounds(true); }

template <typename F>
void ScrollView::notifyObservers(F&& call) {
  // Expired entries are dropped first; the loop runs over a copy so an observer may add or remove
  // observers during its call.
  std::erase_if(observers_, [](const auto& o) { return o.expired(); });
  const auto observers = observers_;
  for (const auto& weak : observers) {
    if (auto o = weak.lock()) call(*o);
  }
}

void ScrollView::addObserver(std::weak_ptr<ScrollViewObserver> observer) { observers_.push_back(std::move(observer)); }

void ScrollView::removeObserver(const ScrollViewObserver* observer) {
  std::erase_if(observers_, [observer](const auto& o) {
    auto locked = o.lock();
    // Removing one observer also drops any that have expired.
    return !locked || locked.get() == observer;
  });
}

void ScrollView::setRefreshHeader(std::shared_ptr<RefreshHeader> header) {
  if (refreshHeader_) {
    removeObserver(refreshHeader_.get());
    refreshHeader_->removeFromSuperview();
  }
  refreshHeader_ = std::move(header);
  if (!refreshHeader_) return;
  addSubview(refreshHeader_);
  addObserver(refreshHeader_);
  // attach runs after the header is a subview and an observer, so it can place itself from this
  // view's bounds.
  refreshHeader_->attach(*this);
}

void ScrollView::setRefreshFooter(std::shared_ptr<RefreshFooter> footer) {
  if (refreshFooter_) {
    removeObserver(refreshFooter_.get());
    // The footer's detach runs while it is still a subview, before it leaves the scroll view.
    refreshFooter_->detach(*this);
    refreshFooter_->removeFromSuperview();
  }
  refreshFooter_ = std::move(footer);
  if (!refreshFooter_) return;
  addSubview(refreshFooter_);
  addObserver(refreshFooter_);
  refreshFooter_->attach(*this);
}

void ScrollView::setContentSize(Size s) {
  UI_CHECK_MAIN_THREAD();
  // An unchanged size notifies no one.
  if (s == contentSize_) return;
  contentSize_ = s;
  notifyObservers([this](ScrollViewObserver& o) { o.scrollViewContentSizeChanged(*this); });
}

void ScrollView::setContentOffset(Point offset) {
  UI_CHECK_MAIN_THREAD();
  // An unchanged offset reaches neither the delegate nor the observers.
  if (offset == contentOffset()) return;
  Rect b = bounds();
  b.origin = offset;
  setBounds(b);
  contentOffsetDidChange();
  if (auto d = delegate()) d->scrollViewDidScroll(*this);
  notifyObservers([this](ScrollViewObserver& o) { o.scrollViewOffsetChanged(*this); });
}

void ScrollView::setContentOffset(Point offset, bool animated) {
  setContentOffset(offset);
  if (!animated) return;
  auto weak = weakSelf<ScrollView>();
  // The offset is set at once; the delegate only hears that the animation ended, 0.3 seconds
  // later, if the view still lives.
  foundation::DispatchQueue::main()->after(kScrollAnimationDuration, [weak] {
    auto self = weak.lock();
    if (!self) return;
    if (auto d = self->delegate()) d->scrollViewDidEndScrollingAnimation(*self);
  });
}

Point ScrollView::maximumContentOffset() const {
  const Rect& b = bounds();
  // Example: content 1000 high, bottom inset 44, bounds 600 gives 444; content shorter than the
  // view gives -inset.top, so the offset has no room to scroll.
  return {std::max(-contentInset_.left, contentSize_.width + contentInset_.right - b.width()),
          std::max(-contentInset_.top, contentSize_.height + contentInset_.bottom - b.height())};
}

Point ScrollView::clamped(Point p) const {
  Point max = maximumContentOffset();
  return {std::clamp(p.x, -contentInset_.left, max.x), std::clamp(p.y, -contentInset_.top, max.y)};
}

bool ScrollView::canScroll(Axis axis) const {
  if (!scrollEnabled_) return false;
  const Point max = maximumContentOffset();
  if (axis == Axis::Horizontal) return max.x > -contentInset_.left;
  // An axis scrolls only when its largest offset lies beyond its smallest.
  if (axis == Axis::Vertical) return max.y > -contentInset_.top;
  return false;
}

bool ScrollView::canBounce(Axis axis) const {
  if (!scrollEnabled_ || !bounces_) return false;
  // alwaysBounceVertical lets a short list bounce, so a pull can still go past its top.
  return canScroll(axis) || (axis == Axis::Vertical && alwaysBounceVertical_);
}

std::shared_ptr<ScrollView> ScrollView::enclosingScrollView(Axis axis) const {
  for (auto v = superview(); v; v = v->superview()) {
    auto scroll = std::dynamic_pointer_cast<ScrollView>(v);
    if (scroll && scroll->canScroll(axis)) return scroll;
  }
  return nullptr;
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

void ScrollView::follow(Point dragged) {
  const Point current = contentOffset();
  const Point max = maximumContentOffset();
  // An axis the view cannot scroll in stays where it is, unless it bounces.
  Point next = current;
  if (canScroll(Axis::Horizontal) || canBounce(Axis::Horizontal))
    next.x = followAxis(current.x, -dragged.x, -contentInset_.left, max.x, canBounce(Axis::Horizontal));
  if (canScroll(Axis::Vertical) || canBounce(Axis::Vertical))
    next.y = followAxis(current.y, -dragged.y, -contentInset_.top, max.y, canBounce(Axis::Vertical));
  setContentOffset(next);
}

void ScrollView::touchesBegan(const Touches& touches) {
  if (!scrollEnabled_ || touches.empty()) return;
  dragging_ = true;
  // The axis and any handover belong to one gesture and are cleared at each start.
  dragAxis_ = Axis::None;
  handedTo_.reset();
  if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
  notifyObservers([this](ScrollViewObserver& o) { o.scrollViewDragBegan(*this); });
}

void ScrollView::touchesMoved(const Touches& touches) {
  if (touches.empty()) return;
  if (auto outer = handedTo_.lock()) {
    // The base class's method is called directly, so a subclass's override does not see the
    // handed-over touches.
    outer->ScrollView::touchesMoved(touches);
    return;
  }
  if (!dragging_) return;
  const Touch& t = touches.front();
  Point dragged{t.windowLocation.x - t.previousWindowLocation.x, t.windowLocation.y - t.previousWindowLocation.y};
  if (dragAxis_ == Axis::None && (dragged.x != 0 || dragged.y != 0)) {
    // The larger component wins; a tie picks vertical.
    dragAxis_ = std::abs(dragged.x) > std::abs(dragged.y) ? Axis::Horizontal : Axis::Vertical;
    if (!canScroll(dragAxis_) && !canBounce(dragAxis_)) {
      if (auto outer = enclosingScrollView(dragAxis_)) {
        // The drag was never this view's: its delegate and observers hear it end unmoved.
        endDrag(touches, true);
        handedTo_ = outer;
        outer->ScrollView::touchesBegan(touches);
        // The outer view also gets the move that caused the handover, so that first step is not
        // lost.
        outer->ScrollView::touchesMoved(touches);
        return;
      }
    }
  }
  // Content follows the finger; paging settles when the finger lifts.
  follow(dragged);
}

void ScrollView::endDrag(const Touches& touches, bool cancelled) {
  dragging_ = false;
  // The delegate is told deceleration follows only when a page snap will come.
  if (auto d = delegate()) d->scrollViewDidEndDragging(*this, pagingEnabled_ && !cancelled);
  // Observers hear the end before the clamp below, so an inset they add (the refresh header's) is
  // respected.
  notifyObservers([this](ScrollViewObserver& o) { o.scrollViewDragEnded(*this); });
  if (pagingEnabled_ && !cancelled && !touches.empty()) {
    const Rect& b = bounds();
    Point snapped = contentOffset();
    // Example: width 320, offset 500 snaps to round(1.56) = 2 pages, 640, before the clamp.
    if (b.width() > 0) snapped.x = std::round(snapped.x / b.width()) * b.width();
    if (b.height() > 0) snapped.y = std::round(snapped.y / b.height()) * b.height();
    setContentOffset(clamped(snapped));
    // The snap is immediate, so deceleration ends at once.
    if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
    return;
  }
  // Back inside the content (and inside any inset the observers just added).
  setContentOffset(clamped(contentOffset()));
}

void ScrollView::touchesEnded(const Touches& touches) {
  if (auto outer = handedTo_.lock()) {
    // Cleared before forwarding, so the next gesture starts with this view.
    handedTo_.reset();
    outer->ScrollView::touchesEnded(touches);
    return;
  }
  if (!dragging_) return;
  endDrag(touches, false);
}

void ScrollView::touchesCancelled(const Touches& touches) {
  if (auto outer = handedTo_.lock()) {
    handedTo_.reset();
    outer->ScrollView::touchesCancelled(touches);
    return;
  }
  // A cancel with no drag running changes nothing.
  if (dragging_) endDrag(touches, true);
}

}  // namespace ui
