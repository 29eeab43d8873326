/*
 * Checks Decimal for exact arithmetic on money amounts, flooring to cents, parsing, plain-text
 * output and its limits. A table of cases runs one operation each and floors the result to two
 * places. Other tests cover parsing of signs, exponents and trailing text, NaN behaviour, and the
 * 38-digit precision.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "foundation/Decimal.h"
#include "support/TestSupport.h"

using foundation::Decimal;

namespace {

// One arithmetic case: op is * or -, and any other character adds.
struct ArithmeticCase {
  const char* name;
  const char* left;
  char op;
  const char* right;
  const char* expected;  // after floor(2)
};

void PrintTo(const ArithmeticCase& c, std::ostream* os) { *os << c.name; }

class DecimalArithmetic : public testing::TestWithParam<ArithmeticCase> {};

TEST_P(DecimalArithmetic, IsExactAndFloorsToCents) {
  const ArithmeticCase& c = GetParam();
  Decimal left = Decimal::parse(c.left), right = Decimal::parse(c.right);
  Decimal result = c.op == '*' ? left * right : c.op == '-' ? left - right : left + right;
  EXPECT_EQ(result.floor(2).text(), c.expected);
}

// 1.2.3 reads as 1.2, so times 2 gives 2.4. An empty string or "(null)" reads as no number, and
// the NaN carries through to the text. Flooring moves negatives away from zero: 0 - 0.001 floors
// to -0.01.
INSTANTIATE_TEST_SUITE_P(
    Amounts, DecimalArithmetic,
    testing::Values(
        // A binary float gives 8.491499... and so 8.49 only by luck; 0.7 x 3 would give 2.09.
        ArithmeticCase{"NineNinetyNineAtEightyFivePercent", "9.99", '*', "0.850000", "8.49"},
        ArithmeticCase{"SevenTenthsTimesThree", "0.7", '*', "3", "2.1"},
        ArithmeticCase{"TenAtNinetyPercent", "10", '*', "0.900000", "9"},
        ArithmeticCase{"CouponThenDiscount", "8", '*', "0.900000", "7.2"},
        ArithmeticCase{"NoDiscount", "6.00", '*', "1.000000", "6"},
        ArithmeticCase{"CouponOff", "10", '-', "2", "8"},
        ArithmeticCase{"CouponLargerThanTheAmount", "10", '-', "12", "-2"},
        ArithmeticCase{"FloorGoesDownForNegatives", "0", '-', "0.001", "-0.01"},
        ArithmeticCase{"FloorCutsThirdPlace", "7.199", '+', "0", "7.19"},
        ArithmeticCase{"SumsExactTenths", "0.1", '+', "0.2", "0.3"},
        ArithmeticCase{"LargeAmountsStayExact", "123456789012345.67", '*', "1", "123456789012345.67"},
        ArithmeticCase{"ReadingStopsWhereTheNumberStops", "1.2.3", '*', "2", "2.4"},
        ArithmeticCase{"NoNumberGivesNoNumber", "", '-', "2", "NaN"},
        ArithmeticCase{"NoNumberOnTheRight", "10", '-', "(null)", "NaN"}),
    testsupport::CaseName());

// A leading space and sign are accepted, trailing zeros dropped and exponents expanded. Text after
// the number is ignored, while a lone sign or letters give NaN. Neither zero nor NaN is negative,
// and NaN is unequal to itself.
TEST(Decimal, ReadsSignsExponentsAndTrailingTextAndWritesPlainText) {
  EXPECT_EQ(Decimal::parse(" -1.50").text(), "-1.5");
  EXPECT_EQ(Decimal::parse("+3").text(), "3");
  EXPECT_EQ(Decimal::parse("2.5e2").text(), "250");
  EXPECT_EQ(Decimal::parse("25e-3").text(), "0.025");
  EXPECT_EQ(Decimal::parse("8元").text(), "8");
  EXPECT_EQ(Decimal::parse(".5").text(), "0.5");
  EXPECT_EQ(Decimal::parse("0.000").text(), "0");
  EXPECT_TRUE(Decimal::parse("-").isNaN());
  EXPECT_TRUE(Decimal::parse("abc").isNaN());
  EXPECT_TRUE(Decimal::parse("-2").isNegative());
  EXPECT_FALSE(Decimal::parse("0").isNegative());
  EXPECT_FALSE(Decimal::notANumber().isNegative());
  EXPECT_EQ(Decimal::parse("1.50"), Decimal::parse("1.5"));
  EXPECT_FALSE(Decimal::notANumber() == Decimal::notANumber());
  EXPECT_EQ(Decimal::fromInteger(-120).text(), "-120");
}

// Forty 9s keep 38 significant digits but also their magnitude, so the text is 38 nines then 00,
// and its square has 80 digits. 1e100 squared becomes NaN, 1e-200 reads as zero, and two 38-digit
// maxima sum to 39 digits.
TEST(Decimal, KeepsThirtyEightDigitsAndRefusesWhatCannotBeHeld) {
  const std::string forty(40, '9');
  // The digits beyond the precision are cut off; the number keeps its size.
  EXPECT_EQ(Decimal::parse(forty).text(), std::string(38, '9') + "00");
  EXPECT_EQ((Decimal::parse(forty) * Decimal::parse(forty)).text().size(), 80u);
  EXPECT_TRUE((Decimal::parse("1e100") * Decimal::parse("1e100")).isNaN());
  EXPECT_TRUE(Decimal::parse("1e-200").isZero());
  EXPECT_EQ((Decimal::parse(std::string(38, '9')) + Decimal::parse(std::string(38, '9'))).text().size(), 39u);
}

}  // namespace
