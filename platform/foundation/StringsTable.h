#pragma once
// "key" = "value"; tables with /* */ and // comments and backslash escapes, in UTF-8 or UTF-16
// (with a byte-order mark).
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace foundation {

using StringsTable = std::map<std::string, std::string>;

// nullopt when the text is not a valid table.
std::optional<StringsTable> parseStringsTable(const std::string& bytes);
std::optional<StringsTable> readStringsTable(const std::filesystem::path& file);

}  // namespace foundation
