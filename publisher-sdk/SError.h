#pragma once
// The SDK's error value: an integer code and a message for the player or the page.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "publisher-sdk/SEntityBase.h"

class SError : public SEntityBase {
 public:
  SError() = default;
  // initWithCode:message:
  SError(std::int64_t code, std::optional<std::string> message);
  // initWithError: a system error's code and readable description (the network layer reports
  // transport failures as std::error_code).
  explicit SError(const std::error_code& error);

  std::shared_ptr<SEntityBase> copyWithZone() const override;
  // {"code": decimal text, "message": text}; an absent message leaves its key out.
  foundation::Value getPropertys() const override;

  std::int64_t code() const { return code_; }
  // The message; empty when absent.
  std::string message() const { return message_.value_or(""); }

  static std::shared_ptr<SError> errorWithCode(std::int64_t code, std::optional<std::string> message);
  static std::shared_ptr<SError> errorWithError(const std::error_code& error);

 private:
  std::int64_t code_ = 0;
  std::optional<std::string> message_;
};
