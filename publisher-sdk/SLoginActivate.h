/*
 * Holds an activation prompt's status, texts and link as read from a dictionary. Each text stays
 * absent when the dictionary lacks its key.
 */
#pragma once
// The activation prompt a verification reply may carry ("activate"). Kept with the reply;
// nothing shows it.
#include <cstdint>
#include <optional>
#include <string>

#include "publisher-sdk/SEntityBase.h"

class SLoginActivate : public SEntityBase {
 public:
  // A default-made prompt has status 0 and no texts.
  SLoginActivate() = default;
  // Reads every field from params through initWithParams.
  explicit SLoginActivate(const foundation::Value& params);

  // Calls the base first, then reads "status", "title", "message", "ok_btn_text",
  // "cancel_btn_text" and "url".
  void initWithParams(const foundation::Value& params) override;

  std::uint64_t status() const { return status_; }
  const std::optional<std::string>& title() const { return title_; }
  const std::optional<std::string>& message() const { return message_; }
  const std::optional<std::string>& confirmTitle() const { return confirmTitle_; }
  const std::optional<std::string>& cancelTitle() const { return cancelTitle_; }
  const std::optional<std::string>& url() const { return url_; }

 private:
  // Read as an integer and stored unsigned.
  std::uint64_t status_ = 0;
  std::optional<std::string> title_;
  std::optional<std::string> message_;
  std::optional<std::string> confirmTitle_;
  std::optional<std::string> cancelTitle_;
  // The link the prompt offers, absent when none was sent.
  std::optional<std::string> url_;
};
