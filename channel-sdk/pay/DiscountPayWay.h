#pragma once
// The reply of a voucher payment.
#include <memory>
#include <string>
#include <utility>

#include "channel-sdk/api/QZBaseResponse.h"
#include "foundation/Value.h"

class DiscountPayWay : public QZBaseResponse {
 public:
  const std::string& orderID() const { return orderID_; }
  void setOrderID(std::string orderID) { orderID_ = std::move(orderID); }

  // "z" status, "c" message, "b" order id.
  static std::shared_ptr<DiscountPayWay> responseWithDic(const foundation::Value& dic);

 private:
  std::string orderID_;
};
