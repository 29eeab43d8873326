#include "channel-sdk/pay/QZNewPayVC.h"

#include <cmath>

#include <foundation/ClassRegistry.h>

#include "channel-sdk/api/NetWorkManager.h"
#include "channel-sdk/api/ReplyFields.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/api/HTTP.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/pay/QZCouponsModel.h"
#include "channel-sdk/pay/QZCouponsVC.h"
#include "channel-sdk/pay/QZPayAPI.h"
#include "channel-sdk/pay/QZWebPayVC.h"
#include "channel-sdk/ui-kit/BVOMessage.h"
#include "channel-sdk/ui-kit/BVOWindowManager.h"
#include "channel-sdk/ui-kit/BundleImage.h"
#include "channel-sdk/ui-kit/Extension.h"
#include "channel-sdk/ui-kit/QZBaseNav.h"
#include "channel-sdk/ui-kit/ScreenShape.h"
#include "channel-sdk/usercenter/BVOHelperBtn.h"
#include "foundation/Decimal.h"
#include "foundation/DispatchQueue.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/ValueText.h"
#include "ui/Application.h"
#include "ui/InterfaceFile.h"
#include "ui/NavigationController.h"

ORVANTA_REGISTER_CLASS(ui::ViewController, QZNewPayVC);

namespace {

using foundation::Value;
using Text = std::optional<std::string>;

constexpr double kNotchedInset = 30;
constexpr double kInset = 15;
constexpr double kLoadingDim = 0.1;
constexpr double kNoticeDim = 0.2;
constexpr const char* kStoryboard = "QZNewPayVC";
constexpr const char* kNoServer = "无法通知服务器";
constexpr const char* kWebPayFailedCode = "3";
constexpr const char* kNoticeFailedCode = "1";

// The pay centre that shows; a second opening meanwhile is turned away.
std::weak_ptr<QZNewPayVC>& shownPayCentre() {
  static std::weak_ptr<QZNewPayVC> shown;
  return shown;
}

// A pay centre that cannot show ends its order, so the game is not left waiting, and gives the
// ball back, which the opening hid.
void cannotShow(const QZPayOrder& order) {
  BVOHelperBtn::show();
  order.reportFailure(kNoServer, kWebPayFailedCode);
}

// The pay style a server's way code selects; 0 for a code the pay centre does not know.
unsigned long styleOfCode(std::int64_t code) {
  switch (code) {
    case 1: return QZNewPayVC::kCoins;
    case 2: return QZNewPayVC::kAlipayWeb;
    case 3: return QZNewPayVC::kWxWeb;
    case 4: return QZNewPayVC::kVouchers;
    case 5:
    case 31: return QZNewPayVC::kAlipayApp;
    case 6:
    case 32: return QZNewPayVC::kOfficialWx;
    default: return QZNewPayVC::kNone;
  }
}

std::string yuan(const std::string& amount) { return amount + "元"; }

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

  auto storyboard = ui::InterfaceFile::named(kStoryboard, URLEncode::getBundlePath());
  auto screen = storyboard ? std::dynamic_pointer_cast<QZNewPayVC>(storyboard->instantiateViewController(kStoryboard))
                           : nullptr;
  auto window = BVOWindowManager::topWindow();
  auto presenter = window ? window->rootViewController() : nullptr;
  if (!screen || !presenter) {
    // Nothing to pay in: the game must not wait for a result that cannot come.
    foundation::log("充值中心无法打开");
    cannotShow(*order);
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
    cannotShow(*order);
  }
}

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

// --- amounts

std::string QZNewPayVC::discountFactor() const { return foundation::format("%f", static_cast<double>(discount_)); }

std::string QZNewPayVC::discountText() const {
  return foundation::format("（%.1f折）", static_cast<double>(discount_ * 10.0f));
}

void QZNewPayVC::initUI() {
  if (auto label = productNameL()) label->setText(order_->productName());
  if (auto label = moneyL()) label->setText(yuan(order_->money()));
  order_->setRealMoney(calculateMoney(order_->money(), discountFactor(), "*"));
  if (auto label = realMoneyL()) label->setText(yuan(order_->realMoney().value_or("")));
  showDiscount();
  if (auto label = moneyL()) label->setAttributedText(yuan(order_->money()), {.strikethroughStyle = 1});
}

std::optional<std::string> QZNewPayVC::calculateMoney(const std::string& money, const std::string& money1,
                                                      const std::string& way) const {
  const foundation::Decimal first = foundation::Decimal::parse(money);
  const foundation::Decimal second = foundation::Decimal::parse(money1);
  if (way == "-") return (first - second).floor(2).text();
  if (way == "*") return (first * second).floor(2).text();
  return std::nullopt;
}

int QZNewPayVC::coinCount(const std::string& amount) {
  return static_cast<int>(std::ceil(foundation::floatValue(amount) * 10.0f));
}

void QZNewPayVC::showDiscount() {
  if (auto label = discountL()) label->setText(discountText());
}

void QZNewPayVC::showRealMoney() {
  auto label = realMoneyL();
  if (!label) return;
  if (payStyle_ == kCoins) label->setText(foundation::format("%d平台币", coinCount(order_->realMoney().value_or(""))));
  else if (payStyle_ == kVouchers) label->setText(yuan(order_->couponMoney().value_or("")));
  else label->setText(yuan(order_->realMoney().value_or("")));
}

// --- pay ways

void QZNewPayVC::loadData() {
  hud_.showOver(view(), kLoadingDim);
  auto vale = ShareVale::sharedInstance();
  Value fields = Value::object();
  // A setting never set leaves its key out.
  HTTP::setObjectForKeyedSubscript(fields, vale->textIfSet(ShareVale::Text::UserName), "zz");
  HTTP::setObjectForKeyedSubscript(fields, vale->textIfSet(ShareVale::Text::AppID), "z");
  HTTP::setObjectForKeyedSubscript(fields, vale->textIfSet(ShareVale::Text::GameID), "b");
  HTTP::setObjectForKeyedSubscript(fields, vale->textIfSet(ShareVale::Text::Chanelid), "bb");
  HTTP::setObjectForKeyedSubscript(fields, "ios", "os");
  auto weak = weakSelf<QZNewPayVC>();
  NetWorkManager::sharedInstance()->POST(
      QZApiConstants::baseURL() + QZApiConstants::kPayWays, fields,
      [weak](const std::optional<Value>& reply) {
        if (auto self = weak.lock()) self->answerPayWays(reply);
      },
      [weak](const std::error_code&) {
        auto self = weak.lock();
        if (!self) return;
        self->setPayStyle(kAlipayWeb);
        self->hideHud();
      });
}

void QZNewPayVC::answerPayWays(const std::optional<Value>& reply) {
  foundation::log("支付方式 = {}", reply ? foundation::describe(*reply) : std::string("(null)"));
  if (reply && reply->is_object() && reply->contains("djq") && (*reply)["djq"].is_null()) {
    hideHud();
    return;
  }
  if (!reply) {
    setPayStyle(kAlipayWeb);
    hideHud();
    return;
  }
  const Value& code = foundation::member(*reply, "code");
  if (!code.is_string() || code.get<std::string>() != "1") {
    if (auto message = foundation::optionalMemberText(*reply, "msg")) showToast(*message);
    hideHud();
    return;
  }
  const Value& data = foundation::member(*reply, "data");
  if (!data.is_array()) {
    showToast("数据格式错误");
    setPayStyle(kAlipayWeb);
    hideHud();
    return;
  }
  firstSelected_ = data.empty() ? kNone : styleOfCode(foundation::integerValue(foundation::member(data[0], "z")));

  auto vale = ShareVale::sharedInstance();
  const std::string ttb = foundation::describe(foundation::member(*reply, "ttb"));
  if (vale->ptbValue() != ttb) vale->setPtbValue(ttb);
  if (auto label = remainPtbL()) label->setText("（余额:" + ttb + "平台币）");
  if (auto label = remainDjqL()) {
    label->setText(foundation::format("（余额:%.2f元）", static_cast<double>(foundation::floatValue(foundation::member(*reply, "djq")))));
  }
  discount_ = foundation::floatValue(foundation::member(*reply, "discount"));
  if (discount_ == 0.0f) discount_ = 1.0f;

  bool offered[7] = {};
  for (const auto& entry : data) {
    const std::string way = foundation::describe(foundation::member(entry, "z"));
    if (way == "2") offered[kAlipayWeb] = true;
    else if (way == "1") offered[kCoins] = true;
    else if (way == "3") offered[kWxWeb] = true;
    else if (way == "4") offered[kVouchers] = true;
    else if (way == "5" || way == "31") {
      offered[kAlipayApp] = true;
      isAlipayTwo_ = way == "31";
    } else if (way == "6" || way == "32") {
      offered[kOfficialWx] = true;
      isWxpayTwo_ = way == "32";
    }
  }
  for (unsigned long style : {kAlipayWeb, kCoins, kWxWeb, kVouchers, kAlipayApp, kOfficialWx}) {
    if (offered[style]) continue;
    if (auto height = viewH(style)) height->setConstant(0);
  }
  initUI();
  setPayStyle(firstSelected_);
  hideHud();
}

std::shared_ptr<ui::Button> QZNewPayVC::iconBtn(unsigned long payStyle) const {
  switch (payStyle) {
    case kWxWeb: return wxIconBtn_.lock();
    case kAlipayWeb: return alipayIconBtn_.lock();
    case kCoins: return ptbIconBtn_.lock();
    case kVouchers: return djqIconBtn_.lock();
    case kAlipayApp: return GFAlipayIconBtn_.lock();
    case kOfficialWx: return GFWxIconBtn_.lock();
    default: return nullptr;
  }
}

std::shared_ptr<ui::LayoutConstraint> QZNewPayVC::viewH(unsigned long payStyle) const {
  switch (payStyle) {
    case kWxWeb: return wxViewH_;
    case kAlipayWeb: return alipayViewH_;
    case kCoins: return ptbViewH_;
    case kVouchers: return djqViewH_;
    case kAlipayApp: return GFAlipayViewH_;
    case kOfficialWx: return GFWxViewH_;
    default: return nullptr;
  }
}

void QZNewPayVC::setPayStyle(unsigned long payStyle) {
  payStyle_ = payStyle;
  if (payStyle >= kWxWeb && payStyle <= kOfficialWx) setPayViewWithPayStyle(payStyle, iconBtn(payStyle));
}

void QZNewPayVC::setPayViewWithPayStyle(unsigned long payStyle, const std::shared_ptr<ui::Button>& currentBtn) {
  if (currentBtn && currentBtn == selectedIconBtn()) return;
  auto real = realMoneyL();
  auto off = discountL();
  if (payStyle == kCoins) {
    if (real) real->setText(foundation::format("%d平台币", coinCount(order_->realMoney().value_or(""))));
    if (off) off->setText(discountText());
  } else if (payStyle == kVouchers) {
    if (real) real->setText(yuan(order_->couponMoney().value_or("")));
    if (off) off->setText("");
  } else {
    if (real) real->setText(yuan(order_->realMoney().value_or("")));
    if (off) off->setText(discountText());
  }
  if (currentBtn) currentBtn->setSelected(true);
  if (auto previous = selectedIconBtn(); previous && previous != currentBtn) previous->setSelected(false);
  selectedIconBtn_ = currentBtn;
}

void QZNewPayVC::doAlipay() {
  setPayStyle(kAlipayWeb);
  foundation::log("支付宝H5");
}

void QZNewPayVC::doWXPay() {
  setPayStyle(kWxWeb);
  foundation::log("微信H5");
}

void QZNewPayVC::doPtbPay() {
  setPayStyle(kCoins);
  foundation::log("平台币");
}

void QZNewPayVC::doGFAlipay() {
  setPayStyle(kAlipayApp);
  foundation::log("支付宝APP");
}

void QZNewPayVC::doGFWxPay() {
  setPayStyle(kOfficialWx);
  foundation::log("官方微信H5");
}

void QZNewPayVC::doDjqPay() {
  setPayStyle(kVouchers);
  foundation::log("代金券支付");
}

// --- coupons

void QZNewPayVC::goToCoupons() {
  auto storyboard = ui::InterfaceFile::named(kStoryboard, URLEncode::getBundlePath());
  auto chooser = storyboard ? std::dynamic_pointer_cast<QZCouponsVC>(storyboard->instantiateViewController("QZCouponsVC"))
                            : nullptr;
  if (!chooser) return;
  chooser->setMoney(order_->money());
  chooser->setCouponsBlock([weak = weakSelf<QZNewPayVC>()](const std::shared_ptr<QZCouponsModel>& coupon) {
    if (auto self = weak.lock()) self->chooseCoupon(coupon);
  });
  chooser->setModalPresentationStyle(ui::ModalPresentationStyle::Custom);
  chooser->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
  presentViewController(chooser, true);
}

void QZNewPayVC::chooseCoupon(const std::shared_ptr<QZCouponsModel>& coupon) {
  if (!coupon) return;
  const auto difference = calculateMoney(order_->money(), coupon->coupon_money(), "-").value_or("NaN");
  const auto real = calculateMoney(difference, discountFactor(), "*").value_or("NaN");
  // A coupon whose amounts are no numbers would send "NaN" as the amount to pay.
  if (foundation::Decimal::parse(difference).isNaN() || foundation::Decimal::parse(real).isNaN()) {
    foundation::log("优惠券金额无法计算，未使用：{} {}", coupon->cid(), coupon->coupon_money());
    return;
  }
  order_->setCid(coupon->cid());
  if (auto button = couponsBtn()) {
    button->setTitle("满" + coupon->pay_money() + "减" + coupon->coupon_money(), ui::ControlStateNormal);
  }
  order_->setCouponMoney(foundation::Decimal::parse(difference).isNegative() ? "0" : difference);
  order_->setRealMoney(foundation::Decimal::parse(real).isNegative() ? "0" : real);
  showRealMoney();
}

// --- paying

void QZNewPayVC::showToast(const std::string& message) { BVOMessage::showMessage(message, view()); }

void QZNewPayVC::setPayEnabled(bool enabled) {
  if (auto button = payBtn()) button->setEnabled(enabled);
}

void QZNewPayVC::doPay() {
  switch (payStyle_) {
    case kWxWeb: goToPayWithType("wx", "微信支付"); break;
    case kAlipayWeb: goToPayWithType("zfb", "支付宝支付"); break;
    case kCoins: goToPtbPay(); break;
    case kVouchers: goToDjqPay(); break;
    case kAlipayApp: goToAlipayAppPay(); break;
    case kOfficialWx: goToGFWxPay(); break;
    default: break;
  }
}

void QZNewPayVC::webPayRefused(const std::optional<std::string>& message) {
  setPayEnabled(true);
  if (message && *message == QZPayAPI::kNoPaymentNeeded) {
    payWithFree();
    return;
  }
  if (message) showToast(*message);
  order_->reportFailure(kNoServer, kWebPayFailedCode);
}

// The callbacks of a pay request keep the order (so what the server did is reported even
// when the player has left) and the pay centre only weakly.
void QZNewPayVC::goToPayWithType(const std::string& payType, const std::string& title) {
  setPayEnabled(false);
  const std::string orderNumber = URLEncode::getOrderNumber();
  auto order = order_;
  auto weak = weakSelf<QZNewPayVC>();
  QZPayAPI::doH5PayWithMoney(
      order->money(), order->realMoney(), order->cid(), orderNumber, foundation::format("%.2f", static_cast<double>(discount_)),
      payType, order->roleId(), order->serverId(), order->productName(), order->productDesc(), order->cpExtend(),
      [weak, title](const std::shared_ptr<NotifyServer>& notify) {
        if (auto self = weak.lock()) self->openWebPage(notify->url(), false, title);
      },
      [weak, order](const Text& message) {
        if (auto self = weak.lock()) return self->webPayRefused(message);
        if (message && *message == QZPayAPI::kNoPaymentNeeded) order->reportSuccess("支付成功");
        else order->reportFailure(kNoServer, kWebPayFailedCode);
      });
}

void QZNewPayVC::goToAlipayAppPay() {
  setPayEnabled(false);
  const std::string orderNumber = URLEncode::getOrderNumber();
  auto order = order_;
  auto weak = weakSelf<QZNewPayVC>();
  QZPayAPI::doAlipayAppPayWithMoney(
      order->money(), order->realMoney(), order->cid(), orderNumber, foundation::format("%.2f", static_cast<double>(discount_)),
      order->roleId(), order->serverId(), order->productName(), order->productDesc(), order->cpExtend(),
      isAlipayTwo_ ? QZApiConstants::kAlipayAppPayOther : QZApiConstants::kAlipayAppPay,
      [weak, order](const std::shared_ptr<AlipayInfo>& info) {
        auto plug = QZPayPlug::sharedInstance();
        plug->setAlipayInfo(info);
        plug->setPayWay(QZPayPlug::kAlipayApp);
        plug->doPay([weak, order](unsigned long, const std::string& message, const std::optional<QZPayPlug::Error>& error) {
          if (auto self = weak.lock()) return self->walletAnswered(message, error);
          if (error) order->reportFailure(message, kNoticeFailedCode);
          else order->reportSuccess(message);
        });
      },
      [weak, order](const Text& message) {
        if (auto self = weak.lock()) return self->webPayRefused(message);
        if (message && *message == QZPayAPI::kNoPaymentNeeded) order->reportSuccess("支付成功");
        else order->reportFailure(kNoServer, kWebPayFailedCode);
      });
}

void QZNewPayVC::walletAnswered(const std::string& message, const std::optional<QZPayPlug::Error>& error) {
  auto notice = noticeView();
  if (auto label = notice->statusL()) label->setText(message);
  notice->setPayError(error);
  notice->setPayStatus(message);
  showNotice();
}

void QZNewPayVC::goToGFWxPay() {
  setPayEnabled(false);
  const std::string orderNumber = URLEncode::getOrderNumber();
  auto order = order_;
  auto weak = weakSelf<QZNewPayVC>();
  QZPayAPI::doWxPayWithMoney(
      order->money(), order->realMoney(), order->cid(), orderNumber, foundation::format("%.2f", static_cast<double>(discount_)),
      order->roleId(), order->serverId(), order->productName(), order->productDesc(), order->cpExtend(),
      isWxpayTwo_ ? QZApiConstants::kWxWebPayOther : QZApiConstants::kWxWebPay,
      [weak](const std::shared_ptr<NotifyServer>& notify) {
        if (auto self = weak.lock()) self->openWebPage(notify->url(), true, "微信支付");
      },
      [weak, order](const Text& message) {
        if (auto self = weak.lock()) return self->webPayRefused(message);
        if (message && *message == QZPayAPI::kNoPaymentNeeded) order->reportSuccess("支付成功");
        else order->reportFailure(kNoServer, kWebPayFailedCode);
      });
}

void QZNewPayVC::goToPtbPay() {
  setPayEnabled(false);
  const std::string orderNumber = URLEncode::getOrderNumber();
  auto order = order_;
  auto weak = weakSelf<QZNewPayVC>();
  QZPayAPI::doPtbPayWithMoney(
      foundation::format("%d", coinCount(order->money())),
      foundation::format("%d", coinCount(order->realMoney().value_or(""))), order->cid(), orderNumber,
      foundation::format("%.2f", static_cast<double>(discount_)), order->roleId(), order->serverId(),
      order->productName(), order->productDesc(), order->cpExtend(),
      [weak, order](const std::shared_ptr<PtbPay>& paid) {
        order->reportSuccess(paid->mesage());
        if (auto self = weak.lock()) self->popAction();
      },
      [weak, order](const Text& message, const Text& code) {
        if (auto self = weak.lock()) {
          if (message) self->showToast(*message);
          self->setPayEnabled(true);
        }
        order->reportFailure(message, code.value_or(""));
      });
}

void QZNewPayVC::goToDjqPay() {
  setPayEnabled(false);
  auto order = order_;
  auto weak = weakSelf<QZNewPayVC>();
  QZPayAPI::doDjqPayWithMoney(
      order->money(), order->couponMoney(), order->cid(), order->roleId(), order->serverId(), order->productName(),
      order->productDesc(), order->cpExtend(),
      [weak, order](const std::shared_ptr<DiscountPayWay>& paid) {
        order->reportSuccess(paid->mesage());
        if (auto self = weak.lock()) self->popAction();
      },
      [weak, order](const Text& message, const Text& code) {
        if (auto self = weak.lock()) {
          self->setPayEnabled(true);
          if (message) self->showToast(*message);
        }
        order->reportFailure(message, code.value_or(""));
      });
}

// --- the web payment page and the result notice

void QZNewPayVC::openWebPage(const std::string& url, bool official, const std::string& title) {
  auto page = std::make_shared<QZWebPayVC>();
  page->setUrl(url);
  page->setIsGFWXH5(official);
  page->navigationItem()->setTitle(title);
  page->setWebViewCallBack([weak = weakSelf<QZNewPayVC>()](const std::shared_ptr<QZWebPayVC>& returned) {
    if (auto self = weak.lock()) self->webPageReturned(returned);
  });
  if (auto nav = navigationController()) nav->pushViewController(page, true);
}

void QZNewPayVC::webPageReturned(const std::shared_ptr<QZWebPayVC>& page) {
  auto nav = navigationController();
  // A page that has already left (a second return while it goes) brings nothing more.
  if (!nav || std::find(nav->viewControllers().begin(), nav->viewControllers().end(), page) ==
                  nav->viewControllers().end()) {
    return;
  }
  setPayEnabled(true);
  nav->popViewController(true);
  auto notice = noticeView();
  notice->setPayError(QZPayPlug::Error{"支付失败", 1, Value()});
  notice->setPayStatus("支付失败");
  if (auto label = notice->statusL()) label->setText("支付中...");
  showNotice();
  loadTimer();
}

void QZNewPayVC::payWithFree() {
  auto notice = noticeView();
  notice->setPayError(std::nullopt);
  notice->setPayStatus("支付成功");
  if (auto label = notice->statusL()) label->setText("支付成功");
  showNotice();
}

void QZNewPayVC::showNotice() {
  auto cover = coverView();
  cover->addSubview(noticeView());
  if (auto window = BVOWindowManager::topWindow()) window->addSubview(cover);
}

const std::shared_ptr<ui::View>& QZNewPayVC::coverView() {
  if (coverView_) return coverView_;
  // The whole of the window the pay centre shows in: the notice covers the game, the pay
  // centre and its bar.
  auto window = view()->window();
  coverView_ = std::make_shared<ui::View>(window ? window->bounds() : view()->frame());
  coverView_->setBackgroundColor(ui::Color::black(kNoticeDim));
  return coverView_;
}

const std::shared_ptr<QZPayNoticeView>& QZNewPayVC::noticeView() {
  if (noticeView_) return noticeView_;
  noticeView_ = Extension::ViewFromXib<QZPayNoticeView>("QZPayNoticeView");
  if (!noticeView_) noticeView_ = std::make_shared<QZPayNoticeView>();
  noticeView_->setCenter(coverView()->bounds().center());
  auto weak = weakSelf<QZNewPayVC>();
  noticeView_->setGoToGameBlock([weak](const std::optional<QZPayPlug::Error>& error, const std::string& status) {
    if (auto self = weak.lock()) self->noticeClosed(error, status, false);
  });
  noticeView_->setGoToApplyBlock([weak](const std::optional<QZPayPlug::Error>& error, const std::string& status) {
    if (auto self = weak.lock()) self->noticeClosed(error, status, true);
  });
  return noticeView_;
}

void QZNewPayVC::noticeClosed(const std::optional<QZPayPlug::Error>& error, const std::string& status, bool apply) {
  auto self = shared_from_this();
  auto order = order_;
  coverView()->removeFromSuperview();
  popAction();
  if (error) order->reportFailure(status, kNoticeFailedCode);
  else order->reportSuccess(status);
  if (!apply) return;
  auto& app = ui::Application::shared();
  const std::string box = std::string(QZApiConstants::kBoxScheme) + QZApiConstants::kBoxFanli;
  if (app.canOpenURL(box)) app.openURL(box);
  else app.openURL(QZApiConstants::boxDownloadURL() + "?ag=" + ShareVale::sharedInstance()->chanelid());
}

// --- the result poll

void QZNewPayVC::loadTimer() {
  pause();
  pollCount_ = kPollCount;
  timer_ = foundation::TimerSource::make(foundation::DispatchQueue::main(), [weak = weakSelf<QZNewPayVC>()] {
    if (auto self = weak.lock()) self->tick();
  });
  timer_->start(0, kPollInterval);
}

void QZNewPayVC::resume() { loadTimer(); }

void QZNewPayVC::pause() {
  if (!timer_) return;
  timer_->cancel();
  timer_.reset();
}

void QZNewPayVC::tick() {
  if (pollCount_ < 0) {
    pause();
    return;
  }
  if (!manager_) manager_ = NetWorkManager::sharedInstance();
  auto weak = weakSelf<QZNewPayVC>();
  manager_->POST(
      QZApiConstants::baseURL() + QZApiConstants::kPayResult, Value{{"z", ShareVale::sharedInstance()->userName()}},
      [weak](const std::optional<Value>& reply) {
        if (auto self = weak.lock()) self->pollAnswered(reply);
      },
      [](const std::error_code& error) { foundation::log("error = {}", error.message()); });
  --pollCount_;
}

void QZNewPayVC::pollAnswered(const std::optional<Value>& reply) {
  if (!reply) return;
  const Value& status = foundation::member(*reply, "z");
  if (!status.is_string() || status.get<std::string>() != "1") return;
  auto notice = noticeView();
  notice->setPayError(std::nullopt);
  notice->setPayStatus("支付成功");
  if (auto label = notice->statusL()) label->setText("支付成功");
  pause();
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
