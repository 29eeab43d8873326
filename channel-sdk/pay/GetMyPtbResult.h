#pragma once
// The reply of the platform-coin balance query.
#include <memory>
#include <string>
#include <utility>

#include "channel-sdk/api/QZBaseResponse.h"
#include "foundation/Value.h"

class GetMyPtbResult : public QZBaseResponse {
 public:
  const std::string& ptb() const { return ptb_; }
  void setPtb(std::string ptb) { ptb_ = std::move(ptb); }

  // "z" status, "b" coin balance, "c" message.
  static std::shared_ptr<GetMyPtbResult> responseWithDic(const foundation::Value& dic);

 private:
  std::string ptb_;
};
