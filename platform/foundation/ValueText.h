#pragma once
// The coercions the system applies to loosely typed values, kept in one place so every layer
// reads "a number or a text" the same way.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Value.h"

namespace foundation {

// The text form of a value as "%@" writes it: a text unchanged, an integer in decimal, a real
// number in its shortest round-trip decimal ("6", "6.5", "0.1"), a boolean as "1"/"0",
// null as "(null)", arrays and objects as compact JSON.
std::string describe(const Value& v);

// Decimal text of a number: integers without a point, reals shortest round-trip.
std::string numberText(double d);
std::string numberText(std::int64_t i);

// Leading blanks, an optional sign, then digits; anything else ends the number; no digits gives 0;
// too many digits saturate. Numbers convert directly (reals truncate toward zero, saturating;
// NaN gives 0); booleans give 1/0; other values give 0.
std::int64_t integerValue(std::string_view text);
std::int64_t integerValue(const Value& v);

// Leading blanks, then the longest decimal prefix (sign, digits, point, exponent), as a 32-bit
// float; no number gives 0; too large gives infinity, too small 0.
float floatValue(std::string_view text);
float floatValue(const Value& v);
double doubleValue(std::string_view text);
double doubleValue(const Value& v);

// A text is true when, after leading blanks and an optional sign and leading zeros, its first
// character is one of "YyTt" or a digit 1-9; numbers are true when not zero; booleans as they are;
// anything else is false.
bool boolValue(std::string_view text);
bool boolValue(const Value& v);

// Texts as std::string or C text would otherwise match both the text and the Value forms.
inline std::int64_t integerValue(const std::string& text) { return integerValue(std::string_view(text)); }
inline std::int64_t integerValue(const char* text) { return integerValue(std::string_view(text)); }
inline float floatValue(const std::string& text) { return floatValue(std::string_view(text)); }
inline float floatValue(const char* text) { return floatValue(std::string_view(text)); }
inline double doubleValue(const std::string& text) { return doubleValue(std::string_view(text)); }
inline double doubleValue(const char* text) { return doubleValue(std::string_view(text)); }
inline bool boolValue(const std::string& text) { return boolValue(std::string_view(text)); }
inline bool boolValue(const char* text) { return boolValue(std::string_view(text)); }

// Lookup helpers that tolerate a non-object or a missing key: they answer null / "".
const Value& member(const Value& object, std::string_view key);
bool hasMember(const Value& object, std::string_view key);
// The text form of a member, or "" when absent or null.
std::string memberText(const Value& object, std::string_view key);
// The text form of a member, or nullopt when absent or null (entities that tell a missing
// field from an empty one).
std::optional<std::string> optionalMemberText(const Value& object, std::string_view key);

}  // namespace foundation
