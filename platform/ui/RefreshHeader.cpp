/*
 * Drives the pull-to-refresh header from the scroll view's observer calls. Each offset change
 * measures the pull, fades the header when automatic, and during a drag switches between Idle and
 * Pulling at the header's height. A drag that ends in Pulling begins refreshing: the top inset
 * grows by kHeight, the content scrolls to show the header and the action runs. endRefreshing
 * takes back exactly what insetAdded_ recorded, and pulledDistance subtracts the same amount so
 * the header's own room never counts as pull.
 */
#include "ui/RefreshHeader.h"

#include <algorithm>

namespace ui {

RefreshHeader::RefreshHeader(Action action)
    : RefreshComponent(kHeight, {{RefreshState::Idle, "下拉可以刷新"},
                                 {RefreshState::Pulling, "松开立即刷新"},
                                 {RefreshState::Refreshing, "正在刷新数据中..."}}) {
  setRefreshingAction(std::move(action));
}

void RefreshHeader::setAutomaticallyChangesAlpha(bool automatic) {
  automaticAlpha_ = automatic;
  if (auto scroll = scrollView()) followPull(*scroll);
}

double RefreshHeader::pulledDistance() const {
  auto scroll = scrollView();
  if (!scroll) return 0;
  // The added inset is taken back out so the pull is measured from the content's own top. Example:
  // top inset 20, not refreshing, offset y -74 gives -(-74 + 20 - 0) = 54, exactly kHeight.
  return std::max(0.0, -(scroll->contentOffset().y + scroll->contentInset().top - insetAdded_));
}

void RefreshHeader::attach(ScrollView& scrollView) {
  place(scrollView);
  followPull(scrollView);
}

void RefreshHeader::place(ScrollView& scrollView) { setFrame(Rect(0, -kHeight, scrollView.bounds().width(), kHeight)); }

void RefreshHeader::followPull(ScrollView& scrollView) {
  if (isRefreshing()) {
    setAlpha(1);
    return;
  }
  const double pulled = pulledDistance();
  // Example: a pull of 27 points gives alpha 0.5; the clamp holds it at 1 past the header's
  // height.
  if (automaticAlpha_) setAlpha(std::clamp(pulled / kHeight, 0.0, 1.0));
  // Only a drag changes the state, so the bounce back after release or a programmatic offset
  // leaves Pulling in place for scrollViewDragEnded to see.
  if (scrollView.isDragging()) setState(pulled >= kHeight ? RefreshState::Pulling : RefreshState::Idle);
}

void RefreshHeader::scrollViewOffsetChanged(ScrollView& scrollView) { followPull(scrollView); }

void RefreshHeader::scrollViewContentSizeChanged(ScrollView& scrollView) { place(scrollView); }

void RefreshHeader::scrollViewDragEnded(ScrollView& /*scrollView*/) {
  // ScrollView::endDrag tells observers before it clamps the offset, so the inset added here is
  // already there when the content settles.
  if (state() == RefreshState::Pulling) beginRefreshing();
}

void RefreshHeader::beginRefreshing() {
  if (isRefreshing()) return;
  setState(RefreshState::Refreshing);
  setAlpha(1);
  if (auto scroll = scrollView()) {
    place(*scroll);
    EdgeInsets inset = scroll->contentInset();
    inset.top += kHeight;
    // Assigned rather than added: the isRefreshing guard above means the inset grows only once per
    // refresh.
    insetAdded_ = kHeight;
    scroll->setContentInset(inset);
    scroll->setContentOffset(Point{scroll->contentOffset().x, -inset.top});
  }
  // The state is Refreshing before the action runs, so an action that calls endRefreshing at once
  // finds something to end.
  runAction();
}

void RefreshHeader::endRefreshing() {
  if (!isRefreshing()) return;
  setState(RefreshState::Idle);
  auto scroll = scrollView();
  if (!scroll) {
    // With no scroll view there is no inset to give back; only the record is cleared.
    insetAdded_ = 0;
    return;
  }
  EdgeInsets inset = scroll->contentInset();
  inset.top -= insetAdded_;
  insetAdded_ = 0;
  scroll->setContentInset(inset);
  // A finger still on the content keeps it; otherwise the content closes over the header.
  if (!scroll->isDragging() && scroll->contentOffset().y < -inset.top)
    scroll->setContentOffset(Point{scroll->contentOffset().x, -inset.top});
  // Recomputes alpha and, while a finger is still down, the Idle or Pulling state for the new
  // inset.
  followPull(*scroll);
}

}  // namespace ui
