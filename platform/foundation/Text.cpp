/*
 * Converts between UTF-8 and UTF-16 code units, and offers small ASCII string helpers. All
 * decoding goes through decodeUtf8, which turns each bad byte into U+FFFD and moves on by one
 * byte, while encodeUtf8 writes code points back. The UTF-16 index helpers convert the whole text
 * to units on every call, work on the units, then convert back, so each call costs time linear in
 * the text.
 */
#include "foundation/Text.h"

#include <algorithm>

namespace foundation {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at pos and moves pos past it. A byte that does not start a well-formed
// sequence (stray continuation, overlong form, surrogate, beyond U+10FFFF, cut short) reads as
// U+FFFD and only that byte is consumed, so broken input never swallows the text after it.
char32_t decodeUtf8(std::string_view s, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  // ASCII takes one byte, with no further checks.
  unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  std::size_t length;
  char32_t cp;
  char32_t minimum;
  // The lead byte's high bits give the sequence length. minimum catches overlong forms: C0 80
  // decodes to 0, which is below 0x80, and becomes U+FFFD.
  if ((b0 & 0xE0) == 0xC0) length = 2, cp = b0 & 0x1F, minimum = 0x80;
  else if ((b0 & 0xF0) == 0xE0) length = 3, cp = b0 & 0x0F, minimum = 0x800;
  else if ((b0 & 0xF8) == 0xF0) length = 4, cp = b0 & 0x07, minimum = 0x10000;
  else {
    // A stray continuation byte (10xxxxxx) or a lead of 0xF8 or above.
    ++pos;
    return kReplacement;
  }
  // A sequence cut off by the end of the text.
  if (pos + length > s.size()) {
    ++pos;
    return kReplacement;
  }
  for (std::size_t i = 1; i < length; ++i) {
    unsigned char b = byte(pos + i);
    // Only one byte is consumed on failure, so E2 41 reads as U+FFFD then 'A' instead of eating
    // the 'A'.
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // ED A0 80 decodes to 0xD800, a surrogate, and F4 90 80 80 to 0x110000, beyond the range; both
  // become U+FFFD.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += length;
  return cp;
}

// No range check here: both callers pass only scalar values, namely non-surrogate units, joined
// pairs from 0x10000 up, or U+FFFD.
void encodeUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool isAsciiBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::u16string toUtf16(std::string_view utf8) {
  std::u16string out;
  // Each UTF-16 unit comes from at least one UTF-8 byte, so the input size is an upper bound.
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t cp = decodeUtf8(utf8, pos);
    // U+1F600: 0xF600 >> 10 is 0x3D, giving D83D, and 0xF600 & 0x3FF is 0x200, giving DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string fromUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t unit = utf16[i];
    // A high half joins only with an immediately following low half. A low half first, or a lone
    // half, gives U+FFFD.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      encodeUtf8(0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00), out);
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      encodeUtf8(kReplacement, out);  // half of a pair has no UTF-8 form
    } else {
      encodeUtf8(unit, out);
    }
  }
  return out;
}

std::size_t utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  // Counts without building the string: four-byte sequences count 2 and everything else, bad bytes
  // included, counts 1.
  for (std::size_t pos = 0; pos < utf8.size();) units += decodeUtf8(utf8, pos) >= 0x10000 ? 2 : 1;
  return units;
}

char16_t utf16At(std::string_view utf8, std::size_t index) {
  std::u16string units = toUtf16(utf8);
  // A real NUL unit and an out-of-range index both answer 0.
  return index < units.size() ? units[index] : u'\0';
}

std::string utf16Substring(std::string_view utf8, std::size_t location, std::size_t length) {
  std::u16string units = toUtf16(utf8);
  // A location past the end gives empty, and substr clamps the length. A range that takes only the
  // first unit of a pair yields U+FFFD for it.
  if (location >= units.size()) return {};
  return fromUtf16(std::u16string_view(units).substr(location, length));
}

std::string utf16Replace(std::string_view utf8, std::size_t location, std::size_t length,
                         std::string_view replacement) {
  std::u16string units = toUtf16(utf8);
  // Clamped in order: location 10 in a 3-unit text becomes 3 and the length becomes 0, so the
  // replacement is appended.
  location = std::min(location, units.size());
  length = std::min(length, units.size() - location);
  units.replace(location, length, toUtf16(replacement));
  return fromUtf16(units);
}

std::string trimmed(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isAsciiBlank(text[begin])) ++begin;
  while (end > begin && isAsciiBlank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string trimmed(std::string_view text, std::string_view characters) {
  std::size_t begin = text.find_first_not_of(characters);
  // Text made only of the given characters trims to empty.
  if (begin == std::string_view::npos) return {};
  std::size_t end = text.find_last_not_of(characters);
  return std::string(text.substr(begin, end - begin + 1));
}

std::string lowercased(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Bytes of multibyte UTF-8 are all 0x80 or above, so they pass through untouched.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string uppercased(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
bool endsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }
bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace foundation
