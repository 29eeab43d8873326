#pragma once
// Texts are UTF-8; where the system counts or indexes characters it counts UTF-16 code units.
// Malformed UTF-8 reads as U+FFFD, one per bad byte; a range that splits a surrogate pair gives
// U+FFFD for the half it keeps, as a lone half cannot be written in UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace foundation {

std::u16string toUtf16(std::string_view utf8);
std::string fromUtf16(std::u16string_view utf16);

// Number of UTF-16 code units of a UTF-8 text.
std::size_t utf16Length(std::string_view utf8);

// The code unit at a UTF-16 index (0 when out of range).
char16_t utf16At(std::string_view utf8, std::size_t index);

// Substring by UTF-16 code-unit range, clamped to the text.
std::string utf16Substring(std::string_view utf8, std::size_t location, std::size_t length);

// Replaces the UTF-16 range (location, length) with replacement; the range is clamped.
std::string utf16Replace(std::string_view utf8, std::size_t location, std::size_t length,
                         std::string_view replacement);

std::string trimmed(std::string_view text);  // blanks and line breaks at both ends
// Drops every byte of characters (ASCII) from both ends.
std::string trimmed(std::string_view text, std::string_view characters);
std::string lowercased(std::string_view text);  // ASCII
std::string uppercased(std::string_view text);  // ASCII
bool startsWith(std::string_view text, std::string_view prefix);
bool endsWith(std::string_view text, std::string_view suffix);
bool contains(std::string_view text, std::string_view part);

}  // namespace foundation
