#include "channel-sdk/usercenter/lists/QZSuKaiFuVC.h"

#include <foundation/ClassRegistry.h>

#include "channel-sdk/usercenter/lists/QZKaifuBaseVC.h"
#include "channel-sdk/usercenter/lists/QZListPager.h"

ORVANTA_REGISTER_CLASS(ui::ViewController, QZSuKaiFuVC);

namespace {
const ui::Color kOrange(1, 127.0 / 255, 0, 1);
const ui::Rect kTabFrame(0, 0, 150, 30);
constexpr double kTabLineWidth = 1;
constexpr double kTabTitleSize = 14;
constexpr double kTabCornerRadius = 15;
}  // namespace

void QZSuKaiFuVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  const auto& found = outlets();
  if (!tempView()) setTempView(found.view("tempView"));
  if (!bottomView()) setBottomView(found.view("bottomView"));
  if (!scrollView()) setScrollView(found.view<ui::ScrollView>("scrollView"));
  if (auto holder = tempView()) holder->addSubview(tabView());
  addChildVCs();
  initScrollView();
}

void QZSuKaiFuVC::addChildVCs() {
  for (const char* display : {"1", "0"}) {
    auto list = std::make_shared<QZKaifuBaseVC>();
    list->setIs_display(display);
    addChildViewController(list);
  }
}

const std::shared_ptr<QZTab>& QZSuKaiFuVC::tabView() {
  if (tabView_) return tabView_;
  tabView_ = QZTab::initWithFrame(kTabFrame, kTabLineWidth, kOrange);
  tabView_->setItemsWithTitle({"即将开服", "已开服"}, ui::Color::white(), kOrange, kOrange, ui::Color::white(),
                              kTabTitleSize, 0);
  tabView_->setDelegate(weakSelf<QZSuKaiFuVC>().lock());
  tabView_->setCornerRadius(kTabCornerRadius);
  return tabView_;
}

void QZSuKaiFuVC::initScrollView() {
  auto pager = scrollView();
  if (!pager) return;
  QZListPager::setUp(*pager, 2, weakSelf<QZSuKaiFuVC>());
  scrollViewDidEndScrollingAnimation(*pager);
}

void QZSuKaiFuVC::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) {
  QZListPager::showPage(*this, scrollView);
}

void QZSuKaiFuVC::tab(QZTab& /*tab*/, std::int64_t didSelectedItemNumber) {
  if (auto pager = scrollView()) QZListPager::tabTapped(*pager, tabIndex_, didSelectedItemNumber);
}

void QZSuKaiFuVC::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  if (QZListPager::swipeEnded(*this, scrollView, tabIndex_) && tabView_) tabView_->setTabStateIndex(tabIndex_);
}
