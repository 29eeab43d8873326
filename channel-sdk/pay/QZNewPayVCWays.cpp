// The pay centre's pay ways: the list the server offers, the rows it shows and the way selected.
#include "channel-sdk/api/HTTP.h"
#include "channel-sdk/api/NetWorkManager.h"
#include "channel-sdk/api/ReplyFields.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/pay/QZNewPayVC.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/ValueText.h"

namespace {

using foundation::Value;

// Dimming level for the loading overlay shown while the pay-way list is fetched.
constexpr double kLoadingDim = 0.1;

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

}  // namespace

// --- the list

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
  // This runs before the null test: an object whose "djq" is present but null only hides the
  // overlay, leaving rows and selection untouched.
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
  // The status must be the text "1"; otherwise the server's "msg", if any, is shown and nothing is
  // selected.
  if (!code.is_string() || code.get<std::string>() != "1") {
    if (auto message = foundation::optionalMemberText(*reply, "msg")) showToast(*message);
    hideHud();
    return;
  }
  const Value& data = foundation::member(*reply, "data");
  // A reply whose data is no list falls back to Alipay web, as a missing reply does.
  if (!data.is_array()) {
    showToast("数据格式错误");
    setPayStyle(kAlipayWeb);
    hideHud();
    return;
  }
  // The first listed way becomes the default. An empty list or an unknown code gives kNone; for
  // example data [{"z":31}, …] selects kAlipayApp.
  firstSelected_ = data.empty() ? kNone : styleOfCode(foundation::integerValue(foundation::member(data[0], "z")));

  auto vale = ShareVale::sharedInstance();
  const std::string ttb = foundation::describe(foundation::member(*reply, "ttb"));
  // The coin balance text is written to the shared settings only when it differs from the one held
  // there.
  if (vale->ptbValue() != ttb) vale->setPtbValue(ttb);
  if (auto label = remainPtbL()) label->setText("（余额:" + ttb + "平台币）");
  if (auto label = remainDjqL()) {
    // The voucher balance is shown with two decimals; for example 12.5 is shown as "12.50".
    label->setText(foundation::format("（余额:%.2f元）", static_cast<double>(foundation::floatValue(foundation::member(*reply, "djq")))));
  }
  discount_ = foundation::floatValue(foundation::member(*reply, "discount"));
  // A discount read as 0 is taken as 1, so the price labels are not scaled to zero.
  if (discount_ == 0.0f) discount_ = 1.0f;

  // Indexed by pay style, so every style value used below must be less than 7.
  bool offered[7] = {};
  for (const auto& entry : data) {
    const std::string way = foundation::describe(foundation::member(entry, "z"));
    if (way == "2") offered[kAlipayWeb] = true;
    else if (way == "1") offered[kCoins] = true;
    else if (way == "3") offered[kWxWeb] = true;
    else if (way == "4") offered[kVouchers] = true;
    else if (way == "5" || way == "31") {
      offered[kAlipayApp] = true;
      // When the list holds more than one Alipay app entry, the last of them decides this flag;
      // the same holds for the WeChat flag below.
      isAlipayTwo_ = way == "31";
    } else if (way == "6" || way == "32") {
      offered[kOfficialWx] = true;
      isWxpayTwo_ = way == "32";
    }
  }
  for (unsigned long style : {kAlipayWeb, kCoins, kWxWeb, kVouchers, kAlipayApp, kOfficialWx}) {
    if (offered[style]) continue;
    // A way not offered collapses its row by zeroing its height. Nothing here restores a height,
    // so rows hidden once stay hidden if the list is read again.
    if (auto height = viewH(style)) height->setConstant(0);
  }
  // The UI is built after the rows are sized and the balances set, and only then is the default
  // way selected.
  initUI();
  setPayStyle(firstSelected_);
  hideHud();
}

// --- the rows

std::shared_ptr<ui::Button> QZNewPayVC::iconBtn(unsigned long payStyle) const {
  // Buttons are held weakly, so a row whose button is gone yields null.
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

// Unlike the buttons, the height constraints are returned as held, with no lock.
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

// --- the selection

void QZNewPayVC::setPayStyle(unsigned long payStyle) {
  payStyle_ = payStyle;
  // Only values from kWxWeb through kOfficialWx refresh the rows; any other value is just stored
  // in payStyle_.
  if (payStyle >= kWxWeb && payStyle <= kOfficialWx) setPayViewWithPayStyle(payStyle, iconBtn(payStyle));
}

void QZNewPayVC::setPayViewWithPayStyle(unsigned long payStyle, const std::shared_ptr<ui::Button>& currentBtn) {
  // Choosing the button that is already selected returns early, so the price and discount labels
  // are not recomputed.
  if (currentBtn && currentBtn == selectedIconBtn()) return;
  if (auto real = realMoneyL()) real->setText(realMoneyText(payStyle));
  // Vouchers pay the amount after the coupon, without the discount.
  if (auto off = discountL()) off->setText(payStyle == kVouchers ? std::string() : discountText());
  if (currentBtn) currentBtn->setSelected(true);
  // The old button is cleared only after the new one is set, and only if it differs. A null
  // current button still deselects the old one.
  if (auto previous = selectedIconBtn(); previous && previous != currentBtn) previous->setSelected(false);
  selectedIconBtn_ = currentBtn;
}

// Each row action only selects its style and logs the choice; no payment is sent from these
// actions.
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
