/*
 * Builds the share errors: code 10 for a cancel and code 11 for a failure, whose message falls
 * back to the shared default text when no text is given.
 */
#include "publisher-sdk/SShareError.h"

namespace {

constexpr const char* kShareFailure = "分享失败";

}  // namespace

std::shared_ptr<SError> SShareError::getShareCancel() { return SError::errorWithCode(10, "分享取消"); }

std::shared_ptr<SError> SShareError::getShareFailure() { return SError::errorWithCode(11, kShareFailure); }

std::shared_ptr<SError> SShareError::getShareFailure(std::optional<std::string> text) {
  return SError::errorWithCode(11, std::move(text).value_or(kShareFailure));
}
