/*
 * Parses strings tables in two steps. The bytes are first decoded to UTF-16 code units, from text
 * marked as UTF-16 in either byte order or from UTF-8 with or without its mark. A small parser
 * then walks the units as key = value; entries into a sorted map of UTF-8 strings. Any malformed
 * point, such as a bad escape, an unclosed quote or comment, or a missing ';', makes the whole
 * result nullopt, never a partial table. readStringsTable first reads the file with a size cap.
 */
#include "foundation/StringsTable.h"

#include <glib.h>

#include "foundation/Files.h"
#include "foundation/Text.h"

namespace foundation {
namespace {

// 16 << 20 bytes, that is 16 MiB, the most readFile may return here.
constexpr std::uintmax_t kMaxFileSize = 16u << 20;

// The file's text as UTF-16 code units, so that \U escapes of surrogate pairs join naturally.
std::optional<std::u16string> decodeText(const std::string& bytes) {
  // compare with a shorter bytes gives non-zero, so empty or one-byte input matches no mark.
  auto starts = [&](std::string_view mark) { return bytes.compare(0, mark.size(), mark) == 0; };
  bool littleEndian = starts("\xFF\xFE");
  if (littleEndian || starts("\xFE\xFF")) {
    // An odd byte count cannot be whole code units. The mark's two bytes are skipped by starting
    // at 2, so the reserve of size/2 - 1 cannot underflow.
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::u16string units;
    units.reserve(bytes.size() / 2 - 1);
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
      // The byte order picks which byte of each pair is the high one.
      auto lo = static_cast<unsigned char>(bytes[littleEndian ? i : i + 1]);
      auto hi = static_cast<unsigned char>(bytes[littleEndian ? i + 1 : i]);
      units.push_back(static_cast<char16_t>(hi << 8 | lo));
    }
    return units;
  }
  std::string_view utf8(bytes);
  // Unmarked text is taken as UTF-8; its mark, if present, is dropped before validation.
  if (starts("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  // Text that is neither marked UTF-16 nor valid UTF-8 is some other encoding we cannot read.
  if (!g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), nullptr)) return std::nullopt;
  return toUtf16(utf8);
}

// Characters allowed in an unquoted token, so `page.title = Home;` needs no quotes.
bool isBareChar(char16_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$' || c == ':' || c == '.' || c == '/' || c == '-';
}

int hexDigit(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Parser {
 public:
  explicit Parser(std::u16string text) : s_(std::move(text)) {}

  // Each pass reads one entry. Reaching the end after blanks and comments succeeds, so empty text
  // gives an empty table.
  std::optional<StringsTable> parse() {
    StringsTable table;
    for (;;) {
      if (!skipBlanksAndComments()) return std::nullopt;
      if (atEnd()) return table;
      auto key = token();
      if (!key) return std::nullopt;
      if (!skipBlanksAndComments()) return std::nullopt;
      // "key"; alone stands for "key" = "key".
      std::u16string value = *key;
      if (peek() == u'=') {
        ++pos_;
        if (!skipBlanksAndComments()) return std::nullopt;
        auto v = token();
        if (!v) return std::nullopt;
        value = std::move(*v);
        if (!skipBlanksAndComments()) return std::nullopt;
      }
      // Every entry, including the last one, must end with ';'.
      if (peek() != u';') return std::nullopt;
      ++pos_;
      // A key that stands twice keeps its last value.
      table[fromUtf16(*key)] = fromUtf16(value);
    }
  }

 private:
  bool atEnd() const { return pos_ >= s_.size(); }
  char16_t peek() const { return atEnd() ? 0 : s_[pos_]; }

  // False on a comment that never ends.
  bool skipBlanksAndComments() {
    while (!atEnd()) {
      char16_t c = s_[pos_];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == 0xFEFF ||
          c == 0x2028 || c == 0x2029) {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '*') {
        auto end = s_.find(u"*/", pos_ + 2);
        if (end == std::u16string::npos) return false;
        pos_ = end + 2;
      } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/') {
        while (!atEnd() && s_[pos_] != '\n' && s_[pos_] != '\r') ++pos_;
      } else {
        break;
      }
    }
    return true;
  }

  // The first character decides: a quote of either kind starts a quoted token, and anything else
  // must be a non-empty run of bare characters, so a stray '=' where a key belongs fails.
  std::optional<std::u16string> token() {
    if (peek() == u'"' || peek() == u'\'') return quoted();
    std::size_t start = pos_;
    while (!atEnd() && isBareChar(s_[pos_])) ++pos_;
    if (pos_ == start) return std::nullopt;
    return s_.substr(start, pos_ - start);
  }

  std::optional<std::u16string> quoted() {
    // The opening quote is the only closing one, so 'say "hi"' needs no escapes.
    char16_t quote = s_[pos_++];
    std::u16string out;
    while (!atEnd()) {
      char16_t c = s_[pos_++];
      if (c == quote) return out;
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      // A backslash as the last unit of the text fails the table.
      if (atEnd()) return std::nullopt;
      char16_t e = s_[pos_++];
      switch (e) {
        case 'n': out.push_back('\n'); break;
        case 't': out.push_back('\t'); break;
        case 'r': out.push_back('\r'); break;
        case 'a': out.push_back('\a'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'v': out.push_back('\v'); break;
        case 'U':
        case 'u': {
          // Up to four hex digits give one UTF-16 code unit; pairs of escapes give the
          // characters beyond the basic plane.
          unsigned unit = 0;
          int digits = 0;
          for (; digits < 4 && !atEnd() && hexDigit(s_[pos_]) >= 0; ++digits)
            unit = unit * 16 + static_cast<unsigned>(hexDigit(s_[pos_++]));
          if (digits == 0) return std::nullopt;
          out.push_back(static_cast<char16_t>(unit));
          break;
        }
        default:
          if (e >= '0' && e <= '7') {
            // Up to three octal digits: \101 gives 65 ('A'), and \0 gives a NUL unit. \8 is not
            // octal, so it falls to the literal branch.
            unsigned unit = e - '0';
            for (int i = 1; i < 3 && !atEnd() && s_[pos_] >= '0' && s_[pos_] <= '7'; ++i)
              unit = unit * 8 + (s_[pos_++] - '0');
            out.push_back(static_cast<char16_t>(unit));
          } else {
            // \" \' \\ and any other escaped character stand for themselves.
            out.push_back(e);
          }
      }
    }
    // Text that ends before the closing quote fails the table.
    return std::nullopt;
  }

  std::u16string s_;
  std::size_t pos_ = 0;
};

}  // namespace

// Undecodable bytes give nullopt before any parsing.
std::optional<StringsTable> parseStringsTable(const std::string& bytes) {
  auto text = decodeText(bytes);
  if (!text) return std::nullopt;
  return Parser(std::move(*text)).parse();
}

std::optional<StringsTable> readStringsTable(const std::filesystem::path& file) {
  auto bytes = readFile(file, kMaxFileSize);
  if (!bytes) return std::nullopt;
  return parseStringsTable(*bytes);
}

}  // namespace foundation
