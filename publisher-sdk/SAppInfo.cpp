/*
 * Reads the app details into fields after the base class has taken the same params. Copies are
 * rebuilt from origin() rather than by copying fields.
 */
#include "publisher-sdk/SAppInfo.h"

#include "foundation/ValueText.h"

namespace {

// A key whose value is null counts as absent, as a missing key does.
bool present(const foundation::Value& params, std::string_view key) {
  return !foundation::member(params, key).is_null();
}

}  // namespace

SAppInfo::SAppInfo(const foundation::Value& params) { SAppInfo::initWithParams(params); }

std::shared_ptr<SEntityBase> SAppInfo::copyWithZone() const { return std::make_shared<SAppInfo>(origin()); }

void SAppInfo::initWithParams(const foundation::Value& params) {
  SEntityBase::initWithParams(params);
  using foundation::integerValue;
  using foundation::member;
  name_ = foundation::memberText(params, "name");
  shortName_ = foundation::memberText(params, "shortName");
  // Any non-zero direction, such as 2 or -1, is stored as 1; every other value is stored as 0.
  direction_ = integerValue(member(params, "direction")) != 0 ? 1 : 0;
  // A missing or null language becomes -1, so -1 marks it unset, while a present 0 stays 0.
  language_ = present(params, "language") ? integerValue(member(params, "language")) : -1;
  // A missing or null marketingArea is stored as 0.
  marketingArea_ = present(params, "marketingArea")
                       ? static_cast<std::uint64_t>(integerValue(member(params, "marketingArea")))
                       : 0;
}
