// Colours from hexadecimal values, in single-precision components.
#include "channel-sdk/ui-kit/HVExtention.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// Computing in float and then widening gives the expected components the same single-precision
// rounding the colour's components get, so the exact comparison holds.
double f(float v) { return static_cast<double>(v); }

struct HexCase {
  const char* name;
  // The colour is made when the test runs, not when the cases are listed.
  std::function<ui::Color()> make;
  ui::Color expected;
};

void PrintTo(const HexCase& c, std::ostream* os) { *os << c.name; }

class HexColourTest : public testing::TestWithParam<HexCase> {};

TEST_P(HexColourTest, ComponentsComeFromTheirBits) { EXPECT_EQ(GetParam().make(), GetParam().expected); }

// With no alpha given, a zero top byte means opaque and any other top byte is the alpha: 0x80
// gives 128/255. A given alpha wins over the top byte. Short values use four bits per component,
// so 0xF80 gives red 15/15, green 8/15 and blue 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, HexColourTest,
    testing::Values(
        HexCase{"TopByteZeroIsOpaque", [] { return HVExtention::fromHexValue(0x00FF8000u); },
                ui::Color(1, f(128.0f / 255.0f), 0, 1)},
        HexCase{"TopByteIsAlpha", [] { return HVExtention::fromHexValue(0x80000000u | 0x0033CCu); },
                ui::Color(0, f(51.0f / 255.0f), f(204.0f / 255.0f), f(128.0f / 255.0f))},
        HexCase{"GivenAlpha", [] { return HVExtention::fromHexValue(0xFFFFFFu, 0.5); }, ui::Color(1, 1, 1, 0.5)},
        HexCase{"GivenAlphaIgnoresTheTopByte", [] { return HVExtention::fromHexValue(0x7F000000u, 0.25); },
                ui::Color(0, 0, 0, 0.25)},
        HexCase{"Short", [] { return HVExtention::fromShortHexValue(0xF80u); }, ui::Color(1, f(8.0f / 15.0f), 0, 1)},
        HexCase{"ShortWithAlpha", [] { return HVExtention::fromShortHexValue(0x0F3u, 0.1); },
                ui::Color(0, 1, f(3.0f / 15.0f), f(0.1f))}),
    testsupport::CaseName());

}  // namespace
