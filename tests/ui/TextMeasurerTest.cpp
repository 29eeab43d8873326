/*
 * Checks text measurement: the fixed measurer's wrapping and line limits against exact sizes, the
 * Pango measurer against loose bounds, Label::sizeToFit through a measurer swapped in by
 * ScopedTextMeasurer, and how a font's weight reaches its Pango description and interface files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/InterfaceFile.h"
#include "ui/Label.h"
#include "ui/TextMeasurer.h"

using namespace ui;

struct FixedCase {
  const char* text;
  double maxWidth;
  int maxLines;
  Size expected;
};

// Prints a case's name: empty text prints as "empty", and text with any byte at or above 0x80
// prints as its byte count, so only ASCII text appears as written.
void PrintTo(const FixedCase& c, std::ostream* os) {
  const std::string text = c.text;
  const bool ascii = std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
  *os << (text.empty() ? "empty" : ascii ? text : std::to_string(text.size()) + " bytes of UTF-8") << " width "
      << c.maxWidth << " lines " << c.maxLines;
}

class FixedMeasurer : public testing::TestWithParam<FixedCase> {};

TEST_P(FixedMeasurer, WrapsAtBlanksElseAtCharacters) {
  FixedTextMeasurer m(0.5, 1.25);  // 10-point font: 5 per unit, 12.5 per line
  const auto& c = GetParam();
  EXPECT_EQ(m.measure(c.text, Font::systemFont(10), c.maxWidth, c.maxLines), c.expected) << c.text;
}

// Worked through at 10 points: "abcd" is 4 x 5 = 20 wide, and one 12.5 line reports as 13, so
// heights round up; empty text still takes one line's height; the two CJK paragraphs are 2 and 3
// characters, so 15 wide and 2 lines high; the emoji counts as 2 units, so 10 wide.
INSTANTIATE_TEST_SUITE_P(Cases, FixedMeasurer,
                         testing::Values(FixedCase{"abcd", 0, 1, {20, 13}}, FixedCase{"", 0, 0, {0, 13}},
                                         FixedCase{"ab cd ef", 25, 0, {25, 25}},    // "ab cd" | "ef"
                                         FixedCase{"abcdefgh", 20, 0, {20, 25}},    // "abcd" | "efgh"
                                         FixedCase{"abcdefgh", 20, 1, {20, 13}},    // cut to one line
                                         FixedCase{"中文\n第二行", 0, 0, {15, 25}},  // two paragraphs
                                         FixedCase{"😀", 0, 1, {10, 13}}), testsupport::CaseName());          // two UTF-16 units

TEST(PangoMeasurer, LongerTextIsWiderAndWrappedTextIsTaller) {
  PangoTextMeasurer m;
  const Font font = Font::systemFont(16);
  const Size one = m.measure("支付失败", font, 0, 1);
  const Size two = m.measure("支付失败支付失败", font, 0, 1);
  EXPECT_GT(one.width, 40);
  EXPECT_GT(two.width, one.width * 1.8);
  EXPECT_GE(one.height, m.lineHeight(font) - 1);
  // A limit just above the one-line width cannot hold the doubled text, so it must wrap to at
  // least two lines; the 1-point tolerances absorb rounding.
  const Size wrapped = m.measure("支付失败支付失败", font, one.width + 2, 0);
  EXPECT_LE(wrapped.width, one.width + 2);
  EXPECT_GE(wrapped.height, one.height * 2 - 1);
  EXPECT_EQ(m.measure("支付失败支付失败", font, one.width + 2, 1).height, one.height);
}

TEST(Label, SizesToFitItsTextOnOneOrManyLines) {
  ScopedTextMeasurer fixed(std::make_shared<FixedTextMeasurer>(0.5, 1.25));
  auto label = std::make_shared<Label>(Rect(10, 10, 30, 0));
  label->setFont(Font::boldSystemFont(16));
  label->setText("abcdefgh");  // 8 x 8 = 64 wide on one line
  label->sizeToFit();
  // Bold 16 gives 8 per character and 20 per line; with the default line count, the 30-point width
  // does not narrow the fit.
  EXPECT_EQ(label->frame(), Rect(10, 10, 64, 20));
  label->setFrame(Rect(10, 10, 30, 0));
  label->setNumberOfLines(0);
  // 30 / 8 = 3.75 fits three whole characters per line, so "abcdefgh" becomes abc | def | gh: 24
  // wide and 3 x 20 = 60 high.
  label->sizeToFit();
  EXPECT_EQ(label->frame(), Rect(10, 10, 24, 60)) << "three lines of three characters within 30 points";
  label->setText("");
  label->sizeToFit();
  // The measurer gives empty text one line's height, but an empty label fits to zero in both
  // directions.
  EXPECT_EQ(label->frame().size, (Size{0, 0}));
}

TEST(Font, WeightsReachPangoAndInterfaceFiles) {
  // The regular weight adds no word to the description, and isBold holds for Bold but not for
  // Medium.
  EXPECT_EQ(Font::systemFont(18, FontWeight::Medium).pangoDescription(), "Sans Medium 18px");
  EXPECT_EQ(Font::boldSystemFont(18).pangoDescription(), "Sans Bold 18px");
  EXPECT_EQ(Font::systemFont(18).pangoDescription(), "Sans 18px");
  EXPECT_TRUE(Font::boldSystemFont(18).isBold());
  EXPECT_FALSE(Font::systemFont(18, FontWeight::Medium).isBold());
  auto nib = InterfaceFile::parse(
      R"({"kind": "nib", "objects": [{"class": "Label", "font": {"size": 18, "weight": "medium"}}]})", {});
  ASSERT_TRUE(nib);
  auto label = std::dynamic_pointer_cast<Label>(nib->instantiateLastView());
  ASSERT_TRUE(label);
  EXPECT_EQ(label->font(), Font::systemFont(18, FontWeight::Medium));
}
