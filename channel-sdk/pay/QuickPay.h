#pragma once
// The reply of a quick payment.
#include <memory>
#include <string>
#include <utility>

#include "channel-sdk/api/QZBaseResponse.h"
#include "foundation/Value.h"

class QuickPay : public QZBaseResponse {
 public:
  const std::string& url() const { return url_; }
  void setUrl(std::string url) { url_ = std::move(url); }
  const std::string& orderID() const { return orderID_; }
  void setOrderID(std::string orderID) { orderID_ = std::move(orderID); }

  // "z" status, "b" page, "c" message, "d" order id.
  static std::shared_ptr<QuickPay> responseWithDic(const foundation::Value& dic);

 private:
  std::string url_;
  std::string orderID_;
};
