/*
 * Parses a publisher API reply envelope into a code, a message, the whole reply and optional data.
 * Subclasses extend initWithResponse to read their own fields.
 */
#include "publisher-sdk/SHttpEntityBase.h"

#include "foundation/ValueText.h"

SHttpEntityBase::SHttpEntityBase() = default;

SHttpEntityBase::SHttpEntityBase(const foundation::Value& response) { SHttpEntityBase::initWithResponse(response); }

void SHttpEntityBase::initWithResponse(const foundation::Value& response) {
  // Every field is reset first, so re-reading a non-object reply keeps nothing from an earlier
  // reply: the code becomes -1 and the message "Parse error".
  code_ = -1;
  message_ = "Parse error";
  response_ = foundation::Value();
  jsonData_.reset();
  // Only an object carries the envelope's keys; anything else counts as no reply object.
  if (!response.is_object()) return;

  // Per the header, a missing errno reads as 0, so an object without errno counts as success().
  code_ = foundation::integerValue(foundation::member(response, "errno"));
  const foundation::Value& message = foundation::member(response, "errmsg");
  // A null errmsg is treated as absent, the same as a missing one.
  message_ = message.is_null() ? std::nullopt : std::optional<std::string>(foundation::describe(message));
  // hasMember tells an explicit "data": null apart from no data, so hasJsonData is true in the
  // first case.
  if (foundation::hasMember(response, "data")) jsonData_ = foundation::member(response, "data");
  response_ = response;
}

std::shared_ptr<SHttpEntityBase> SHttpEntityBase::copyWithZone() const {
  return std::make_shared<SHttpEntityBase>(response_);
}

// Returns a reference, so when data is absent it points to a static null value rather than a
// temporary.
const foundation::Value& SHttpEntityBase::jsonData() const {
  static const foundation::Value none;
  return jsonData_ ? *jsonData_ : none;
}
