#pragma once
// The reply of a platform-coin payment.
#include <memory>
#include <string>
#include <utility>

#include "channel-sdk/api/QZBaseResponse.h"
#include "foundation/Value.h"

class PtbPay : public QZBaseResponse {
 public:
  const std::string& orderID() const { return orderID_; }
  void setOrderID(std::string orderID) { orderID_ = std::move(orderID); }

  // "z" status, "c" message, "b" order id.
  static std::shared_ptr<PtbPay> responseWithDic(const foundation::Value& dic);

 private:
  std::string orderID_;
};
