/*
 * Tests parseStringsTable, which turns the text of a strings table into a key-to-text map, or
 * gives no value when the input is broken. It also tests readStringsTable, which does the same for
 * a file and gives no value for a missing one. The parameterized cases cover quoting, comments,
 * escapes, bare words, a key with no value, repeated keys, a UTF-8 byte order mark and UTF-8 text.
 * Hand-built UTF-16 input in both byte orders checks the decoding that a leading mark selects.
 */
#include "foundation/StringsTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

#include "support/TestSupport.h"

namespace foundation {
namespace {

// name becomes the test name through PrintTo and CaseName, and expected is compared whole with the
// parsed map.
struct TableCase {
  const char* name;
  std::string text;
  StringsTable expected;
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class StringsTableParsing : public testing::TestWithParam<TableCase> {};

TEST_P(StringsTableParsing, ReadsEntries) {
  auto table = parseStringsTable(GetParam().text);
  ASSERT_TRUE(table.has_value()) << GetParam().text;
  EXPECT_EQ(*table, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, StringsTableParsing,
    testing::Values(
        TableCase{"Plain", "\"confirm\" = \"OK\";\n\"cancel\"=\"Cancel\";", {{"confirm", "OK"}, {"cancel", "Cancel"}}},
        TableCase{"Empty", "", {}},
        TableCase{"OnlyComments", "/* nothing here */\n// nor here\n", {}},
        TableCase{"Comments",
                  "/* header\n   comment */\n\"a\" /* inline */ = // line\n \"b\"; // trailing\n\"c\" = \"d\";",
                  {{"a", "b"}, {"c", "d"}}},
        TableCase{"Escapes", R"("k" = "line\nnext\ttab \"quoted\" back\\slash \'single\'";)",
                  {{"k", "line\nnext\ttab \"quoted\" back\\slash 'single'"}}},
        TableCase{"UnicodeEscapes", R"("e" = "caf\U00e9"; "smile" = "\UD83D\UDE00"; "o" = "\101";)",
                  {{"e", "café"}, {"smile", "😀"}, {"o", "A"}}},
        TableCase{"Utf8Texts", "\"hint\" = \"提示\";\n\"确定\" = \"confirm\";", {{"hint", "提示"}, {"确定", "confirm"}}},
        TableCase{"BareWords", "key = value; other.key-1 = \"x y\";", {{"key", "value"}, {"other.key-1", "x y"}}},
        TableCase{"KeyAlone", "\"same\";", {{"same", "same"}}},
        TableCase{"LastOfTwiceWins", "\"a\" = \"1\"; \"a\" = \"2\";", {{"a", "2"}}},
        TableCase{"SingleQuotes", "'a' = 'it\"s';", {{"a", "it\"s"}}},
        TableCase{"Utf8ByteOrderMark", "\xEF\xBB\xBF\"a\" = \"b\";", {{"a", "b"}}}),
    testsupport::CaseName());

// Cases in order: no closing semicolon, an unclosed string, a missing value, an unclosed comment,
// a missing '=', a missing key, and a backslash that escapes the closing quote.
TEST(StringsTable, RejectsBrokenTables) {
  for (std::string bad : {"\"a\" = \"b\"", "\"a\" = \"b", "\"a\" = ;", "/* never closed", "\"a\" \"b\";", "= \"b\";",
                          "\"a\" = \"b\\"}) {
    EXPECT_FALSE(parseStringsTable(bad).has_value()) << bad;
  }
  // Invalid UTF-8 without a UTF-16 mark.
  EXPECT_FALSE(parseStringsTable("\"a\" = \"\xC3\x28\";").has_value());
}

// The output starts with the mark for the chosen order, then each UTF-16 unit as two bytes. An
// emoji is already two surrogate units in a u16string, so it becomes four bytes.
std::string utf16(const std::u16string& text, bool littleEndian) {
  std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t unit : text) {
    char hi = static_cast<char>(unit >> 8);
    char lo = static_cast<char>(unit & 0xFF);
    bytes += littleEndian ? std::string{lo, hi} : std::string{hi, lo};
  }
  return bytes;
}

TEST(StringsTable, ReadsUtf16WithEitherByteOrder) {
  std::u16string text = u"/* 本地化 */\n\"hint\" = \"提示\";\n\"emoji\" = \"😀\";\n";
  StringsTable expected = {{"hint", "提示"}, {"emoji", "😀"}};
  for (bool littleEndian : {true, false}) {
    auto table = parseStringsTable(utf16(text, littleEndian));
    ASSERT_TRUE(table.has_value()) << littleEndian;
    EXPECT_EQ(*table, expected);
  }
  std::string cut = utf16(text, true);
  // Dropping one byte leaves half a code unit at the end, and the whole table is refused.
  cut.pop_back();
  EXPECT_FALSE(parseStringsTable(cut).has_value());
}

TEST(StringsTable, ReadsFiles) {
  testsupport::TempDir dir;
  auto file = dir.path() / "SLocalizable.strings";
  std::ofstream(file, std::ios::binary) << utf16(u"\"confirm\" = \"確定\";", true);
  auto table = readStringsTable(file);
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(table->at("confirm"), "確定");
  // A missing file gives no value rather than an empty table.
  EXPECT_FALSE(readStringsTable(dir.path() / "missing.strings").has_value());
}

}  // namespace
}  // namespace foundation
