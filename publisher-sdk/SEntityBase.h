#pragma once
// Base of the SDK's data objects: keeps the dictionary an object was built from and renders the
// object back as a dictionary of texts for the page.
#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"

class SEntityBase {
 public:
  SEntityBase() = default;
  explicit SEntityBase(const foundation::Value& params);
  virtual ~SEntityBase() = default;

  // A new object of the same kind built from the same origin.
  virtual std::shared_ptr<SEntityBase> copyWithZone() const;
  // Keeps params unchanged as origin; subclasses read their fields from it after calling this.
  virtual void initWithParams(const foundation::Value& params);
  // The object as a dictionary of texts; null for the base.
  virtual foundation::Value getPropertys() const;
  // The text form of getPropertys, nullopt when that is null.
  std::optional<std::string> stringValue() const;

  // The dictionary given to initWithParams; null when none was given.
  const foundation::Value& origin() const { return origin_; }

 private:
  foundation::Value origin_;
};
