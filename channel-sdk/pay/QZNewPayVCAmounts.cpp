// The pay centre's amounts: the arithmetic, the amount and discount labels and the coupon choice.
#include <cmath>

#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/pay/QZCouponsModel.h"
#include "channel-sdk/pay/QZCouponsVC.h"
#include "channel-sdk/pay/QZNewPayVC.h"
#include "foundation/Decimal.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/ValueText.h"
#include "ui/InterfaceFile.h"

namespace {

std::string yuan(const std::string& amount) { return amount + "元"; }

}  // namespace

// --- arithmetic

std::optional<std::string> QZNewPayVC::calculateMoney(const std::string& money, const std::string& money1,
                                                      const std::string& way) const {
  const foundation::Decimal first = foundation::Decimal::parse(money);
  const foundation::Decimal second = foundation::Decimal::parse(money1);
  // Both results are floored to two places, never rounded: "9.99" times "0.850000" is 8.4915 and
  // gives "8.49". A way other than "-" or "*" gives no value.
  if (way == "-") return (first - second).floor(2).text();
  if (way == "*") return (first * second).floor(2).text();
  return std::nullopt;
}

// The amount is multiplied by ten in single precision and rounded up. For example, "8.49" becomes
// 84.9 and then 85.
int QZNewPayVC::coinCount(const std::string& amount) {
  return static_cast<int>(std::ceil(foundation::floatValue(amount) * 10.0f));
}

// %f writes six places, so a discount of 0.9 becomes "0.900000", and calculateMoney parses that as
// the multiplier.
std::string QZNewPayVC::discountFactor() const { return foundation::format("%f", static_cast<double>(discount_)); }

// --- labels

std::string QZNewPayVC::discountText() const {
  // The factor is shown times ten, to one place: 0.85 shows "（8.5折）", and no discount (1.0) shows
  // "（10.0折）".
  return foundation::format("（%.1f折）", static_cast<double>(discount_ * 10.0f));
}

// Coins show the coin count of the amount to pay. Vouchers show the coupon-reduced amount, which
// has no discount applied. Every other way shows the amount to pay.
std::string QZNewPayVC::realMoneyText(unsigned long payStyle) const {
  if (payStyle == kCoins) return foundation::format("%d平台币", coinCount(order_->realMoney().value_or("")));
  if (payStyle == kVouchers) return yuan(order_->couponMoney().value_or(""));
  return yuan(order_->realMoney().value_or(""));
}

void QZNewPayVC::initUI() {
  if (auto label = productNameL()) label->setText(order_->productName());
  if (auto label = moneyL()) label->setText(yuan(order_->money()));
  // viewDidLoad sets the discount to 1 just before this, so the amount to pay starts as the full
  // amount floored to cents: "9.999" gives "9.99".
  order_->setRealMoney(calculateMoney(order_->money(), discountFactor(), "*"));
  if (auto label = realMoneyL()) label->setText(yuan(order_->realMoney().value_or("")));
  showDiscount();
  // Because it is set last, the struck-through text replaces the plain text written above.
  if (auto label = moneyL()) label->setAttributedText(yuan(order_->money()), {.strikethroughStyle = 1});
}

void QZNewPayVC::showDiscount() {
  if (auto label = discountL()) label->setText(discountText());
}

void QZNewPayVC::showRealMoney() {
  if (auto label = realMoneyL()) label->setText(realMoneyText(payStyle_));
}

// --- the coupon

void QZNewPayVC::goToCoupons() {
  auto storyboard = ui::InterfaceFile::named(kStoryboard, URLEncode::getBundlePath());
  auto chooser = storyboard ? std::dynamic_pointer_cast<QZCouponsVC>(storyboard->instantiateViewController("QZCouponsVC"))
                            : nullptr;
  // The chooser comes from the pay centre's own storyboard. A missing file or scene leaves the tap
  // with no effect.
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
  // For example, amount "100", coupon "10" and discount 0.9 give a difference of 90, then 90 times
  // "0.900000", which is 81.
  const auto difference = calculateMoney(order_->money(), coupon->coupon_money(), "-").value_or("NaN");
  const auto real = calculateMoney(difference, discountFactor(), "*").value_or("NaN");
  // A coupon whose amounts are no numbers would send "NaN" as the amount to pay.
  if (foundation::Decimal::parse(difference).isNaN() || foundation::Decimal::parse(real).isNaN()) {
    foundation::log("优惠券金额无法计算，未使用：{} {}", coupon->cid(), coupon->coupon_money());
    return;
  }
  // The coupon id is stored only after both amounts parse as numbers, so a rejected coupon keeps
  // the earlier choice.
  order_->setCid(coupon->cid());
  if (auto button = couponsBtn()) {
    button->setTitle("满" + coupon->pay_money() + "减" + coupon->coupon_money(), ui::ControlStateNormal);
  }
  // A coupon larger than the amount (12 off 10 gives -2) is set to "0" in both. The voucher amount
  // stays undiscounted.
  order_->setCouponMoney(foundation::Decimal::parse(difference).isNegative() ? "0" : difference);
  order_->setRealMoney(foundation::Decimal::parse(real).isNegative() ? "0" : real);
  showRealMoney();
}
