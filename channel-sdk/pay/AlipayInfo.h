#pragma once
// The reply of an Alipay app order; its status stays empty.
#include <memory>
#include <string>
#include <utility>

#include "channel-sdk/api/QZBaseResponse.h"
#include "foundation/Value.h"

class AlipayInfo : public QZBaseResponse {
 public:
  // The server-signed order text handed to the payment service.
  const std::string& signStr() const { return signStr_; }
  void setSignStr(std::string signStr) { signStr_ = std::move(signStr); }

  // "c" signed order text.
  static std::shared_ptr<AlipayInfo> responseWithDic(const foundation::Value& dic);

 private:
  std::string signStr_;
};
