#pragma once
// The platform plug-in's error values: fixed codes with their default messages.
#include <memory>
#include <optional>
#include <string>

#include "publisher-sdk/SError.h"

class SErrorPlatform : public SError {
 public:
  // 30: the text, or "初始化失败" when absent.
  static std::shared_ptr<SError> getInitFailure(std::optional<std::string> text = std::nullopt);
  // 11 "登录失败".
  static std::shared_ptr<SError> getLoginFailure();
  // 12 "登录取消".
  static std::shared_ptr<SError> getLoginCancel();
  // 13 "账号切换失败".
  static std::shared_ptr<SError> getAccountSwitchFailure();
  // 14 "账号切换取消".
  static std::shared_ptr<SError> getAccountSwitchCancel();
  // 21 "支付失败".
  static std::shared_ptr<SError> getPayFailure();
  // 22 "支付取消".
  static std::shared_ptr<SError> getPayCancel();
  // 21: the text, or "支付失败" when absent.
  static std::shared_ptr<SError> getPayError(std::optional<std::string> text = std::nullopt);
  // -1: the text, or "其他错误" when absent.
  static std::shared_ptr<SError> getCustomError(std::optional<std::string> text = std::nullopt);

  SErrorPlatform() = delete;
};
