// The pay centre screen: its opening over the game, its set-up and its closing.
#include "channel-sdk/pay/QZNewPayVC.h"

#include <foundation/ClassRegistry.h>

#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/ui-kit/BVOMessage.h"
#include "channel-sdk/ui-kit/BVOWindowManager.h"
#include "channel-sdk/ui-kit/BundleImage.h"
#include "channel-sdk/ui-kit/QZBaseNav.h"
#include "channel-sdk/ui-kit/ScreenShape.h"
#include "channel-sdk/usercenter/BVOHelperBtn.h"
#include "foundation/Log.h"
#include "ui/InterfaceFile.h"
#include "ui/NavigationController.h"

ORVANTA_REGISTER_CLASS(ui::ViewController, QZNewPayVC);

namespace {

constexpr double kNotchedInset = 30;
constexpr double kInset = 15;

// The pay centre that shows; a second opening meanwhile is turned away.
std::weak_ptr<QZNewPayVC>& shownPayCentre() {
  static std::weak_ptr<QZNewPayVC> shown;
  return shown;
}

}  // namespace

QZNewPayVC::QZNewPayVC() {
  onAction("doPay", [this] { doPay(); });
  onAction("goToCoupons", [this] { goToCoupons(); });
  onAction("doAlipay", [this] { doAlipay(); });
  onAction("doWXPay", [this] { doWXPay(); });
  onAction("doPtbPay", [this] { doPtbPay(); });
  onAction("doGFAlipay", [this] { doGFAlipay(); });
  onAction("doGFWxPay", [this] { doGFWxPay(); });
  onAction("doDjqPay", [this] { doDjqPay(); });
}

QZNewPayVC::~QZNewPayVC() { pause(); }

// --- opening

void QZNewPayVC::loadToPayVCWithroleid(const std::string& roleid, const std::string& ServiceID,
                                       const std::string& aliPayMoney, const std::string& cpExtend,
                                       const std::string& productName, const std::string& productDesc,
                                       QZPayOrder::Success success, QZPayOrder::Failed faild) {
  auto order = std::make_shared<QZPayOrder>();
  order->setRoleId(roleid);
  order->setServerId(ServiceID);
  order->setMoney(aliPayMoney);
  order->setRealMoney(aliPayMoney);
  order->setCouponMoney(aliPayMoney);
  order->setCpExtend(cpExtend);
  order->setProductName(productName);
  order->setProductDesc(productDesc);
  order->setSuccess(std::move(success));
  order->setFailed(std::move(faild));

  // The pay centre on screen goes on with its own order; the new one is answered at once.
  if (auto shown = shownPayCentre().lock(); shown && shown->navigationController() &&
                                            shown->navigationController()->presentingViewController()) {
    foundation::log("充值中心已打开，订单不处理：{} {}", cpExtend, aliPayMoney);
    order->reportFailure(kBusyMessage, kBusyCode);
    return;
  }
  QZPayOrder::setShared(order);
  if (!URLEncode::isNumber(aliPayMoney)) {
    BVOMessage::showMessage(std::string("金额格式异常"));
    return;
  }
  BVOHelperBtn::hide();

  // A pay centre that cannot show ends its order, so the game is not left waiting, and gives the
  // ball back, which the opening hid.
  const auto cannotShow = [&order] {
    BVOHelperBtn::show();
    order->reportFailure(kNoServer, kWebPayFailedCode);
  };
  auto storyboard = ui::InterfaceFile::named(kStoryboard, URLEncode::getBundlePath());
  auto screen = storyboard ? std::dynamic_pointer_cast<QZNewPayVC>(storyboard->instantiateViewController(kStoryboard))
                           : nullptr;
  auto window = BVOWindowManager::topWindow();
  auto presenter = window ? window->rootViewController() : nullptr;
  if (!screen || !presenter) {
    // Nothing to pay in: the game must not wait for a result that cannot come.
    foundation::log("充值中心无法打开");
    cannotShow();
    return;
  }
  screen->order_ = order;
  auto nav = std::make_shared<QZBaseNav>(screen);
  nav->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
  shownPayCentre() = screen;
  presenter->presentViewController(nav, true);
  if (!nav->presentingViewController()) {
    // The game's screen already presents another (the assistant panel, say) and shows no second.
    foundation::log("充值中心无法打开：游戏界面正在展示其他界面");
    shownPayCentre().reset();
    cannotShow();
  }
}

// --- set-up

void QZNewPayVC::bindOutlets() {
  const auto& found = outlets();
  productNameL_ = found.view<ui::Label>("productNameL");
  moneyL_ = found.view<ui::Label>("moneyL");
  realMoneyL_ = found.view<ui::Label>("realMoneyL");
  discountL_ = found.view<ui::Label>("discountL");
  remainPtbL_ = found.view<ui::Label>("remainPtbL");
  remainDjqL_ = found.view<ui::Label>("remainDjqL");
  alipayIconBtn_ = found.view<ui::Button>("alipayIconBtn");
  wxIconBtn_ = found.view<ui::Button>("wxIconBtn");
  ptbIconBtn_ = found.view<ui::Button>("ptbIconBtn");
  djqIconBtn_ = found.view<ui::Button>("djqIconBtn");
  GFAlipayIconBtn_ = found.view<ui::Button>("GFAlipayIconBtn");
  GFWxIconBtn_ = found.view<ui::Button>("GFWxIconBtn");
  alipayViewH_ = found.constraint("alipayViewH");
  wxViewH_ = found.constraint("wxViewH");
  ptbViewH_ = found.constraint("ptbViewH");
  djqViewH_ = found.constraint("djqViewH");
  GFAlipayViewH_ = found.constraint("GFAlipayViewH");
  GFWxViewH_ = found.constraint("GFWxViewH");
  payBtn_ = found.view<ui::Button>("payBtn");
  couponsBtn_ = found.view<ui::Button>("couponsBtn");
  scrollView_ = found.view<ui::ScrollView>("scrollView");
  infoLeft_ = found.constraint("infoLeft");
  typeLeft_ = found.constraint("typeLeft");
}

void QZNewPayVC::viewDidLoad() {
  QZBaseVC::viewDidLoad();
  bindOutlets();
  // An order opened without the class operation (a screen made by hand) uses the stored one.
  if (!order_) order_ = QZPayOrder::shared() ? QZPayOrder::shared() : std::make_shared<QZPayOrder>();
  const double inset = ScreenShape::isNotchedLandscape() ? kNotchedInset : kInset;
  if (infoLeft_) infoLeft_->setConstant(inset);
  if (typeLeft_) typeLeft_->setConstant(inset);
  SetBarTitleViewWithTitle("充值中心", BundleImage::named("qelt_pay_titleIcon"));
  discount_ = 1.0f;
  initUI();
  loadData();
}

void QZNewPayVC::showToast(const std::string& message) { BVOMessage::showMessage(message, view()); }

void QZNewPayVC::setPayEnabled(bool enabled) {
  if (auto button = payBtn()) button->setEnabled(enabled);
}

// --- closing

void QZNewPayVC::popAction() {
  auto self = shared_from_this();
  hiddenLeftBtn();
  pause();
  hideHud();
  BVOHelperBtn::show();
  order_->clearChoice();
  if (shownPayCentre().lock().get() == this) shownPayCentre().reset();
  QZBaseVC::popAction();
}
