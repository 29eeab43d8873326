/*
 * Each public setter turns a missing value into its own default, or into no field, and then hands
 * it to store. store is the one place that writes, and it leaves untouched any dictionary that is
 * neither null nor an object.
 */
#include "channel-sdk/api/HTTP.h"

namespace {

// A null dictionary becomes an empty object first; an array or scalar is left unchanged and the
// value is dropped.
void store(foundation::Value& dictionary, const std::string& field, const foundation::Value& value) {
  if (dictionary.is_null()) dictionary = foundation::Value::object();
  if (dictionary.is_object()) dictionary[field] = value;
}

}  // namespace

void HTTP::setObjectForField(foundation::Value& dictionary, const foundation::Value& value, const std::string& field) {
  store(dictionary, field, value.is_null() ? foundation::Value("") : value);
}

void HTTP::setObjectForFKField(foundation::Value& dictionary, const foundation::Value& value,
                               const std::string& field) {
  store(dictionary, field, value);
}

void HTTP::setObjectForTMField(foundation::Value& dictionary, const foundation::Value& value,
                               const std::string& field) {
  store(dictionary, field, value.is_null() ? foundation::Value(0) : value);
}

void HTTP::setObjectForOPField(foundation::Value& dictionary, const foundation::Value& value,
                               const std::string& field) {
  if (!value.is_null()) store(dictionary, field, value);
}

void HTTP::setObjectForKeyedSubscript(foundation::Value& dictionary, const std::optional<std::string>& value,
                                      const std::string& field) {
  // With nullopt only an object loses the field; a null dictionary stays null rather than becoming
  // an empty object.
  if (value) store(dictionary, field, *value);
  else if (dictionary.is_object()) dictionary.erase(field);
}
