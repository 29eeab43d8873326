#pragma once
// The pay centre: the channel SDK's payment screen for one order of the game. It asks the
// channel server which pay ways the game offers and shows only those rows, the product, the
// full amount struck through, the amount to pay after the discount, the coin and voucher
// balances; the player picks a way and a coupon and pays. Coins and vouchers settle with one
// request; the web page ways show the server's payment page and, once the player is back,
// poll for the result; the Alipay app way hands over to the wallet. Web page and wallet
// payments end in a result notice over the game; closing it closes the pay centre and reports.
//
// Amounts are worked out in exact decimal arithmetic, floored to cents. Each pay centre keeps
// the order it was opened with (QZPayOrder) and reports through it, and a second opening while
// one shows is answered with a failure at once. Shown in a QZBaseNav; main thread only.
//
// One class, a source file per concern: QZNewPayVC.cpp opens, sets up and closes the screen;
// QZNewPayVCWays.cpp the pay-way list and its rows; QZNewPayVCAmounts.cpp the amounts and the
// coupon; QZNewPayVCPayments.cpp the payment of each way; QZNewPayVCNotice.cpp the result
// notice and the report; QZNewPayVCPoll.cpp the result poll.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "channel-sdk/pay/QZPayNoticeView.h"
#include "channel-sdk/pay/QZPayOrder.h"
#include "channel-sdk/pay/QZPayPlug.h"
#include "channel-sdk/ui-kit/BusyCover.h"
#include "channel-sdk/ui-kit/QZBaseVC.h"
#include "foundation/TimerSource.h"
#include "foundation/Value.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/ScrollView.h"

class NetWorkManager;
class QZCouponsModel;
class QZWebPayVC;

class QZNewPayVC : public QZBaseVC {
 public:
  // The pay ways (payStyle), one row each.
  enum PayStyle : unsigned long {
    kNone = 0,
    kWxWeb = 1,      // WeChat web page
    kAlipayWeb = 2,  // Alipay web page
    kCoins = 3,      // platform coins
    kVouchers = 4,   // vouchers
    kAlipayApp = 5,  // the wallet app
    kOfficialWx = 6  // official WeChat web page
  };
  // The result poll asks at most this many times more after its first request.
  static constexpr std::int64_t kPollCount = 30;
  static constexpr double kPollInterval = 2;
  // What a second opening while a pay centre shows is answered with.
  static constexpr const char* kBusyMessage = "已有订单正在支付";
  static constexpr const char* kBusyCode = "3";

  QZNewPayVC();
  ~QZNewPayVC() override;

  // Opens the pay centre for one order over the top window's screen. An amount that is no
  // number shows a toast and opens nothing.
  static void loadToPayVCWithroleid(const std::string& roleid, const std::string& ServiceID,
                                    const std::string& aliPayMoney, const std::string& cpExtend,
                                    const std::string& productName, const std::string& productDesc,
                                    QZPayOrder::Success success, QZPayOrder::Failed faild);

  void viewDidLoad() override;
  // Asks the server for the pay ways, under a busy cover that keeps the coupon button out of
  // reach until the answer (which recomputes the amounts) is in.
  void loadData();
  // The order labels and the amount to pay after the discount.
  void initUI();
  void goToCoupons();
  // Two amount texts in exact decimal arithmetic, way "-" or "*", floored to cents, as plain
  // text ("9", "7.2", "8.49"; "NaN" when a text holds no number); another way gives nothing.
  std::optional<std::string> calculateMoney(const std::string& money, const std::string& money1,
                                            const std::string& way) const;
  unsigned long payStyle() const { return payStyle_; }
  // Stores the way; ways 1 to 6 select their row.
  void setPayStyle(unsigned long payStyle);
  void setPayViewWithPayStyle(unsigned long payStyle, const std::shared_ptr<ui::Button>& currentBtn);
  void doAlipay();
  void doWXPay();
  void doPtbPay();
  void doGFAlipay();
  void doGFWxPay();
  void doDjqPay();
  bool shouldAutorotate() const override { return false; }

  // --- payments
  // The pay button: runs the selected way; no way selected does nothing.
  void doPay();
  void goToPayWithType(const std::string& payType, const std::string& title);
  void goToAlipayAppPay();
  void goToGFWxPay();
  void goToPtbPay();
  void goToDjqPay();
  // Closes the pay centre (the back button too); reports nothing by itself.
  void popAction() override;
  // The notice of an order that needs no payment.
  void payWithFree();
  // (Re)starts the result poll: at once, then every 2 seconds, at most 31 requests.
  void loadTimer();
  void resume();
  void pause();
  const std::shared_ptr<ui::View>& coverView();
  const std::shared_ptr<QZPayNoticeView>& noticeView();

  // --- fields
  const std::shared_ptr<QZPayOrder>& order() const { return order_; }
  float discount() const { return discount_; }
  void setDiscount(float discount) { discount_ = discount; }
  unsigned long firstSelected() const { return firstSelected_; }
  bool isAlipayTwo() const { return isAlipayTwo_; }
  bool isWxpayTwo() const { return isWxpayTwo_; }
  const BusyCover& hud() const { return hud_; }
  const std::shared_ptr<foundation::TimerSource>& timer() const { return timer_; }
  std::shared_ptr<ui::Label> productNameL() const { return productNameL_.lock(); }
  std::shared_ptr<ui::Label> moneyL() const { return moneyL_.lock(); }
  std::shared_ptr<ui::Label> realMoneyL() const { return realMoneyL_.lock(); }
  std::shared_ptr<ui::Label> discountL() const { return discountL_.lock(); }
  std::shared_ptr<ui::Label> remainPtbL() const { return remainPtbL_.lock(); }
  std::shared_ptr<ui::Label> remainDjqL() const { return remainDjqL_.lock(); }
  std::shared_ptr<ui::Button> payBtn() const { return payBtn_.lock(); }
  std::shared_ptr<ui::Button> couponsBtn() const { return couponsBtn_.lock(); }
  std::shared_ptr<ui::Button> selectedIconBtn() const { return selectedIconBtn_.lock(); }
  std::shared_ptr<ui::ScrollView> scrollView() const { return scrollView_.lock(); }
  // The mark button and the height constraint of a way's row.
  std::shared_ptr<ui::Button> iconBtn(unsigned long payStyle) const;
  std::shared_ptr<ui::LayoutConstraint> viewH(unsigned long payStyle) const;
  const std::shared_ptr<ui::LayoutConstraint>& infoLeft() const { return infoLeft_; }
  const std::shared_ptr<ui::LayoutConstraint>& typeLeft() const { return typeLeft_; }

  // The coin count of an amount: 10 per yuan in single precision, rounded up (8.49 -> 85).
  static int coinCount(const std::string& amount);

 private:
  // What the game is told when a pay request or the opening fails, and of a failed notice.
  static constexpr const char* kNoServer = "无法通知服务器";
  static constexpr const char* kWebPayFailedCode = "3";
  static constexpr const char* kNoticeFailedCode = "1";
  static constexpr const char* kPaid = "支付成功";
  // The storyboard of the pay centre and of its coupon chooser.
  static constexpr const char* kStoryboard = "QZNewPayVC";

  // The screen (QZNewPayVC.cpp).
  void bindOutlets();
  void hideHud() { hud_.hide(); }
  void showToast(const std::string& message);
  void setPayEnabled(bool enabled);
  // The pay ways (QZNewPayVCWays.cpp).
  void answerPayWays(const std::optional<foundation::Value>& reply);
  // The amounts (QZNewPayVCAmounts.cpp).
  void chooseCoupon(const std::shared_ptr<QZCouponsModel>& coupon);
  void showRealMoney();
  void showDiscount();
  // What the amount label shows for a pay way: coins, the voucher amount or the amount to pay.
  std::string realMoneyText(unsigned long payStyle) const;
  std::string discountText() const;
  std::string discountFactor() const;
  // The payments (QZNewPayVCPayments.cpp).
  // What a web page or wallet pay request's failure does: told to the pay centre while it
  // lives, else reported straight to the order.
  std::function<void(const std::optional<std::string>&)> webPayRefusal();
  // The server could not be told of a web page or wallet payment (or answered "11").
  void webPayRefused(const std::optional<std::string>& message);
  void openWebPage(const std::string& url, bool official, const std::string& title);
  void webPageReturned(const std::shared_ptr<QZWebPayVC>& page);
  void walletAnswered(const std::string& message, const std::optional<QZPayPlug::Error>& error);
  // The notice (QZNewPayVCNotice.cpp): what it reports when closed, and what the player reads.
  void setNoticeResult(const std::optional<QZPayPlug::Error>& error, const std::string& status,
                       const std::string& shown);
  void showNotice();
  void noticeClosed(const std::optional<QZPayPlug::Error>& error, const std::string& status, bool apply);
  // The poll (QZNewPayVCPoll.cpp).
  void tick();
  void pollAnswered(const std::optional<foundation::Value>& reply);

  std::shared_ptr<QZPayOrder> order_;
  std::weak_ptr<ui::Label> productNameL_, moneyL_, realMoneyL_, discountL_, remainPtbL_, remainDjqL_;
  std::weak_ptr<ui::Button> alipayIconBtn_, wxIconBtn_, ptbIconBtn_, djqIconBtn_, GFAlipayIconBtn_, GFWxIconBtn_;
  std::shared_ptr<ui::LayoutConstraint> alipayViewH_, wxViewH_, ptbViewH_, djqViewH_, GFAlipayViewH_, GFWxViewH_;
  std::weak_ptr<ui::Button> selectedIconBtn_;
  std::weak_ptr<ui::Button> payBtn_, couponsBtn_;
  std::weak_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::LayoutConstraint> infoLeft_, typeLeft_;
  BusyCover hud_;
  unsigned long payStyle_ = kNone;
  unsigned long firstSelected_ = kNone;
  float discount_ = 1.0f;
  bool isAlipayTwo_ = false;
  bool isWxpayTwo_ = false;
  std::shared_ptr<QZPayNoticeView> noticeView_;
  std::shared_ptr<ui::View> coverView_;
  std::shared_ptr<foundation::TimerSource> timer_;
  std::shared_ptr<NetWorkManager> manager_;
  std::int64_t pollCount_ = kPollCount;
};
