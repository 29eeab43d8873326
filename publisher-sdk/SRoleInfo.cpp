/*
 * Reads the role's fields from the page's parameter map and writes them back as a map of texts.
 * initWithParams lets the base class read its part first and then reads each field. getPropertys
 * turns the numbers into decimal texts with format and floatText, and uses setText so that an
 * absent text leaves its key out.
 */
#include "publisher-sdk/SRoleInfo.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "foundation/Format.h"
#include "foundation/ValueText.h"

SRoleInfo::SRoleInfo(const foundation::Value& params) { initWithParams(params); }

void SRoleInfo::initWithParams(const foundation::Value& params) {
  using foundation::member;
  SEntityBase::initWithParams(params);
  roleId_ = foundation::optionalMemberText(params, "roleId");
  roleName_ = foundation::optionalMemberText(params, "roleName");
  // The level is kept as a full 64-bit value, unlike the VIP level below, which is clamped to 32
  // bits.
  roleLevel_ = foundation::integerValue(member(params, "roleLevel"));
  // A VIP level beyond 32 bits keeps its sign instead of wrapping into a different level.
  roleVipLevel_ = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(foundation::integerValue(member(params, "roleVipLevel")),
                               std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  zoneId_ = foundation::optionalMemberText(params, "zoneId");
  zoneName_ = foundation::optionalMemberText(params, "zoneName");
  balance_ = foundation::floatValue(member(params, "balance"));
  // Only the value 1 marks a new role; any other integer, such as 2 or 0, gives false.
  isNewRole_ = foundation::integerValue(member(params, "isNewRole")) == 1;
  partyName_ = foundation::optionalMemberText(params, "partyName");
}

foundation::Value SRoleInfo::getPropertys() const {
  foundation::Value properties = foundation::Value::object();
  setText(properties, "roleId", roleId_);
  setText(properties, "roleName", roleName_);
  // %ld takes a long argument, so the 64-bit level is cast to match the format.
  properties["roleLevel"] = foundation::format("%ld", static_cast<long>(roleLevel_));
  properties["roleVipLevel"] = foundation::format("%d", roleVipLevel_);
  setText(properties, "zoneId", zoneId_);
  setText(properties, "zoneName", zoneName_);
  properties["balance"] = floatText(balance_);
  // Written as "1" or "0", which initWithParams reads back to the same flag through its comparison
  // with 1.
  properties["isNewRole"] = isNewRole_ ? "1" : "0";
  setText(properties, "partyName", partyName_);
  return properties;
}

std::string SRoleInfo::floatText(float value) {
  char buffer[64];
  // to_chars without a format gives the shortest text that reads back as the same float, so 0.1f
  // becomes "0.1". Every float fits well within the 64 bytes.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the text is taken from the range that ends at
  // result.ptr.
  return std::string(buffer, result.ptr);
}

void SRoleInfo::setText(foundation::Value& properties, const char* key, const std::optional<std::string>& value) {
  if (value) properties[key] = *value;
}
