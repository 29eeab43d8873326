/*
 * Wires the server list page. viewDidLoad fills whichever outlets the setters left empty, puts the
 * tab bar into tempView, adds two child lists and sets up the pager. Tab taps and finished swipes
 * are then passed to QZListPager, with tabIndex_ as the chosen page.
 */
#include "channel-sdk/usercenter/lists/QZSuKaiFuVC.h"

#include <foundation/ClassRegistry.h>

#include "channel-sdk/usercenter/lists/QZKaifuBaseVC.h"
#include "channel-sdk/usercenter/lists/QZListPager.h"

ORVANTA_REGISTER_CLASS(ui::ViewController, QZSuKaiFuVC);

void QZSuKaiFuVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  const auto& found = outlets();
  // Views already given through the setters are kept, and only the empty ones come from the
  // outlets.
  if (!tempView()) setTempView(found.view("tempView"));
  if (!bottomView()) setBottomView(found.view("bottomView"));
  if (!scrollView()) setScrollView(found.view<ui::ScrollView>("scrollView"));
  if (auto holder = tempView()) holder->addSubview(tabView());
  addChildVCs();
  initScrollView();
}

void QZSuKaiFuVC::addChildVCs() {
  // Children are added in the order of the tab titles: the first gets is_display "1" and the
  // second gets "0".
  for (const char* display : {"1", "0"}) {
    auto list = std::make_shared<QZKaifuBaseVC>();
    list->setIs_display(display);
    addChildViewController(list);
  }
}

const std::shared_ptr<QZTab>& QZSuKaiFuVC::tabView() {
  if (tabView_) return tabView_;
  tabView_ = QZListPager::makeTabBar({"即将开服", "已开服"}, weakSelf<QZSuKaiFuVC>().lock());
  return tabView_;
}

void QZSuKaiFuVC::initScrollView() {
  auto pager = scrollView();
  if (!pager) return;
  QZListPager::setUp(*pager, 2, weakSelf<QZSuKaiFuVC>());
  // Called directly, so the first page is shown without any scroll having happened.
  scrollViewDidEndScrollingAnimation(*pager);
}

void QZSuKaiFuVC::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) {
  QZListPager::showPage(*this, scrollView);
}

void QZSuKaiFuVC::tab(QZTab& /*tab*/, std::int64_t didSelectedItemNumber) {
  if (auto pager = scrollView()) QZListPager::tabTapped(*pager, tabIndex_, didSelectedItemNumber);
}

void QZSuKaiFuVC::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  // The tab bar follows tabIndex_ only when swipeEnded returns true.
  if (QZListPager::swipeEnded(*this, scrollView, tabIndex_) && tabView_) tabView_->setTabStateIndex(tabIndex_);
}
