/*
 * Hosts the welfare page's single gift list in a one-page pager. viewDidLoad takes the scroll view
 * (one set beforehand, or else the "scrollView" outlet), adds the gift list as a child, sets up
 * the pager and shows the first page at once. Swipes and tab taps go through QZListPager, with
 * tabIndex_ as the page index they share.
 */
#include "channel-sdk/usercenter/lists/QZSuWelfareVC.h"

#include <foundation/ClassRegistry.h>

#include "channel-sdk/usercenter/lists/QZListPager.h"
#include "channel-sdk/usercenter/lists/QZWelfareBaseVC.h"

ORVANTA_REGISTER_CLASS(ui::ViewController, QZSuWelfareVC);

void QZSuWelfareVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  if (!scrollView()) setScrollView(outlets().view<ui::ScrollView>("scrollView"));
  addChildVCs();
  initScrollView();
}

void QZSuWelfareVC::addChildVCs() { addChildViewController(std::make_shared<QZWelfareBaseVC>()); }

void QZSuWelfareVC::initScrollView() {
  auto pager = scrollView();
  if (!pager) return;
  QZListPager::setUp(*pager, 1, weakSelf<QZSuWelfareVC>());
  // Called directly so the first page is shown without waiting for a scroll animation to end.
  scrollViewDidEndScrollingAnimation(*pager);
}

void QZSuWelfareVC::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) {
  QZListPager::showPage(*this, scrollView);
}

void QZSuWelfareVC::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  // Without a tab bar on the page there is nothing to highlight.
  if (QZListPager::swipeEnded(*this, scrollView, tabIndex_) && tabView_ && tabView_->superview())
    tabView_->setTabStateIndex(tabIndex_);
}

void QZSuWelfareVC::tab(QZTab& /*tab*/, std::int64_t didSelectedItemNumber) {
  // With no scroll view, a tab tap does nothing.
  if (auto pager = scrollView()) QZListPager::tabTapped(*pager, tabIndex_, didSelectedItemNumber);
}

const std::shared_ptr<QZTab>& QZSuWelfareVC::tabView() {
  // Made on first request and kept, so later calls return the same bar.
  if (tabView_) return tabView_;
  tabView_ = QZListPager::makeTabBar({"礼包"}, weakSelf<QZSuWelfareVC>().lock());
  return tabView_;
}
