/*
 * Checks the helpers that measure, index, cut and splice UTF-8 text in UTF-16 code units, and the
 * ASCII trimming, case and search helpers. Most cases sit in tables that pair an input with the
 * expected result, and a loop checks each one. Malformed bytes and unpaired surrogates are
 * expected to turn into replacement characters rather than fail.
 */
#include "foundation/Text.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

// The bytes fromUtf16 is expected to give for a unit it cannot pair, and utf16Substring for a
// surrogate pair it cuts in half.
const std::string kReplacement = "\xEF\xBF\xBD";

struct LengthCase {
  std::string text;
  std::size_t units;
};

// A character outside the basic plane takes two units, so "a😀b中" counts 1+2+1+1 = 5. Each bad byte
// counts as one unit, as its replacement does.
TEST(Utf16Test, CountsCodeUnits) {
  const LengthCase cases[] = {
      {"", 0},
      {"abc", 3},
      {"é", 1},
      {"中文", 2},
      {"😀", 2},
      {"a😀b中", 5},
      {"\xff", 1},
      {"a\xe4\xb8", 3},
  };
  // Both functions are checked against one table, so the counted length and the converted size are
  // held to the same numbers.
  for (const auto& c : cases) {
    EXPECT_EQ(utf16Length(c.text), c.units) << c.text;
    EXPECT_EQ(toUtf16(c.text).size(), c.units) << c.text;
  }
}

TEST(Utf16Test, RoundTripsWellFormedText) {
  const std::string text = "Orvanta 游戏 😀 é \x7f";
  EXPECT_EQ(fromUtf16(toUtf16(text)), text);
  EXPECT_EQ(toUtf16("a😀"), (std::u16string{u'a', 0xD83D, 0xDE00}));
}

struct MalformedCase {
  std::string bytes;
  std::u16string units;
};

// A cut-off sequence yields one replacement for each byte it did have. The byte that ends it
// early, such as z in the last case, is then read again as a character of its own.
TEST(Utf16Test, MalformedBytesReadAsReplacementCharacters) {
  const MalformedCase cases[] = {
      {"\xff", u"\uFFFD"},
      {"a\x80z", u"a\uFFFDz"},
      {"a\xe4\xb8", u"a\uFFFD\uFFFD"},
      {"\xc0\xaf", u"\uFFFD\uFFFD"},
      {"\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xe4z", u"\uFFFDz"},
  };
  for (const auto& c : cases) EXPECT_EQ(toUtf16(c.bytes), c.units);
}

// Each of these gives one replacement: a high unit at the end, a low unit with no high unit before
// it, and a high unit followed by a unit that is not low. The 'a' after it is kept.
TEST(Utf16Test, LoneSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(fromUtf16(std::u16string{0xD83D}), kReplacement);
  EXPECT_EQ(fromUtf16(std::u16string{0xDE00, u'a'}), kReplacement + "a");
  EXPECT_EQ(fromUtf16(std::u16string{0xD83D, u'a'}), kReplacement + "a");
}

// Indexes count UTF-16 units, so indexes 1 and 2 of "a😀" are the two halves of the pair. An index
// at or past the end gives a zero unit.
TEST(Utf16Test, UnitAtIndex) {
  EXPECT_EQ(utf16At("a😀", 0), u'a');
  EXPECT_EQ(utf16At("a😀", 1), char16_t{0xD83D});
  EXPECT_EQ(utf16At("a😀", 2), char16_t{0xDE00});
  EXPECT_EQ(utf16At("a😀", 3), u'\0');
  EXPECT_EQ(utf16At("中", 0), u'中');
  EXPECT_EQ(utf16At("", 0), u'\0');
}

struct SubstringCase {
  std::string text;
  std::size_t location;
  std::size_t length;
  std::string result;
};

// Location and length are in units and are clamped to the text. "中文字" from 1 for 5 gives the two
// units left, and a start at or past the end gives empty text.
TEST(Utf16Test, SubstringIsClampedToTheText) {
  const SubstringCase cases[] = {
      {"hello", 1, 3, "ell"},
      {"中文字", 1, 5, "文字"},
      {"a😀b", 1, 2, "😀"},
      {"a😀b", 1, 1, kReplacement},
      {"abc", 3, 1, ""},
      {"abc", 10, 2, ""},
      {"abc", 0, std::string::npos, "abc"},
      {"", 0, 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf16Substring(c.text, c.location, c.length), c.result)
        << c.text << " " << c.location << "+" << c.length;
  }
}

struct ReplaceCase {
  std::string text;
  std::size_t location;
  std::size_t length;
  std::string replacement;
  std::string result;
};

// A location past the end appends, as 5 does on "abc". A length that runs past the end removes up
// to the end, so "abc" from 1 for 100 with "" leaves "a".
TEST(Utf16Test, ReplaceIsClampedToTheText) {
  const ReplaceCase cases[] = {
      {"hello", 0, 1, "J", "Jello"},
      {"中文", 1, 1, "国", "中国"},
      {"abc", 3, 0, "d", "abcd"},
      {"abc", 5, 1, "d", "abcd"},
      {"abc", 1, 100, "", "a"},
      {"a😀b", 1, 2, "x", "axb"},
      {"", 0, 0, "新", "新"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf16Replace(c.text, c.location, c.length, c.replacement), c.result)
        << c.text << " " << c.location << "+" << c.length;
  }
}

// Without a second argument, space, tab, \n and \r are stripped from both ends. With " \t" only
// those two go, so the inner "\n" of the fifth case stays.
TEST(TextTest, TrimsBlanksAndLineBreaks) {
  EXPECT_EQ(trimmed(" \t1234 \n\r"), "1234");
  EXPECT_EQ(trimmed("a b"), "a b");
  EXPECT_EQ(trimmed(" \n "), "");
  EXPECT_EQ(trimmed(""), "");
  EXPECT_EQ(trimmed(" \tx\n\t ", " \t"), "x\n");
  EXPECT_EQ(trimmed("  ", " \t"), "");
}

// Case mapping changes only ASCII letters and leaves the multibyte 中 as it is. An empty needle
// counts as contained.
TEST(TextTest, AsciiCaseAndSearch) {
  EXPECT_EQ(lowercased("AbC-中Z"), "abc-中z");
  EXPECT_EQ(uppercased("AbC-中z"), "ABC-中Z");
  EXPECT_TRUE(startsWith("tovuBox://x", "tovuBox://"));
  EXPECT_FALSE(startsWith("tov", "tovuBox://"));
  EXPECT_TRUE(endsWith("icon.png", ".png"));
  EXPECT_FALSE(endsWith("icon.png", ".jpg"));
  EXPECT_TRUE(contains("a&b=c", "b="));
  EXPECT_TRUE(contains("abc", ""));
  EXPECT_FALSE(contains("abc", "d"));
}

}  // namespace
}  // namespace foundation
