/*
 * Factory functions that return SError values with fixed codes. Each variant that takes text uses
 * the caller's text when it is given and a fixed default when it is absent.
 */
#include "publisher-sdk/SErrorPlatform.h"

std::shared_ptr<SError> SErrorPlatform::getInitFailure(std::optional<std::string> text) {
  // Moves the caller's text out instead of copying it. A present but empty string stays empty and
  // does not take the default.
  return SError::errorWithCode(30, std::move(text).value_or("初始化失败"));
}

std::shared_ptr<SError> SErrorPlatform::getLoginFailure() { return SError::errorWithCode(11, "登录失败"); }

std::shared_ptr<SError> SErrorPlatform::getLoginCancel() { return SError::errorWithCode(12, "登录取消"); }

std::shared_ptr<SError> SErrorPlatform::getAccountSwitchFailure() { return SError::errorWithCode(13, "账号切换失败"); }

std::shared_ptr<SError> SErrorPlatform::getAccountSwitchCancel() { return SError::errorWithCode(14, "账号切换取消"); }

std::shared_ptr<SError> SErrorPlatform::getPayFailure() { return SError::errorWithCode(21, "支付失败"); }

std::shared_ptr<SError> SErrorPlatform::getPayCancel() { return SError::errorWithCode(22, "支付取消"); }

// Uses the same code, 21, as getPayFailure, so a handler can tell the two apart only by their
// message.
std::shared_ptr<SError> SErrorPlatform::getPayError(std::optional<std::string> text) {
  return SError::errorWithCode(21, std::move(text).value_or("支付失败"));
}

std::shared_ptr<SError> SErrorPlatform::getCustomError(std::optional<std::string> text) {
  return SError::errorWithCode(-1, std::move(text).value_or("其他错误"));
}
