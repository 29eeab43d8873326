/*
 * Runs the assistant panel opened from the floating ball: a card with a content area and a bottom
 * tab bar. viewDidLoad collects the storyboard outlets, lays the card out for the screen's shape
 * and orientation, fetches red-dot counts and makes the child pages, home first. btnClick then
 * swaps the chosen child's view into the content area. The dots compare the server's counts with
 * those stored in ShareVale, and a tab tap updates the stored ones.
 */
#include "channel-sdk/usercenter/QZSuspendVC.h"

#include "channel-sdk/api/ReplyFields.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/ui-kit/QZImageTitleSpacing.h"
#include "channel-sdk/ui-kit/ScreenShape.h"
#include "channel-sdk/usercenter/BVOHelperBtn.h"
#include "channel-sdk/usercenter/panel/QZSuHomeVC.h"
#include "foundation/ClassRegistry.h"
#include "foundation/Log.h"
#include "foundation/ValueText.h"
#include "foundation/WeakSelf.h"
#include "ui/InterfaceFile.h"
#include "ui/Screen.h"

// The storyboard names the panel's class.
ORVANTA_REGISTER_CLASS(ui::ViewController, QZSuspendVC);

namespace {

// Pages of the tabs after home, in tab order.
constexpr const char* kTabPages[] = {"QZSuKaiFuVC", "QZSuWelfareVC", "QZSuTradeVC", "QZSuServiceVC"};

// One card geometry: constraint constants for the card's top, width and left inset and the bar's
// height, plus the line logged when it is applied.
struct CardLayout {
  const char* logLine;
  double top, width, left, bottomBar;
};

// By home indicator, then portrait.
constexpr CardLayout kCardLayouts[2][2] = {{{"其他 横屏 ", 0, 300, 0, 49}, {"其他 竖屏 ", 22, 300, 0, 49}},
                                           {{"X 横屏 ", 0, 344, 44, 83}, {"X 竖屏 ", 44, 300, 0, 83}}};

// How far the red dots stand above the bar's bottom, less than the bar's height.
constexpr double kRedDotAboveBarBottom = 14;

// The content area: the page shown fills it whatever size the card takes (a rotation, the
// bar's height).
class QZPanelContentView : public ui::View {
 public:
  std::string className() const override { return "QZPanelContentView"; }
  void layoutSubviews() override {
    ui::View::layoutSubviews();
    for (const auto& page : subviews()) page->setFrame(bounds());
  }
};

}  // namespace

ORVANTA_REGISTER_CLASS(ui::View, QZPanelContentView);

QZSuspendVC::QZSuspendVC() {
  onAction("btnClick:", [this](ui::Control& sender) {
    auto button = std::dynamic_pointer_cast<ui::Button>(sender.shared_from_this());
    if (button) btnClick(button);
  });
  onAction("goBackGameVC", [this] { goBackGameVC(); });
}

const std::shared_ptr<net::FormClient>& QZSuspendVC::manager() {
  if (!manager_) manager_ = std::make_shared<net::FormClient>();
  return manager_;
}

// Searches only the bar's direct subviews and returns nullptr when there is no bar, no subview
// with the tag, or the first match is not a button.
std::shared_ptr<ui::Button> QZSuspendVC::tabButton(int tag) const {
  auto bar = bottomView();
  if (!bar) return nullptr;
  for (const auto& sub : bar->subviews()) {
    if (sub->tag() == tag) return std::dynamic_pointer_cast<ui::Button>(sub);
  }
  return nullptr;
}

void QZSuspendVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  const auto& found = outlets();
  tempView_ = found.view("tempView");
  bottomView_ = found.view("bottomView");
  homeBtn_ = found.view<ui::Button>("homeBtn");
  homeRed_ = found.view<ui::ImageView>("homeRed");
  welfareRed_ = found.view<ui::ImageView>("welfareRed");
  top_ = found.constraint("top");
  left_ = found.constraint("left");
  width_ = found.constraint("width");
  bottomH_ = found.constraint("bottomH");
  // Cleared first so a repeated load drops the old constraints; a follower is whichever of these
  // names the storyboard defines.
  barFollowers_.clear();
  for (const char* name : {"tempBottom", "lineBottom"}) {
    if (auto c = found.constraint(name)) barFollowers_.push_back(c);
  }

  isX_ = ScreenShape::hasHomeIndicator();
  recordScreenStatus();
  showRedCount();
  for (int tag = kFirstTabTag; tag < kFirstTabTag + kTabCount; ++tag) {
    if (auto button = tabButton(tag)) QZImageTitleSpacing::layoutButtonWithEdgeInsetsStyle(*button, 0, 10);
  }
  addChildVcs();
  // Home starts selected and disabled, and btnClick ignores a tap on chooseBtn_.
  chooseBtn_ = homeBtn();
  if (chooseBtn_) chooseBtn_->setEnabled(false);
}

void QZSuspendVC::addChildVcs() {
  auto board = storyboard();
  if (!board) return;
  auto area = tempView();
  // Only home's view goes into the content area now; a tab page's view is added when its tab is
  // tapped.
  if (auto home = std::dynamic_pointer_cast<QZSuHomeVC>(board->instantiateViewController("QZSuHomeVC"))) {
    // Logout from home runs the panel's loginOutBlock and then closes the panel; with no block set
    // it does nothing.
    home->setLoginOutBlock([weak = weakSelf<QZSuspendVC>()] {
      auto self = weak.lock();
      if (!self || !self->loginOutBlock()) return;
      self->loginOutBlock()();
      self->dismissViewController(true);
    });
    addChildViewController(home);
    if (area) {
      home->view()->setFrame(area->bounds());
      area->addSubview(home->view());
    }
  } else {
    foundation::log("QZSuspendVC: the storyboard has no home page");
  }
  // Tab pages are added after home in kTabPages order, and btnClick indexes the children in that
  // order.
  for (const char* identifier : kTabPages) {
    if (auto page = board->instantiateViewController(identifier)) addChildViewController(page);
    else foundation::log("QZSuspendVC: the storyboard has no page {}", identifier);
  }
}

void QZSuspendVC::btnClick(const std::shared_ptr<ui::Button>& button) {
  if (!button || button == chooseBtn_) return;
  // The tag's offset from kFirstTabTag is the child index: for example, kFirstTabTag + 2 selects
  // the third child. An out-of-range tag returns before any state changes.
  const int index = button->tag() - kFirstTabTag;
  const auto& children = childViewControllers();
  if (index < 0 || static_cast<std::size_t>(index) >= children.size()) return;
  button->setEnabled(false);
  auto child = children[static_cast<std::size_t>(index)];
  auto area = tempView();
  if (area) child->view()->setFrame(area->bounds());
  if (chooseBtn_) chooseBtn_->setEnabled(true);
  chooseBtn_ = button;

  auto share = ShareVale::sharedInstance();
  // A tap on a tab whose dot shows stores the fetched counts as seen, so takeRedCounts keeps that
  // dot hidden until the server's counts grow.
  if (button->tag() == kWelfareTabTag) {
    if (auto dot = welfareRed(); dot && !dot->isHidden()) {
      share->setSuGiftCount(suGiftCount_);
      share->setSuCouponCount(suCouponCount_);
      dot->setHidden(true);
    }
  } else if (button->tag() == kHomeTabTag) {
    if (auto dot = homeRed(); dot && !dot->isHidden()) {
      share->setSuHomeCount(suHomeCount_);
      dot->setHidden(true);
    }
  }

  const auto& page = child->view();
  // addView_ never records home's load-time view, so that view stays underneath; when it is shown
  // again it is raised instead of added.
  if (page == addView_) return;
  if (addView_) addView_->removeFromSuperview();
  addView_ = page;
  if (area) {
    if (page->superview() == area) area->bringSubviewToFront(page.get());
    else area->addSubview(page);
  }
}

void QZSuspendVC::showRedCount() {
  auto share = ShareVale::sharedInstance();
  // The request sends the user name and the game id. A failure is ignored and leaves the dots as
  // they were loaded.
  foundation::Value fields = {{"username", share->userName()}, {"gid", share->gameID()}};
  manager()->post(
      QZApiConstants::baseURL() + QZApiConstants::kHomeNumber, fields,
      [weak = weakSelf<QZSuspendVC>()](const foundation::Value& reply, const net::Response&) {
        if (auto self = weak.lock()) self->takeRedCounts(reply);
      },
      [](const std::error_code&, const net::Response*) {});
}

void QZSuspendVC::takeRedCounts(const foundation::Value& reply) {
  // The reply is used only when its "a" field reads as text one; c.posts.log gives the home count,
  // c.card.total the gift count, and c.card.log the coupon count.
  if (!ReplyFields::isTextOne(reply, "a")) return;
  const auto& c = ReplyFields::object(reply, "c");
  const auto& posts = ReplyFields::object(c, "posts");
  const auto& card = ReplyFields::object(c, "card");
  suHomeCount_ = foundation::integerValue(foundation::member(posts, "log"));
  suGiftCount_ = foundation::integerValue(foundation::member(card, "total"));
  suCouponCount_ = foundation::integerValue(foundation::member(card, "log"));
  auto share = ShareVale::sharedInstance();
  // A dot shows when the server's count is above the stored one (stored 3, server 5 shows it). The
  // welfare dot shows if gifts or coupons grew.
  if (auto dot = homeRed()) dot->setHidden(share->suHomeCount() >= suHomeCount_);
  if (auto dot = welfareRed()) {
    dot->setHidden(share->suGiftCount() >= suGiftCount_);
    if (dot->isHidden()) dot->setHidden(share->suCouponCount() >= suCouponCount_);
  }
}

void QZSuspendVC::recordScreenStatus() {
  const ui::Rect bounds = ui::Screen::main()->bounds();
  setScreenFlag(bounds.height() > bounds.width() ? 1 : 0);
}

void QZSuspendVC::setScreenFlag(std::int32_t flag) {
  screenFlag_ = flag;
  // Row by home indicator, column by portrait: for example, a home-indicator screen in landscape
  // gets top 0, width 344, left 44 and bar 83.
  const CardLayout& layout = kCardLayouts[isX_ ? 1 : 0][flag == 1 ? 1 : 0];
  foundation::logLine(layout.logLine);
  if (top_) top_->setConstant(layout.top);
  if (width_) width_->setConstant(layout.width);
  if (left_) left_->setConstant(layout.left);
  if (bottomH_) bottomH_->setConstant(layout.bottomBar);
  for (const auto& follower : barFollowers_) follower->setConstant(layout.bottomBar);
  for (auto dot : {homeRed(), welfareRed()}) {
    if (!dot) continue;
    // Each dot's constraint is looked up as its name plus "Bottom" and set to the bar height less
    // 14, for example 83 - 14 = 69.
    if (auto c = outlets().constraint(dot->name() + "Bottom")) c->setConstant(layout.bottomBar - kRedDotAboveBarBottom);
  }
}

void QZSuspendVC::viewWillTransitionToSize(ui::Size size) {
  ui::ViewController::viewWillTransitionToSize(size);
  // Judged from the size being moved to; a square size counts as portrait.
  setScreenFlag(size.width > size.height ? 0 : 1);
}

void QZSuspendVC::goBackGameVC() { hiddenHelperVC(); }

// The ball is shown again before the panel is dismissed.
void QZSuspendVC::hiddenHelperVC() {
  BVOHelperBtn::show();
  dismissViewController(true);
}
