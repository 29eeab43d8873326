/*
 * Holds the one current order for the whole process in a function-local static: shared and
 * setShared read and replace it. The reports forward to the order's stored callbacks together with
 * its money.
 */
#include "channel-sdk/pay/QZPayOrder.h"

namespace {

std::shared_ptr<QZPayOrder>& current() {
  static std::shared_ptr<QZPayOrder> order;
  return order;
}

}  // namespace

std::shared_ptr<QZPayOrder> QZPayOrder::shared() { return current(); }

void QZPayOrder::setShared(std::shared_ptr<QZPayOrder> order) { current() = std::move(order); }

// With no success callback set, the report is dropped.
void QZPayOrder::reportSuccess(const std::string& message) const {
  if (success_) success_(message, money_);
}

void QZPayOrder::reportFailure(const std::optional<std::string>& message, const std::string& code) const {
  if (failed_) failed_(message, code, money_);
}

// Clears only the buyer's choice of real money, coupon money and coupon id; money and callbacks
// stay.
void QZPayOrder::clearChoice() {
  realMoney_.reset();
  couponMoney_.reset();
  cid_.reset();
}
