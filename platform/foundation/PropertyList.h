#pragma once
// Property lists (XML or binary) through libplist, as Values. Dates become seconds since 1970,
// data becomes an object {"data": base64}.
#include <filesystem>
#include <optional>
#include <string>

#include "foundation/Value.h"

namespace foundation {

std::optional<Value> readPropertyList(const std::filesystem::path& file);
std::optional<Value> parsePropertyList(const std::string& bytes);
std::string xmlPropertyList(const Value& value);

}  // namespace foundation
