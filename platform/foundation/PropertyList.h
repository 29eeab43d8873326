#pragma once
// Property lists (XML or binary) through libplist, as Values. Dates become seconds since 1970
// (whole seconds as an integer), data becomes an object {"data": base64}, UIDs integers.
#include <filesystem>
#include <optional>
#include <string>

#include "foundation/Value.h"

namespace foundation {

// nullopt when the file is missing, unreadable or not a property list, and, with a log line,
// when its arrays and dictionaries nest deeper than JSON texts may (kMaxJsonDepth), or when a
// binary list, whose objects may be used any number of times, stands for more than about a
// million objects or 64 MiB of text and data.
std::optional<Value> readPropertyList(const std::filesystem::path& file);
std::optional<Value> parsePropertyList(const std::string& bytes);
// The XML form of a value. Null has no plist form: null members and elements are left out, and
// a null value gives "".
std::string xmlPropertyList(const Value& value);

}  // namespace foundation
