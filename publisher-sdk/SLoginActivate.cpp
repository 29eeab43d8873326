/*
 * Fills an activation prompt from a dictionary, adding its own fields to those of SEntityBase.
 */
#include "publisher-sdk/SLoginActivate.h"

#include "foundation/ValueText.h"

SLoginActivate::SLoginActivate(const foundation::Value& params) { initWithParams(params); }

void SLoginActivate::initWithParams(const foundation::Value& params) {
  // The base fields are read first from the same dictionary.
  SEntityBase::initWithParams(params);
  status_ = static_cast<std::uint64_t>(foundation::integerValue(foundation::member(params, "status")));
  title_ = foundation::optionalMemberText(params, "title");
  message_ = foundation::optionalMemberText(params, "message");
  // The button texts come from "ok_btn_text" and "cancel_btn_text", not from keys named like the
  // fields.
  confirmTitle_ = foundation::optionalMemberText(params, "ok_btn_text");
  cancelTitle_ = foundation::optionalMemberText(params, "cancel_btn_text");
  url_ = foundation::optionalMemberText(params, "url");
}
