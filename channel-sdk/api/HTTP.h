#pragma once
// Setters with which channel requests fill their fields, each with its own rule for a missing
// value (a null Value). They change only a dictionary (an object, or null which becomes one).
#include <optional>
#include <string>

#include "foundation/Value.h"

struct HTTP {
  // A missing value is stored as an empty text, so the field is still sent.
  static void setObjectForField(foundation::Value& dictionary, const foundation::Value& value,
                                const std::string& field);
  // A missing value is stored as the JSON null value.
  static void setObjectForFKField(foundation::Value& dictionary, const foundation::Value& value,
                                  const std::string& field);
  // A missing value is stored as the number 0.
  static void setObjectForTMField(foundation::Value& dictionary, const foundation::Value& value,
                                  const std::string& field);
  // A missing value leaves the field out.
  static void setObjectForOPField(foundation::Value& dictionary, const foundation::Value& value,
                                  const std::string& field);

  // The plain keyed setter of the requests that leave a missing value out (the pay requests,
  // the pay ways, the coupons, the online time): a text is stored, even an empty one; nullopt
  // leaves the field out, taking out one set before.
  static void setObjectForKeyedSubscript(foundation::Value& dictionary, const std::optional<std::string>& value,
                                         const std::string& field);
};
