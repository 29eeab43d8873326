#pragma once
// The reply of the voucher balance query.
#include <memory>
#include <string>
#include <utility>

#include "channel-sdk/api/QZBaseResponse.h"
#include "foundation/Value.h"

class GetMyDiscountResult : public QZBaseResponse {
 public:
  const std::string& discountNum() const { return discountNum_; }
  void setDiscountNum(std::string discountNum) { discountNum_ = std::move(discountNum); }

  // "z" status, "b" voucher balance, "c" message.
  static std::shared_ptr<GetMyDiscountResult> responseWithDic(const foundation::Value& dic);

 private:
  std::string discountNum_;
};
