#pragma once
// The share plug-in's error values: fixed codes with their default messages.
#include <memory>
#include <optional>
#include <string>

#include "publisher-sdk/SError.h"

class SShareError : public SError {
 public:
  // 10 "分享取消".
  static std::shared_ptr<SError> getShareCancel();
  // 11 "分享失败".
  static std::shared_ptr<SError> getShareFailure();
  // 11: the text, or "分享失败" when none is given.
  static std::shared_ptr<SError> getShareFailure(std::optional<std::string> text);

  SShareError() = delete;
};
