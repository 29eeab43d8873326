/*
 * Tests the loose conversions between JSON values and text. describe and numberText write values
 * as text, and integerValue, floatValue, doubleValue and boolValue read numbers and truth from
 * text or from any kind of value. member, hasMember and memberText read object fields. For input
 * they cannot use, the readers give zero, false, null or empty text instead of failing, and they
 * clamp numbers that do not fit.
 */
#include "foundation/ValueText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace foundation {
namespace {

// The bounds that integer reads clamp to.
constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();

struct DescribeCase {
  Value value;
  std::string text;
};

// Strings come out raw and whole doubles lose their point. Other reals use the shortest digits
// that read back, so 0.1 + 0.2 shows all seventeen. Booleans print as 1 and 0, null as (null), and
// containers as compact JSON with members in the order given.
TEST(DescribeTest, WritesEachKindOfValue) {
  const DescribeCase cases[] = {
      {"abc", "abc"},
      {"", ""},
      {"  blanks kept ", "  blanks kept "},
      {6, "6"},
      {-3, "-3"},
      {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
      {6.0, "6"},
      {6.5, "6.5"},
      {0.1, "0.1"},
      {-0.25, "-0.25"},
      {100.0, "100"},
      {1e21, "1e+21"},
      {0.1 + 0.2, "0.30000000000000004"},
      {true, "1"},
      {false, "0"},
      {nullptr, "(null)"},
      {Value::array({1, "a", nullptr}), R"([1,"a",null])"},
      {Value{{"b", 1}, {"a", "x y"}}, R"({"b":1,"a":"x y"})"},
      {Value::object(), "{}"},
  };
  for (const auto& c : cases) EXPECT_EQ(describe(c.value), c.text) << c.value.dump();
}

// A bad byte inside a container is replaced in the output instead of causing a throw.
TEST(DescribeTest, BrokenUtf8InsideAnArrayDoesNotThrow) {
  Value v = Value::array({std::string("ok\xff")});
  std::string text;
  ASSERT_NO_THROW(text = describe(v));
  EXPECT_EQ(text, "[\"ok\xEF\xBF\xBD\"]");
}

TEST(NumberTextTest, IntegersHaveNoPointAndRealsAreShortest) {
  EXPECT_EQ(numberText(std::int64_t{0}), "0");
  EXPECT_EQ(numberText(kMin), "-9223372036854775808");
  EXPECT_EQ(numberText(0.0), "0");
  // Negative zero prints without its sign.
  EXPECT_EQ(numberText(-0.0), "0");
  EXPECT_EQ(numberText(12.0), "12");
  // 2^53 is a whole number, so it prints with no point and no exponent.
  EXPECT_EQ(numberText(9007199254740992.0), "9007199254740992");
  EXPECT_EQ(numberText(19.99), "19.99");
  // 0.1f widened to double is not 0.1, and the shortest double form shows the difference.
  EXPECT_EQ(numberText(static_cast<double>(0.1f)), "0.10000000149011612");
  EXPECT_EQ(numberText(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(numberText(std::nan("")), "nan");
}

struct IntegerCase {
  std::string text;
  std::int64_t value;
};

// Blanks come first, then at most one sign, then digits up to the first other character. "12.9"
// stops at the point, "- 5" and "--5" read nothing, and too many digits clamp to the int64 bound
// for their sign.
TEST(IntegerValueTest, ReadsLeadingDecimalIntegerOfText) {
  const IntegerCase cases[] = {
      {"42", 42},
      {"  -17abc", -17},
      {"+5", 5},
      {"\t\n 8", 8},
      {"12.9", 12},
      {"007", 7},
      {"abc", 0},
      {"", 0},
      {"- 5", 0},
      {"--5", 0},
      {"1_2", 1},
      {"9223372036854775807", kMax},
      {"-9223372036854775808", kMin},
      {"99999999999999999999", kMax},
      {"-99999999999999999999", kMin},
  };
  for (const auto& c : cases) EXPECT_EQ(integerValue(c.text), c.value) << '"' << c.text << '"';
}

// Reals truncate toward zero. 1e30 and the largest uint64 clamp to the int64 bounds, NaN reads as
// 0, and arrays and objects give 0.
TEST(IntegerValueTest, ConvertsValuesAndSaturatesOutOfRangeReals) {
  EXPECT_EQ(integerValue(Value(3.9)), 3);
  EXPECT_EQ(integerValue(Value(-3.9)), -3);
  EXPECT_EQ(integerValue(Value(1e30)), kMax);
  EXPECT_EQ(integerValue(Value(-1e30)), kMin);
  EXPECT_EQ(integerValue(Value(std::nan(""))), 0);
  EXPECT_EQ(integerValue(Value(std::numeric_limits<std::uint64_t>::max())), kMax);
  EXPECT_EQ(integerValue(Value(true)), 1);
  EXPECT_EQ(integerValue(Value(false)), 0);
  EXPECT_EQ(integerValue(Value(" 12x")), 12);
  EXPECT_EQ(integerValue(Value()), 0);
  EXPECT_EQ(integerValue(Value::array({5})), 0);
  EXPECT_EQ(integerValue(Value{{"a", 5}}), 0);
}

struct FloatCase {
  std::string text;
  float value;
};

// The longest prefix that forms a number is read. An exponent with no digits is dropped, so "1e"
// is 1. "0x10" stops after the 0, and values below the float range read as 0.
TEST(FloatValueTest, ReadsLongestDecimalPrefixAsSinglePrecision) {
  const FloatCase cases[] = {
      {"3.5", 3.5f},
      {"  -2.25xyz", -2.25f},
      {"+7", 7.0f},
      {"1e3", 1000.0f},
      {"2.5E-1", 0.25f},
      {"1e", 1.0f},
      {"1e+", 1.0f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"0.1", 0.1f},
      {"19.99", 19.99f},
      {".", 0.0f},
      {"-", 0.0f},
      {"abc", 0.0f},
      {"", 0.0f},
      {"0x10", 0.0f},
      {"1e-60", 0.0f},
      {"0.0000000000000000000000000000000000000000000000000001", 0.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(floatValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(FloatValueTest, OverflowReadsAsInfinity) {
  EXPECT_EQ(floatValue("1e60"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(floatValue("-1e60"), -std::numeric_limits<float>::infinity());
  // Sixty nines are far past the float range, so they read as infinity.
  EXPECT_EQ(floatValue(std::string(60, '9')), std::numeric_limits<float>::infinity());
  EXPECT_EQ(doubleValue("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(doubleValue("1e-999"), 0.0);
}

TEST(FloatValueTest, ConvertsValues) {
  EXPECT_EQ(floatValue(Value(2.5)), 2.5f);
  EXPECT_EQ(floatValue(Value(0.1)), 0.1f);
  EXPECT_EQ(floatValue(Value("4.75")), 4.75f);
  EXPECT_EQ(floatValue(Value(3)), 3.0f);
  EXPECT_EQ(floatValue(Value(true)), 1.0f);
  EXPECT_EQ(floatValue(Value()), 0.0f);
  EXPECT_EQ(doubleValue(Value("0.1")), 0.1);
  EXPECT_EQ(doubleValue(Value(7)), 7.0);
  EXPECT_EQ(doubleValue(Value::array()), 0.0);
}

struct BoolCase {
  std::string text;
  bool value;
};

// After blanks and one optional sign, leading zeros are skipped and the next character decides: 1
// to 9, Y, y, T or t mean true. So "0y" is true, while "0.5" stops at the point and "--1" at the
// second sign.
TEST(BoolValueTest, TextIsTrueWhenFirstSignificantCharacterSaysSo) {
  const BoolCase cases[] = {
      {"1", true},     {"9", true},      {"Y", true},     {"y", true},      {"T", true},
      {"t", true},     {"yes", true},    {"true", true},  {"  007", true},  {"-1", true},
      {"  +t", true},  {"0001", true},   {"0", false},    {"", false},      {"   ", false},
      {"000", false},  {"+0", false},    {"0.5", false},  {"--1", false},   {"no", false},
      {"false", false}, {"N", false},    {"x1", false},   {"0y", true},     {"- 1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(boolValue(c.text), c.value) << '"' << c.text << '"';
}

// Any non-zero number is true, and text follows the rules above. Null, arrays and objects are
// false.
TEST(BoolValueTest, NumbersAreTrueWhenNotZero) {
  EXPECT_TRUE(boolValue(Value(1)));
  EXPECT_TRUE(boolValue(Value(-2)));
  EXPECT_TRUE(boolValue(Value(0.5)));
  EXPECT_FALSE(boolValue(Value(0)));
  EXPECT_FALSE(boolValue(Value(0.0)));
  EXPECT_TRUE(boolValue(Value(true)));
  EXPECT_FALSE(boolValue(Value(false)));
  EXPECT_TRUE(boolValue(Value("1")));
  EXPECT_FALSE(boolValue(Value("")));
  EXPECT_FALSE(boolValue(Value()));
  EXPECT_FALSE(boolValue(Value::array({1})));
  EXPECT_FALSE(boolValue(Value{{"a", 1}}));
}

// member gives null for a missing key or for a value that is not an object, so lookups can be
// chained. hasMember still counts a key whose value is null.
TEST(MemberTest, ToleratesMissingKeysAndNonObjects) {
  const Value reply{{"z", "1"}, {"n", 5}, {"gone", nullptr}, {"data", {{"id", 7}}}};
  EXPECT_EQ(member(reply, "z"), "1");
  EXPECT_EQ(member(member(reply, "data"), "id"), 7);
  EXPECT_TRUE(member(reply, "missing").is_null());
  EXPECT_TRUE(member(member(reply, "z"), "id").is_null());
  EXPECT_TRUE(member(Value::array({1}), "0").is_null());
  EXPECT_TRUE(hasMember(reply, "gone"));
  EXPECT_FALSE(hasMember(reply, "missing"));
  EXPECT_FALSE(hasMember(Value("z"), "z"));
  EXPECT_EQ(memberText(reply, "z"), "1");
  EXPECT_EQ(memberText(reply, "n"), "5");
  EXPECT_EQ(memberText(reply, "gone"), "");
  EXPECT_EQ(memberText(reply, "missing"), "");
  // memberText writes numbers and objects as text, and turns a null or missing member into empty
  // text.
  EXPECT_EQ(memberText(reply, "data"), R"({"id":7})");
  EXPECT_EQ(memberText(Value(), "z"), "");
}

}  // namespace
}  // namespace foundation
