#include "foundation/ValueText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace foundation {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view skipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  return text.substr(i);
}

// A double outside the range of int64 (or not a number at all) has no defined conversion, so
// it saturates, and NaN reads as 0.
std::int64_t truncatedInteger(double d) {
  if (std::isnan(d)) return 0;
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (d >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (d < -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(d);
}

// The longest prefix of the form [sign] digits [. digits] [e [sign] digits] that holds at least
// one digit before the exponent; empty when there is none.
std::string_view decimalPrefix(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return {};
  std::size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    std::size_t expDigits = 0;
    while (j < text.size() && isDigit(text[j])) ++j, ++expDigits;
    if (expDigits > 0) end = j;
  }
  return text.substr(0, end);
}

// Roughly the power of ten of an unsigned decimal text (digits, point, exponent): positive for
// numbers of 1 and more. Only its sign matters, to tell overflow from underflow.
long decimalMagnitude(std::string_view number) {
  std::size_t e = number.find_first_of("eE");
  std::string_view mantissa = number.substr(0, e);
  std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  std::size_t firstNonZero = mantissa.find_first_of("123456789");
  if (firstNonZero == std::string_view::npos) return 0;
  long magnitude = firstNonZero < point ? static_cast<long>(point - firstNonZero)
                                        : -static_cast<long>(firstNonZero - point - 1);
  if (e != std::string_view::npos) {
    std::string_view exponent = number.substr(e + 1);
    bool negative = !exponent.empty() && exponent.front() == '-';
    long value = 0;
    for (char c : exponent) {
      if (isDigit(c) && value < 100000000) value = value * 10 + (c - '0');
    }
    magnitude += negative ? -value : value;
  }
  return magnitude;
}

template <typename Float>
Float parseDecimal(std::string_view text) {
  std::string_view number = decimalPrefix(skipBlanks(text));
  if (number.empty()) return 0;
  bool negative = number.front() == '-';
  if (number.front() == '+' || number.front() == '-') number.remove_prefix(1);
  Float value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    // from_chars leaves the value untouched here: too large reads as infinity, too small as 0.
    value = decimalMagnitude(number) > 0 ? std::numeric_limits<Float>::infinity() : Float(0);
  }
  return negative ? -value : value;
}

const Value& nullValue() {
  static const Value null;
  return null;
}

}  // namespace

std::string numberText(std::int64_t i) { return std::to_string(i); }

std::string numberText(double d) {
  if (std::isnan(d)) return "nan";
  if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
  // Whole amounts up to 2^53 are exact and read best without an exponent ("100", not "1e+02").
  if (d == std::trunc(d) && std::fabs(d) <= 9007199254740992.0) {
    if (d == 0) return "0";
    return std::to_string(static_cast<std::int64_t>(d));
  }
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, d);
  if (error != std::errc()) return "0";
  return std::string(buffer, end);
}

std::string describe(const Value& v) {
  switch (v.type()) {
    case Value::value_t::string: return v.get_ref<const std::string&>();
    case Value::value_t::number_integer: return numberText(v.get<std::int64_t>());
    case Value::value_t::number_unsigned: return std::to_string(v.get<std::uint64_t>());
    case Value::value_t::number_float: return numberText(v.get<double>());
    case Value::value_t::boolean: return v.get<bool>() ? "1" : "0";
    case Value::value_t::null:
    case Value::value_t::discarded: return "(null)";
    case Value::value_t::binary:
    case Value::value_t::array:
    case Value::value_t::object: break;
  }
  // Texts from outside may hold broken UTF-8; they are written with replacement characters
  // instead of failing the whole description.
  return v.dump(-1, ' ', false, Value::error_handler_t::replace);
}

std::int64_t integerValue(std::string_view text) {
  text = skipBlanks(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulate as a negative number so that the most negative value is reachable; too many
  // digits saturate.
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  std::int64_t value = 0;
  bool overflow = false;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    int digit = text[i] - '0';
    if (value < (kMin + digit) / 10) overflow = true;
    if (!overflow) value = value * 10 - digit;
  }
  if (overflow) return negative ? kMin : std::numeric_limits<std::int64_t>::max();
  if (negative) return value;
  return value == kMin ? std::numeric_limits<std::int64_t>::max() : -value;
}

std::int64_t integerValue(const Value& v) {
  switch (v.type()) {
    case Value::value_t::string: return integerValue(v.get_ref<const std::string&>());
    case Value::value_t::number_integer: return v.get<std::int64_t>();
    case Value::value_t::number_unsigned: {
      auto u = v.get<std::uint64_t>();
      constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
      return u > kMax ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(u);
    }
    case Value::value_t::number_float: return truncatedInteger(v.get<double>());
    case Value::value_t::boolean: return v.get<bool>() ? 1 : 0;
    default: return 0;
  }
}

double doubleValue(std::string_view text) { return parseDecimal<double>(text); }

double doubleValue(const Value& v) {
  switch (v.type()) {
    case Value::value_t::string: return doubleValue(v.get_ref<const std::string&>());
    case Value::value_t::number_integer: return static_cast<double>(v.get<std::int64_t>());
    case Value::value_t::number_unsigned: return static_cast<double>(v.get<std::uint64_t>());
    case Value::value_t::number_float: return v.get<double>();
    case Value::value_t::boolean: return v.get<bool>() ? 1.0 : 0.0;
    default: return 0.0;
  }
}

float floatValue(std::string_view text) { return parseDecimal<float>(text); }

float floatValue(const Value& v) {
  if (v.is_string()) return floatValue(v.get_ref<const std::string&>());
  return static_cast<float>(doubleValue(v));
}

bool boolValue(std::string_view text) {
  text = skipBlanks(text);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  while (i < text.size() && text[i] == '0') ++i;
  if (i == text.size()) return false;
  char c = text[i];
  return (c >= '1' && c <= '9') || c == 'Y' || c == 'y' || c == 'T' || c == 't';
}

bool boolValue(const Value& v) {
  switch (v.type()) {
    case Value::value_t::string: return boolValue(v.get_ref<const std::string&>());
    case Value::value_t::number_integer: return v.get<std::int64_t>() != 0;
    case Value::value_t::number_unsigned: return v.get<std::uint64_t>() != 0;
    case Value::value_t::number_float: return v.get<double>() != 0.0;
    case Value::value_t::boolean: return v.get<bool>();
    default: return false;
  }
}

const Value& member(const Value& object, std::string_view key) {
  if (!object.is_object()) return nullValue();
  auto it = object.find(key);
  return it == object.end() ? nullValue() : *it;
}

bool hasMember(const Value& object, std::string_view key) {
  return object.is_object() && object.find(key) != object.end();
}

std::string memberText(const Value& object, std::string_view key) {
  const Value& v = member(object, key);
  return v.is_null() ? std::string() : describe(v);
}

std::optional<std::string> optionalMemberText(const Value& object, std::string_view key) {
  const Value& v = member(object, key);
  if (v.is_null()) return std::nullopt;
  return describe(v);
}

}  // namespace foundation
