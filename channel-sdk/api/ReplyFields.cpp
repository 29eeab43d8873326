/*
 * Implements the reply readers on foundation::member, each falling back to a fixed empty value
 * rather than failing on an absent or wrongly typed key.
 */
#include "channel-sdk/api/ReplyFields.h"

#include "foundation/ValueText.h"

namespace ReplyFields {
namespace {

// Function-local statics are built once on first use, so object() and list() can return references
// that outlive the call.
const foundation::Value& nullValue() {
  static const foundation::Value null;
  return null;
}

const foundation::Value& emptyList() {
  static const foundation::Value empty = foundation::Value::array();
  return empty;
}

}  // namespace

// For example {"z": 1} gives "1" and {"z": null} gives "".
std::string text(const foundation::Value& dic, std::string_view key) { return textIfAny(dic, key).value_or(""); }

std::optional<std::string> textIfAny(const foundation::Value& dic, std::string_view key) {
  const foundation::Value& v = foundation::member(dic, key);
  if (v.is_string() || v.is_number() || v.is_boolean()) return foundation::describe(v);
  return std::nullopt;
}

bool flag(const foundation::Value& dic, std::string_view key) {
  return foundation::boolValue(foundation::member(dic, key));
}

bool isTextOne(const foundation::Value& dic, std::string_view key) {
  const foundation::Value& v = foundation::member(dic, key);
  // The string type is tested before comparing, so a numeric 1 is false.
  return v.is_string() && v.get_ref<const std::string&>() == "1";
}

const foundation::Value& object(const foundation::Value& dic, std::string_view key) {
  const foundation::Value& v = foundation::member(dic, key);
  return v.is_object() ? v : nullValue();
}

const foundation::Value& list(const foundation::Value& dic, std::string_view key) {
  const foundation::Value& v = foundation::member(dic, key);
  return v.is_array() ? v : emptyList();
}

}  // namespace ReplyFields
