/*
 * Renders dictionaries and arrays line by line for the log. describeValue sends nested
 * dictionaries and arrays back through descriptionWithLocale, and everything else to describe.
 */
#include "channel-sdk/core/Log.h"

#include <foundation/ValueText.h>

namespace {

std::string describeValue(const foundation::Value& value) {
  return value.is_structured() ? Log::descriptionWithLocale(value) : foundation::describe(value);
}

void dropLastComma(std::string& text) {
  if (auto at = text.rfind(','); at != std::string::npos) text.erase(at, 1);
}

}  // namespace

std::string Log::descriptionWithLocale(const foundation::Value& value) {
  std::string text;
  if (value.is_object()) {
    text = "{\n";
    for (const auto& [key, item] : value.items()) {
      text += "\t" + key + " : " + describeValue(item) + ",\n";
    }
    text += "}";
  } else if (value.is_array()) {
    text = "[\n";
    for (const auto& item : value) text += "\t" + describeValue(item) + ",\n";
    text += "]";
  } else {
    return foundation::describe(value);
  }
  // Each entry ends with ",\n", so the last comma belongs to the final entry; an empty container,
  // "{\n}", has none and stays as it is.
  dropLastComma(text);
  return text;
}
