#pragma once
// The reply of the real-name upload: the account's minors' rules as they stand after it.
#include <memory>
#include <string>
#include <utility>

#include "channel-sdk/api/QZBaseResponse.h"
#include "foundation/Value.h"

class rzResult : public QZBaseResponse {
 public:
  bool isMustRZ() const { return isMustRZ_; }
  void setIsMustRZ(bool isMustRZ) { isMustRZ_ = isMustRZ; }
  const std::string& rzStatus() const { return rzStatus_; }
  void setRzStatus(std::string rzStatus) { rzStatus_ = std::move(rzStatus); }
  const std::string& lmitTime() const { return lmitTime_; }
  void setLmitTime(std::string lmitTime) { lmitTime_ = std::move(lmitTime); }

  // "z" status, "b" message, "frz" must follow the minors' rules, "nrz" certification status,
  // "lmit" end of today's allowed play time.
  static std::shared_ptr<rzResult> responseWithDic(const foundation::Value& dic);

 private:
  bool isMustRZ_ = false;
  std::string rzStatus_;
  std::string lmitTime_;
};
