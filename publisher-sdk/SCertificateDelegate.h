#pragma once
// Told that the real-name form certified the player.
#include "foundation/Value.h"

class SCertificateDelegate {
 public:
  virtual ~SCertificateDelegate() = default;
  // The reply's "real_name_status" as the publisher API sent it (null when it sent none).
  virtual void certificateSuccess(const foundation::Value& /*realNameStatus*/) {}
};
