// The pay centre's payments: the pay button, the request of each way and what its answer brings.
#include <algorithm>

#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/pay/QZNewPayVC.h"
#include "channel-sdk/pay/QZPayAPI.h"
#include "channel-sdk/pay/QZWebPayVC.h"
#include "foundation/Format.h"
#include "foundation/Value.h"
#include "ui/NavigationController.h"

namespace {

using Text = std::optional<std::string>;

// The discount as the pay requests send it.
std::string discountField(float discount) { return foundation::format("%.2f", static_cast<double>(discount)); }

}  // namespace

// Ways 1 and 2 share one web page request and differ only by pay type. Way 6, the official WeChat
// page, has its own request. kNone, the way before any row is chosen, falls to default, so the tap
// does nothing.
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

// --- web page and wallet ways: the server is told first, and the page or the wallet follows

// The callbacks of a pay request keep the order (so what the server did is reported even
// when the player has left) and the pay centre only weakly.
std::function<void(const Text&)> QZNewPayVC::webPayRefusal() {
  // The order is held strongly so the game still hears the result after the pay centre has gone. A
  // live pay centre handles the refusal itself instead.
  return [weak = weakSelf<QZNewPayVC>(), order = order_](const Text& message) {
    if (auto self = weak.lock()) return self->webPayRefused(message);
    // With no pay centre left to show the free notice, an order that needs no payment is reported
    // as paid at once.
    if (message && *message == QZPayAPI::kNoPaymentNeeded) order->reportSuccess(kPaid);
    else order->reportFailure(kNoServer, kWebPayFailedCode);
  };
}

void QZNewPayVC::webPayRefused(const std::optional<std::string>& message) {
  // The pay button was disabled when the request went out, and every refusal gives it back.
  setPayEnabled(true);
  if (message && *message == QZPayAPI::kNoPaymentNeeded) {
    // This notice reports success only when the player closes it.
    payWithFree();
    return;
  }
  // Any other refusal shows the server's message, if there is one, and reports a failure while the
  // pay centre stays open.
  if (message) showToast(*message);
  order_->reportFailure(kNoServer, kWebPayFailedCode);
}

void QZNewPayVC::goToPayWithType(const std::string& payType, const std::string& title) {
  // The button stays disabled until the answer. A refusal re-enables it, and an opened page
  // re-enables it on return.
  setPayEnabled(false);
  // Each request makes a fresh order number, so a second tap after a refusal sends a new number.
  const std::string orderNumber = URLEncode::getOrderNumber();
  auto order = order_;
  auto weak = weakSelf<QZNewPayVC>();
  QZPayAPI::doH5PayWithMoney(
      order->money(), order->realMoney(), order->cid(), orderNumber, discountField(discount_), payType,
      order->roleId(), order->serverId(), order->productName(), order->productDesc(), order->cpExtend(),
      [weak, title](const std::shared_ptr<NotifyServer>& notify) {
        if (auto self = weak.lock()) self->openWebPage(notify->url(), false, title);
      },
      webPayRefusal());
}

void QZNewPayVC::goToAlipayAppPay() {
  setPayEnabled(false);
  const std::string orderNumber = URLEncode::getOrderNumber();
  auto order = order_;
  auto weak = weakSelf<QZNewPayVC>();
  // When isAlipayTwo_ is set, the other Alipay app constant is sent as the request kind.
  QZPayAPI::doAlipayAppPayWithMoney(
      order->money(), order->realMoney(), order->cid(), orderNumber, discountField(discount_), order->roleId(),
      order->serverId(), order->productName(), order->productDesc(), order->cpExtend(),
      isAlipayTwo_ ? QZApiConstants::kAlipayAppPayOther : QZApiConstants::kAlipayAppPay,
      [weak, order](const std::shared_ptr<AlipayInfo>& info) {
        // The server's wallet data goes to the shared QZPayPlug with the wallet way. Its answer
        // shows the notice. If the pay centre is gone, the answer is reported straight to the
        // order, with code 1 on an error.
        auto plug = QZPayPlug::sharedInstance();
        plug->setAlipayInfo(info);
        plug->setPayWay(QZPayPlug::kAlipayApp);
        plug->doPay([weak, order](unsigned long, const std::string& message, const std::optional<QZPayPlug::Error>& error) {
          if (auto self = weak.lock()) return self->walletAnswered(message, error);
          if (error) order->reportFailure(message, kNoticeFailedCode);
          else order->reportSuccess(message);
        });
      },
      webPayRefusal());
}

void QZNewPayVC::goToGFWxPay() {
  setPayEnabled(false);
  const std::string orderNumber = URLEncode::getOrderNumber();
  auto order = order_;
  auto weak = weakSelf<QZNewPayVC>();
  // This follows the same flow as the web page ways, but isWxpayTwo_ selects the alternative
  // request and the page opens flagged as official.
  QZPayAPI::doWxPayWithMoney(
      order->money(), order->realMoney(), order->cid(), orderNumber, discountField(discount_), order->roleId(),
      order->serverId(), order->productName(), order->productDesc(), order->cpExtend(),
      isWxpayTwo_ ? QZApiConstants::kWxWebPayOther : QZApiConstants::kWxWebPay,
      [weak](const std::shared_ptr<NotifyServer>& notify) {
        if (auto self = weak.lock()) self->openWebPage(notify->url(), true, "微信支付");
      },
      webPayRefusal());
}

void QZNewPayVC::openWebPage(const std::string& url, bool official, const std::string& title) {
  // The page is pushed onto the pay centre's own navigation stack. Without one, the page is
  // dropped and nothing shows.
  auto page = std::make_shared<QZWebPayVC>();
  page->setUrl(url);
  page->setIsGFWXH5(official);
  page->navigationItem()->setTitle(title);
  page->setWebViewCallBack([weak = weakSelf<QZNewPayVC>()](const std::shared_ptr<QZWebPayVC>& returned) {
    if (auto self = weak.lock()) self->webPageReturned(returned);
  });
  if (auto nav = navigationController()) nav->pushViewController(page, true);
}

// Back from the page, the payment is not yet confirmed: the notice says so while the poll asks
// the server.
void QZNewPayVC::webPageReturned(const std::shared_ptr<QZWebPayVC>& page) {
  auto nav = navigationController();
  // A page that has already left (a second return while it goes) brings nothing more.
  if (!nav || std::find(nav->viewControllers().begin(), nav->viewControllers().end(), page) ==
                  nav->viewControllers().end()) {
    return;
  }
  setPayEnabled(true);
  nav->popViewController(true);
  // The notice starts as a failure that reads 支付中..., so closing it reports 支付失败 with code 1
  // unless its result is set again.
  setNoticeResult(QZPayPlug::Error{"支付失败", 1, foundation::Value()}, "支付失败", "支付中...");
  showNotice();
  // The poll starts at once, then repeats every 2 seconds, for at most 31 requests.
  loadTimer();
}

void QZNewPayVC::walletAnswered(const std::string& message, const std::optional<QZPayPlug::Error>& error) {
  // The wallet's message serves both as the reported status and as the text the player reads.
  setNoticeResult(error, message, message);
  showNotice();
}

// --- coins and vouchers: one request settles the payment

void QZNewPayVC::goToPtbPay() {
  setPayEnabled(false);
  const std::string orderNumber = URLEncode::getOrderNumber();
  auto order = order_;
  auto weak = weakSelf<QZNewPayVC>();
  // Coins are sent as counts, not yuan: an amount of "9.99" becomes 100, and an amount to pay of
  // "8.49" becomes 85.
  QZPayAPI::doPtbPayWithMoney(
      foundation::format("%d", coinCount(order->money())),
      foundation::format("%d", coinCount(order->realMoney().value_or(""))), order->cid(), orderNumber,
      discountField(discount_), order->roleId(), order->serverId(), order->productName(), order->productDesc(),
      order->cpExtend(),
      [weak, order](const std::shared_ptr<PtbPay>& paid) {
        // Success is reported before closing, with the server's message, so the game hears it even
        // when the pay centre is gone.
        order->reportSuccess(paid->mesage());
        if (auto self = weak.lock()) self->popAction();
      },
      [weak, order](const Text& message, const Text& code) {
        if (auto self = weak.lock()) {
          if (message) self->showToast(*message);
          self->setPayEnabled(true);
        }
        // The failure is reported whether or not the pay centre lives, with an empty code when the
        // server gave none.
        order->reportFailure(message, code.value_or(""));
      });
}

void QZNewPayVC::goToDjqPay() {
  setPayEnabled(false);
  auto order = order_;
  auto weak = weakSelf<QZNewPayVC>();
  // Vouchers send the coupon-reduced amount without the discount, and no order number or discount
  // field.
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
