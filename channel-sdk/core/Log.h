#pragma once
// The readable form in which the diagnostic log writes dictionaries and arrays: one entry
// per line, texts as they are (Chinese unescaped), no trailing comma.
#include <string>

#include <foundation/Value.h>

struct Log {
  // A dictionary: "{\n", "\t<key> : <value>,\n" per entry, "}"; an array: "[\n",
  // "\t<element>,\n" per element, "]"; then the last "," goes. Nested dictionaries and arrays
  // are written the same way, anything else as "%@" writes it.
  static std::string descriptionWithLocale(const foundation::Value& value);
};
