/*
 * Builds SError values from an explicit code and optional message, or from a std::error_code, and
 * renders them as a code and message dictionary of texts.
 */
#include "publisher-sdk/SError.h"

#include "foundation/Format.h"

SError::SError(std::int64_t code, std::optional<std::string> message) : code_(code), message_(std::move(message)) {}

// Only the category-specific value is kept as the code, so errors of two categories that share a
// number can no longer be told apart here.
SError::SError(const std::error_code& error) : code_(error.value()), message_(error.message()) {}

std::shared_ptr<SEntityBase> SError::copyWithZone() const { return std::make_shared<SError>(code_, message_); }

foundation::Value SError::getPropertys() const {
  foundation::Value properties = foundation::Value::object();
  // The code goes out as decimal text, for example -1 becomes "-1", because the page receives
  // texts only.
  properties["code"] = foundation::format("%ld", static_cast<long>(code_));
  if (message_) properties["message"] = *message_;
  return properties;
}

std::shared_ptr<SError> SError::errorWithCode(std::int64_t code, std::optional<std::string> message) {
  return std::make_shared<SError>(code, std::move(message));
}

std::shared_ptr<SError> SError::errorWithError(const std::error_code& error) {
  return std::make_shared<SError>(error);
}
