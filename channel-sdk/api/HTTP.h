#pragma once
// Setters with which channel requests fill their fields, each with its own rule for a missing
// value (a null Value). They change only a dictionary (an object, or null which becomes one).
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
};
