#pragma once
// Exact decimal numbers for money: a signed mantissa of at most 38 decimal digits times a power
// of ten. Amounts such as 9.99 x 0.85 come out exactly (8.4915), never through binary floating
// point, and are cut to cents with floor(2). Results that need more than 38 digits keep the 38
// most significant ones (the rest is cut off, as a fixed-precision decimal does); a result too
// large to hold, or arithmetic on a text that held no number, is not-a-number.
#include <cstdint>
#include <string>
#include <string_view>

namespace foundation {

class Decimal {
 public:
  static constexpr int kMaxDigits = 38;
  static constexpr int kMaxExponent = 127;
  static constexpr int kMinExponent = -128;

  // Zero.
  Decimal() = default;
  static Decimal notANumber();
  static Decimal fromInteger(std::int64_t value);
  // The number at the start of text: optional blanks, an optional sign, digits with an optional
  // point and more digits, an optional exponent ("e-2"). Reading stops where the number stops,
  // so "1.2.3" is 1.2 and "8元" is 8; a text that starts with no number is not-a-number.
  static Decimal parse(std::string_view text);

  bool isNaN() const { return nan_; }
  bool isNegative() const { return !nan_ && mantissa_ < 0; }
  bool isZero() const { return !nan_ && mantissa_ == 0; }

  // Not-a-number in gives not-a-number out.
  Decimal operator+(const Decimal& other) const;
  Decimal operator-(const Decimal& other) const;
  Decimal operator*(const Decimal& other) const;
  // Rounded toward negative infinity to the given number of decimal places (7.199 -> 7.19,
  // -0.001 -> -0.01).
  Decimal floor(int places) const;

  // Exact equality of value (1.50 == 1.5); not-a-number equals nothing.
  bool operator==(const Decimal& other) const;
  // Plain text: no exponent, no trailing zeros, no point for whole numbers ("9", "7.2", "8.49",
  // "-0.5", "0"); "NaN" for not-a-number.
  std::string text() const;

 private:
  using Int = __int128;
  Decimal(Int mantissa, int exponent);
  // Trailing zeros of the mantissa moved into the exponent; an exponent beyond the range
  // gives not-a-number (too large) or zero (too small).
  static Decimal normalized(Int mantissa, int exponent);

  Int mantissa_ = 0;
  int exponent_ = 0;
  bool nan_ = false;
};

}  // namespace foundation
