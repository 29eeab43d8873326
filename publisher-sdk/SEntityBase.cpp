/*
 * Keeps the dictionary a data object was built from and turns the object's property dictionary
 * into text; subclasses supply the properties by overriding getPropertys.
 */
#include "publisher-sdk/SEntityBase.h"

#include "foundation/ValueText.h"

SEntityBase::SEntityBase(const foundation::Value& params) : origin_(params) {}

std::shared_ptr<SEntityBase> SEntityBase::copyWithZone() const { return std::make_shared<SEntityBase>(origin_); }

void SEntityBase::initWithParams(const foundation::Value& params) { origin_ = params; }

foundation::Value SEntityBase::getPropertys() const { return nullptr; }

// The base getPropertys always answers null, so stringValue of a plain SEntityBase is nullopt.
std::optional<std::string> SEntityBase::stringValue() const {
  auto properties = getPropertys();
  if (properties.is_null()) return std::nullopt;
  return foundation::describe(properties);
}
