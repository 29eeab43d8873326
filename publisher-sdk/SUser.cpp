/*
 * Fills a user from a verification reply's object and turns it back into the dictionary a page
 * receives. The base class reads its share of the object first. The text-like members keep the
 * reply's values exactly as sent. The two ids are read through integerValue and stored unsigned,
 * then written back out by getPropertys as decimal texts.
 */
#include "publisher-sdk/SUser.h"

#include "foundation/Format.h"
#include "foundation/ValueText.h"

SUser::SUser(const foundation::Value& data) { initWithParams(data); }

void SUser::initWithParams(const foundation::Value& data) {
  SEntityBase::initWithParams(data);
  userId_ = foundation::member(data, "uid");
  platformUserId_ = foundation::member(data, "puid");
  token_ = foundation::member(data, "token");
  platformId_ = static_cast<std::uint64_t>(foundation::integerValue(foundation::member(data, "pfid")));
  appId_ = static_cast<std::uint64_t>(foundation::integerValue(foundation::member(data, "appid")));
  extend_ = foundation::member(data, "custom");
}

foundation::Value SUser::getPropertys() const {
  foundation::Value properties = foundation::Value::object();
  auto setPresent = [&properties](const char* key, const foundation::Value& value) {
    // Only non-null values are copied, so a key the reply left out stays out of the dictionary
    // instead of appearing as null.
    if (!value.is_null()) properties[key] = value;
  };
  setPresent("userId", userId_);
  setPresent("platformUserId", platformUserId_);
  setPresent("token", token_);
  // Both ids are set unconditionally, even at 0. A platformId of 42 becomes the text "42", and 0
  // becomes "0".
  properties["platformId"] = foundation::format("%lu", static_cast<unsigned long>(platformId_));
  properties["appId"] = foundation::format("%lu", static_cast<unsigned long>(appId_));
  setPresent("extend", extend_);
  return properties;
}
