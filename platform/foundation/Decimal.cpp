/*
 * Implements Decimal on a 128-bit mantissa and a power-of-ten exponent. parse, the arithmetic
 * operators and floor build their results through normalized, which moves trailing zeros into the
 * exponent and applies the exponent range, so one value has one form and operator== can compare
 * fields directly. Addition aligns exponents before adding, multiplication trims operand digits
 * until the product fits, and digits beyond 38 are cut off, never rounded.
 */
#include "foundation/Decimal.h"

#include <algorithm>
#include <cctype>

namespace foundation {

namespace {

using Int = __int128;

// n reaches at most 38 here, and 10^38 still fits in a signed 128-bit integer.
Int powerOfTen(int n) {
  Int p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// 10^38: the first value the mantissa may not reach.
const Int kLimit = powerOfTen(Decimal::kMaxDigits);

Int magnitude(Int v) { return v < 0 ? -v : v; }

// Zero counts as one digit, so a zero operand never reads as having no digits.
int digitCount(Int v) {
  v = magnitude(v);
  int n = 1;
  while (v >= 10) {
    v /= 10;
    ++n;
  }
  return n;
}

bool fits(Int v) { return magnitude(v) < kLimit; }

}  // namespace

Decimal::Decimal(Int mantissa, int exponent) : mantissa_(mantissa), exponent_(exponent) {}

Decimal Decimal::notANumber() {
  Decimal d;
  d.nan_ = true;
  return d;
}

Decimal Decimal::fromInteger(std::int64_t value) { return normalized(value, 0); }

// Example: mantissa 8490, exponent -2 becomes 849, -1. Below kMinExponent the extra digits are
// divided off, so 12345 at -130 becomes 123 at -128; a cut over 38 digits removes every digit and
// gives zero.
Decimal Decimal::normalized(Int mantissa, int exponent) {
  if (mantissa == 0) return Decimal();
  while (mantissa % 10 == 0) {
    mantissa /= 10;
    ++exponent;
  }
  if (exponent > kMaxExponent) return notANumber();
  if (exponent < kMinExponent) {
    int cut = kMinExponent - exponent;
    if (cut > kMaxDigits) return Decimal();
    mantissa /= powerOfTen(cut);
    exponent = kMinExponent;
    if (mantissa == 0) return Decimal();
  }
  return Decimal(mantissa, exponent);
}

Decimal Decimal::parse(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  Int mantissa = 0;
  int exponent = 0;
  int digits = 0;  // significant digits kept
  bool any = false;
  auto take = [&](char c, bool afterPoint) {
    any = true;
    // Once 38 significant digits are kept, later digits are dropped unrounded; leading zeros never
    // count toward the 38, since digits grows only once the mantissa is nonzero.
    if (digits == kMaxDigits) {
      // Beyond the precision: a digit before the point still counts as a power of ten.
      if (!afterPoint) ++exponent;
      return;
    }
    mantissa = mantissa * 10 + (c - '0');
    if (mantissa != 0) ++digits;
    if (afterPoint) --exponent;
  };
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) take(text[i++], false);
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) take(text[i++], true);
  }
  if (!any) return notANumber();
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool negativeExponent = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
    if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
      long value = 0;
      while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
        // The clamp keeps a long run of exponent digits from overflowing; normalized then turns an
        // exponent this far out into not-a-number or zero.
        value = std::min(value * 10 + (text[j++] - '0'), 100000L);
      }
      exponent += static_cast<int>(negativeExponent ? -value : value);
    }
  }
  if (mantissa == 0) return Decimal();
  return normalized(negative ? -mantissa : mantissa, exponent);
}

// Example: 1.5 (15, -1) plus 2 (2, 0) scales 2 to 20 at -1 and gives 35 at -1, that is 3.5.
Decimal Decimal::operator+(const Decimal& other) const {
  if (nan_ || other.nan_) return notANumber();
  if (mantissa_ == 0) return other;
  if (other.mantissa_ == 0) return *this;
  // Bring the operand with the larger exponent down to the other's; where that would need
  // more than 38 digits, the finer operand loses its last digits instead.
  Int a = mantissa_, b = other.mantissa_;
  int ea = exponent_, eb = other.exponent_;
  if (ea < eb) {
    std::swap(a, b);
    std::swap(ea, eb);
  }
  while (ea > eb) {
    if (digitCount(a) < kMaxDigits) {
      a *= 10;
      --ea;
    } else {
      b /= 10;
      ++eb;
    }
  }
  // The sum of two 38-digit mantissas may carry past what the mantissa holds.
  if (digitCount(a) == kMaxDigits || digitCount(b) == kMaxDigits) {
    a /= 10;
    b /= 10;
    ++ea;
  }
  return normalized(a + b, ea);
}

Decimal Decimal::operator-(const Decimal& other) const {
  if (other.nan_) return notANumber();
  Decimal negated = other;
  negated.mantissa_ = -negated.mantissa_;
  return *this + negated;
}

// Example: 9.99 (999, -2) times 0.85 (85, -2) is 84915 at -4, that is 8.4915; the loop runs only
// when the product would pass 38 digits.
Decimal Decimal::operator*(const Decimal& other) const {
  if (nan_ || other.nan_) return notANumber();
  Int a = mantissa_, b = other.mantissa_;
  int exponent = exponent_ + other.exponent_;
  Int product = 0;
  // Cut the longer operand's last digits until the product holds in 38 digits.
  while (__builtin_mul_overflow(a, b, &product) || !fits(product)) {
    if (digitCount(a) >= digitCount(b)) a /= 10;
    else b /= 10;
    ++exponent;
  }
  return normalized(product, exponent);
}

// Example: 7.199 (7199, -3) to 2 places cuts one digit to 719; for -0.001 (-1, -3) the division
// truncates toward zero to 0, and the remainder with a negative sign lowers it to -1, giving
// -0.01.
Decimal Decimal::floor(int places) const {
  if (nan_ || mantissa_ == 0 || exponent_ >= -places) return *this;
  int cut = -places - exponent_;
  Int quotient = 0;
  bool remainder = false;
  // The mantissa has at most 38 digits, so a cut this deep removes all of them.
  if (cut > kMaxDigits) {
    remainder = true;  // every digit is below the last place kept
  } else {
    Int divisor = powerOfTen(cut);
    quotient = mantissa_ / divisor;
    remainder = mantissa_ % divisor != 0;
  }
  if (remainder && mantissa_ < 0) quotient -= 1;
  return normalized(quotient, -places);
}

bool Decimal::operator==(const Decimal& other) const {
  if (nan_ || other.nan_) return false;
  return mantissa_ == other.mantissa_ && (mantissa_ == 0 || exponent_ == other.exponent_);
}

// Example: mantissa 5 at exponent -3 pads "5" to "0005" and splits it into "0.005".
std::string Decimal::text() const {
  if (nan_) return "NaN";
  if (mantissa_ == 0) return "0";
  std::string digits;
  for (Int v = magnitude(mantissa_); v > 0; v /= 10) digits.insert(digits.begin(), static_cast<char>('0' + v % 10));
  std::string out;
  if (exponent_ >= 0) {
    out = digits + std::string(static_cast<std::size_t>(exponent_), '0');
  } else {
    auto fraction = static_cast<std::size_t>(-exponent_);
    if (digits.size() <= fraction) digits.insert(0, fraction - digits.size() + 1, '0');
    out = digits.substr(0, digits.size() - fraction) + "." + digits.substr(digits.size() - fraction);
  }
  return mantissa_ < 0 ? "-" + out : out;
}

}  // namespace foundation
