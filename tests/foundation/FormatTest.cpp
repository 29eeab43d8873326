/*
 * Checks format, which fills a printf format from C++ arguments (std::string included), and
 * formatObjects, which fills one from the elements of a Value. In formatObjects, %@ writes any
 * value as text and the numeric conversions convert strings and numbers. Missing arguments print
 * as (null) or zero, and a Value that is not an array is taken as the single argument. Conversions
 * it does not handle are copied unchanged.
 */
#include "foundation/Format.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

TEST(FormatTest, FollowsPrintfForTheSystemsFormats) {
  EXPECT_EQ(format("%.2f", 6.0), "6.00");
  // 0.1f * 3 is not exactly 0.3 as a float, but rounding to two places gives 0.30.
  EXPECT_EQ(format("%.2f", 0.1f * 3), "0.30");
  EXPECT_EQ(format("%.0f", 2.5), "2");  // halves go to the even neighbour
  EXPECT_EQ(format("%.0f", 3.5), "4");
  // "%.f" means a precision of zero, so 2.6 rounds to 3.
  EXPECT_EQ(format("X %.f", 2.6f), "X 3");
  EXPECT_EQ(format("%ld", 10L), "10");
  EXPECT_EQ(format("%d平台币", 12), "12平台币");
  EXPECT_EQ(format("%02X", 10), "0A");
  EXPECT_EQ(format("%02x", 255), "ff");
  EXPECT_EQ(format("（%.1f折）", 0.85f * 10), "（8.5折）");
  EXPECT_EQ(format("%s=%s", std::string("key"), "value"), "key=value");
  EXPECT_EQ(format("100%%"), "100%");
  EXPECT_EQ(format(""), "");
}

TEST(FormatTest, LongResultsAreWhole) {
  std::string part(1000, 'a');
  // Each part is 1000 characters, so the result is 2003 characters and must come back whole.
  std::string out = format("<%s|%s>", part, part);
  EXPECT_EQ(out, "<" + part + "|" + part + ">");
}

struct ObjectsCase {
  std::string format;
  Value args;
  std::string text;
};

TEST(FormatObjectsTest, WritesValuesIntoTheFormat) {
  // A few traced cases: "12" under %d reads as 12 and 7.9 truncates to 7. In "%*d" the width 3
  // comes from the first element and the value 5 from the second. %C writes code point 0x4E2D as
  // UTF-8, while the lone surrogate 0xD800 becomes U+FFFD. %hhd keeps 300 − 256 = 44, and %@ on an
  // object writes compact JSON.
  const ObjectsCase cases[] = {
      {"%@元", Value::array({"6.5"}), "6.5元"},
      {"%@元", Value::array({6.5}), "6.5元"},
      {"%@元", Value::array({6}), "6元"},
      {"满%@减%@", Value::array({100, "10"}), "满100减10"},
      {"%@%@%@", Value::array({"tovuBox://", "tradeDetail_", 42}), "tovuBox://tradeDetail_42"},
      {"剩余:%@%%", Value::array({35}), "剩余:35%"},
      {"%@", Value::array({nullptr}), "(null)"},
      {"%@", Value::array({true}), "1"},
      {"%@", Value::array({Value{{"a", 1}}}), R"({"a":1})"},
      {"%d平台币", Value::array({"12"}), "12平台币"},
      {"%d", Value::array({7.9}), "7"},
      {"%ld", Value::array({10}), "10"},
      {"%lld", Value::array({"-9000000000"}), "-9000000000"},
      {"%.2f", Value::array({"3"}), "3.00"},
      {"%.1f", Value::array({8.5}), "8.5"},
      {"%.f", Value::array({2.6}), "3"},
      {"%02X", Value::array({10}), "0A"},
      {"%s", Value::array({"text"}), "text"},
      {"%5@|", Value::array({"ab"}), "   ab|"},
      {"%-4d|", Value::array({7}), "7   |"},
      {"%*d", Value::array({3, 5}), "  5"},
      {"%-*d|", Value::array({3, 5}), "5  |"},
      {"%.*f", Value::array({1, 2.25}), "2.2"},
      {"%C", Value::array({0x4E2D}), "中"},
      {"%C", Value::array({0xD800}), "\xEF\xBF\xBD"},
      {"%c", Value::array({65}), "A"},
      {"%hhd", Value::array({300}), "44"},
      {"           %@", Value::array({"title"}), "           title"},
      {"no conversions", Value::array({1}), "no conversions"},
      {"%%d", Value::array({1}), "%d"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatObjects(c.format, c.args), c.text) << c.format << " " << c.args.dump();
  }
}

TEST(FormatObjectsTest, MissingArgumentsPrintAsNullOrZero) {
  EXPECT_EQ(formatObjects("%@:%@", Value::array({"a"})), "a:(null)");
  // With no elements at all, %d gives 0, %.2f gives 0.00 and %s gives (null).
  EXPECT_EQ(formatObjects("%d/%.2f/%s", Value::array()), "0/0.00/(null)");
  // A null Value counts as one null argument and prints as (null).
  EXPECT_EQ(formatObjects("%@", Value()), "(null)");
}

TEST(FormatObjectsTest, ANonArrayIsTheOneArgument) {
  EXPECT_EQ(formatObjects("回调 = %@", Value{{"code", 9000}}), R"(回调 = {"code":9000})");
  // A string Value fills only the first %@, and the second has nothing left to print.
  EXPECT_EQ(formatObjects("%@ %@", Value("once")), "once (null)");
}

TEST(FormatObjectsTest, UnknownOrUnsafeConversionsStayAsWritten) {
  // %n and %p, a trailing lone % and an oversized width are copied as written rather than
  // converted. Arguments after a skipped conversion still go to the next conversion, so "x" fills
  // %@.
  EXPECT_EQ(formatObjects("a%nb", Value::array({1})), "a%nb");
  EXPECT_EQ(formatObjects("%p|%@", Value::array({"x"})), "%p|x");
  EXPECT_EQ(formatObjects("end %", Value::array()), "end %");
  EXPECT_EQ(formatObjects("%99999999d", Value::array({1})), "%99999999d");
}

}  // namespace
}  // namespace foundation
