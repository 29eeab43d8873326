/*
 * Load-more footer: it sits just below the content and adds kHeight to the scroll view's bottom
 * inset while shown. It begins refreshing when a drag brings it into view or, on short content,
 * when a drag upward ends. roomTaken_ records whether the inset was added, so attach, detach and
 * setHidden add it or remove it only once.
 */
#include "ui/RefreshFooter.h"

namespace ui {

RefreshFooter::RefreshFooter(Action action)
    : RefreshComponent(kHeight, {{RefreshState::Idle, "点击或上拉加载更多"},
                                 {RefreshState::Refreshing, "正在加载更多的数据..."},
                                 {RefreshState::NoMoreData, "已经全部加载完毕"}}) {
  setRefreshingAction(std::move(action));
}

void RefreshFooter::attach(ScrollView& scrollView) {
  place(scrollView);
  takeRoom(scrollView, !isHidden());
}

void RefreshFooter::detach(ScrollView& scrollView) { takeRoom(scrollView, false); }

void RefreshFooter::place(ScrollView& scrollView) {
  // The footer sits at the content's height; scrollViewContentSizeChanged moves it when the
  // content grows.
  setFrame(Rect(0, scrollView.contentSize().height, scrollView.bounds().width(), kHeight));
}

void RefreshFooter::takeRoom(ScrollView& scrollView, bool take) {
  // The guard makes repeated calls harmless, so the inset never gains or loses kHeight twice.
  if (take == roomTaken_) return;
  roomTaken_ = take;
  EdgeInsets inset = scrollView.contentInset();
  inset.bottom += take ? kHeight : -kHeight;
  scrollView.setContentInset(inset);
}

void RefreshFooter::setHidden(bool hidden) {
  RefreshComponent::setHidden(hidden);
  if (auto scroll = scrollView()) takeRoom(*scroll, !hidden);
}

bool RefreshFooter::contentFillsView(const ScrollView& scrollView) const {
  return scrollView.contentInset().top + scrollView.contentSize().height > scrollView.bounds().height();
}

void RefreshFooter::scrollViewOffsetChanged(ScrollView& scrollView) {
  if (!automatic_ || isHidden() || state() != RefreshState::Idle || !scrollView.isDragging()) return;
  if (!contentFillsView(scrollView)) return;
  // With content 1000, bounds 600, a bottom inset of 44 and trigger_ 1, firesAt = 1000 - 600 + 44
  // - 44 + 44 = 444, the offset at which the footer's bottom reaches the view's bottom.
  const double firesAt = scrollView.contentSize().height - scrollView.bounds().height() +
                         scrollView.contentInset().bottom - kHeight + kHeight * trigger_;
  if (scrollView.contentOffset().y >= firesAt) beginRefreshing();
}

void RefreshFooter::scrollViewContentSizeChanged(ScrollView& scrollView) { place(scrollView); }

void RefreshFooter::scrollViewDragEnded(ScrollView& scrollView) {
  if (!automatic_ || isHidden() || state() != RefreshState::Idle || contentFillsView(scrollView)) return;
  // Short content: letting go after a drag up asks for more.
  if (scrollView.contentOffset().y > -scrollView.contentInset().top) beginRefreshing();
}

void RefreshFooter::beginRefreshing() {
  // Guards against running the action twice.
  if (isRefreshing()) return;
  setState(RefreshState::Refreshing);
  runAction();
}

void RefreshFooter::endRefreshing() { setState(RefreshState::Idle); }

// Both triggers need Idle, so NoMoreData stops automatic loading until endRefreshing.
void RefreshFooter::endRefreshingWithNoMoreData() { setState(RefreshState::NoMoreData); }

}  // namespace ui
