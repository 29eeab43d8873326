/*
 * Reads the publisher API's update reply into optional texts and a force flag, and turns them back
 * into a dictionary for the page. Keys absent from the reply stay absent in both steps; only the
 * force flag always has a value.
 */
#include "publisher-sdk/SAppUpdateInfo.h"

#include <algorithm>

#include "foundation/ValueText.h"

SAppUpdateInfo::SAppUpdateInfo(const foundation::Value& reply) { initWithParams(reply); }

void SAppUpdateInfo::initWithParams(const foundation::Value& reply) {
  SEntityBase::initWithParams(reply);
  versionCode_ = foundation::optionalMemberText(reply, "vcode");
  versionName_ = foundation::optionalMemberText(reply, "vname");
  content_ = foundation::optionalMemberText(reply, "errmsg");
  // "|" becomes a line break, so "a|b" is shown on two lines.
  if (content_) std::replace(content_->begin(), content_->end(), '|', '\n');
  url_ = foundation::optionalMemberText(reply, "updateurl");
  // Only the integer 1 forces the update; any other value, including an absent key, leaves it
  // optional.
  isForce_ = foundation::integerValue(foundation::member(reply, "isforce")) == 1;
}

foundation::Value SAppUpdateInfo::getPropertys() const {
  foundation::Value properties = foundation::Value::object();
  if (versionCode_) properties["versionCode"] = *versionCode_;
  if (versionName_) properties["versionName"] = *versionName_;
  if (content_) properties["content"] = *content_;
  if (url_) properties["url"] = *url_;
  properties["isForce"] = isForce_ ? "1" : "0";
  return properties;
}
