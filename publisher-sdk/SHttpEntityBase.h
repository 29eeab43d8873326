#pragma once
// The envelope every publisher API reply carries: "errno" (0 = success), "errmsg" and "data".
// The base of the reply entities of login and payment.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"

class SHttpEntityBase {
 public:
  // No reply object: code -1, message "Parse error".
  SHttpEntityBase();
  // initWithResponse: a null response (or any value that is not an object) means no reply object.
  explicit SHttpEntityBase(const foundation::Value& response);
  virtual ~SHttpEntityBase() = default;

  // Reads the envelope; subclasses read their own fields after calling this.
  virtual void initWithResponse(const foundation::Value& response);
  // A new envelope read from the same response.
  virtual std::shared_ptr<SHttpEntityBase> copyWithZone() const;

  // The integer value of "errno"; 0 when the reply object has none.
  std::int64_t code() const { return code_; }
  // "errmsg"; absent when the reply object has none.
  const std::optional<std::string>& message() const { return message_; }
  bool success() const { return code_ == 0; }
  // The whole reply object (null when there was none).
  const foundation::Value& response() const { return response_; }
  // "data" of the reply (null when absent; see hasJsonData).
  const foundation::Value& jsonData() const;
  bool hasJsonData() const { return jsonData_.has_value(); }

 private:
  std::int64_t code_ = -1;
  std::optional<std::string> message_ = "Parse error";
  foundation::Value response_;
  std::optional<foundation::Value> jsonData_;
};
