/*
 * Checks Rect: parsing from and formatting to the "{{x, y}, {w, h}}" text form, and the rules for
 * null and empty, half-open containment, intersection, union, standardizing and insets.
 * Parameterised cases pair a text with the rect it must give.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "support/TestSupport.h"
#include "ui/Geometry.h"

using ui::Rect;

struct RectTextCase {
  const char* text;
  Rect rect;
};

// A case is named after its text, and "empty" when the text is empty.
void PrintTo(const RectTextCase& c, std::ostream* os) { *os << (*c.text ? c.text : "empty"); }

class RectFromString : public testing::TestWithParam<RectTextCase> {};

TEST_P(RectFromString, ReadsTheNumbersInOrder) {
  EXPECT_EQ(ui::rectFromString(GetParam().text), GetParam().rect) << GetParam().text;
}

// A missing size pair reads as zero width and height. Text that is not in the form, including the
// empty string, gives the zero rect. Pairs beyond the first two are ignored.
INSTANTIATE_TEST_SUITE_P(Texts, RectFromString,
                         testing::Values(RectTextCase{"{{0, 20}, {320, 460}}", Rect(0, 20, 320, 460)},
                                         RectTextCase{"{{-1.5,2.25},{3e2,4}}", Rect(-1.5, 2.25, 300, 4)},
                                         RectTextCase{"{{10, 20}}", Rect(10, 20, 0, 0)},
                                         RectTextCase{"", Rect(0, 0, 0, 0)},
                                         RectTextCase{"full screen", Rect(0, 0, 0, 0)},
                                         RectTextCase{"{{1, 2}, {3, 4}, {5, 6}}", Rect(1, 2, 3, 4)}), testsupport::CaseName());

TEST(Rect, TextFormRoundTrips) {
  Rect r(12, -3.5, 300, 0.25);
  EXPECT_EQ(ui::stringFromRect(r), "{{12, -3.5}, {300, 0.25}}");
  // Parsing the formatted text gives back an equal rect, fractions and negatives included.
  EXPECT_EQ(ui::rectFromString(ui::stringFromRect(r)), r);
}

// Rect::null() is both null and empty, while a zero-sized ordinary rect is only empty. A zero
// height alone is enough to make a rect empty.
TEST(Rect, NullIsEmptyButEmptyIsNotNull) {
  EXPECT_TRUE(Rect::null().isNull());
  EXPECT_TRUE(Rect::null().isEmpty());
  EXPECT_FALSE(Rect().isNull());
  EXPECT_TRUE(Rect().isEmpty());
  EXPECT_TRUE(Rect(5, 5, 10, 0).isEmpty());
  EXPECT_FALSE(Rect(5, 5, 10, 1).isEmpty());
}

// Points on the min edges are inside; points on x = 10 or y = 10 (maxX, maxY) are outside.
TEST(Rect, ContainsIsHalfOpen) {
  Rect r(0, 0, 10, 10);
  EXPECT_TRUE(r.contains({0, 0}));
  EXPECT_TRUE(r.contains({9.99, 9.99}));
  EXPECT_FALSE(r.contains({10, 5}));
  EXPECT_FALSE(r.contains({5, 10}));
}

TEST(Rect, IntersectionAndUnion) {
  Rect a(0, 0, 10, 10), b(5, 5, 10, 10), c(20, 20, 1, 1);
  // The overlap of (0,0)-(10,10) and (5,5)-(15,15) is (5,5)-(10,10). Disjoint rects intersect in
  // the null rect.
  EXPECT_EQ(a.intersection(b), Rect(5, 5, 5, 5));
  EXPECT_TRUE(a.intersection(c).isNull());
  EXPECT_FALSE(a.intersects(c));
  // The union runs from a's origin to c's far corner (21,21). A union with the null rect returns
  // the other rect unchanged.
  EXPECT_EQ(a.unionWith(c), Rect(0, 0, 21, 21));
  EXPECT_EQ(Rect::null().unionWith(b), b);
  // A width of -4 from x 10 gives the span 6..10, and a height of -6 from y 10 gives 4..10, so the
  // standardized rect is (6,4,4,6).
  EXPECT_EQ(Rect(10, 10, -4, -6).standardized(), Rect(6, 4, 4, 6));
  // Insets {top 1, left 2, bottom 3, right 4} give x 0+2, y 0+1, width 10-2-4 = 4 and height
  // 10-1-3 = 6.
  EXPECT_EQ(a.inset({1, 2, 3, 4}), Rect(2, 1, 4, 6));
}
