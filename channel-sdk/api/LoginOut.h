#pragma once
// The reply of a logout.
#include <memory>
#include <string>

#include "channel-sdk/api/QZBaseResponse.h"
#include "foundation/Value.h"

class LoginOut : public QZBaseResponse {
 public:
  // "z" status, "b" message.
  static std::shared_ptr<LoginOut> responseWithDic(const foundation::Value& dic);
};
