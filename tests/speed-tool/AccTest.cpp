/*
 * Checks the shared AccTool: one instance with its starting settings, embedded icon text decoding
 * to square images of known sides, a decoder that skips stray characters yet refuses empty,
 * foreign or cut-short data, and acc_setMaxRate keeping the old maximum for values below one.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "speed-tool/AccIcons.h"
#include "speed-tool/AccTool.h"
#include "speed-tool/acc.h"

namespace {

TEST(AccToolTest, OneInstanceStartingAtRateOneMaxTenPaused) {
  auto tool = AccTool::share();
  EXPECT_EQ(tool, AccTool::share());
  EXPECT_EQ(tool->rate(), 1.0f);
  EXPECT_EQ(tool->max(), 10);
  EXPECT_FALSE(tool->do_rating());
}

TEST(AccToolTest, IconsDecodeToTheirPixelSizes) {
  struct Icon {
    const char* name;
    std::string_view text;
    int pixels;
  };
  for (const auto& icon : {Icon{"ball", AccIcons::floatIcon, 69}, Icon{"knob", AccIcons::sliderIcon, 20},
                           Icon{"close", AccIcons::closeIcon, 60}}) {
    SCOPED_TRACE(icon.name);
    auto image = AccTool::stringToImage(icon.text);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelWidth(), icon.pixels);
    EXPECT_EQ(image->pixelHeight(), icon.pixels);
  }
  auto tool = AccTool::share();
  ASSERT_NE(tool->float_icon(), nullptr);
  // float_icon builds a new image on each call, so two reads give different pointers.
  EXPECT_NE(tool->float_icon(), tool->float_icon()) << "decoded afresh on every read";
  auto knob = tool->slider_icon();
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(knob->pixelWidth(), 20);
}

TEST(AccToolTest, StringToImageIgnoresForeignCharactersAndRefusesNonImages) {
  std::string wrapped;
  // Breaks the slider icon into 64-character runs, each followed by CR, LF, a space and an
  // asterisk; decoding must still yield the 20-pixel image.
  for (std::size_t i = 0; i < AccIcons::sliderIcon.size(); i += 64) {
    wrapped += AccIcons::sliderIcon.substr(i, 64);
    wrapped += "\r\n *";
  }
  ASSERT_NE(AccTool::stringToImage(wrapped), nullptr);
  EXPECT_EQ(AccTool::stringToImage(wrapped)->pixelWidth(), 20);
  for (const char* text : {"", "!!!!", "aGVsbG8gd29ybGQ=" /* not an image */, "iVBORw0KGgo=" /* cut short */}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(AccTool::stringToImage(text), nullptr);
  }
}

TEST(AccFacadeTest, MaxRatesBelowOneDoNothing) {
  struct Case {
    long value;
    std::int64_t max;
  };
  AccTool::share()->setMax(10);
  // Starting from 10, the value 1 is stored, 0 and -5 leave that 1 in place, and 25 is stored.
  for (const auto& c : {Case{1, 1}, Case{0, 1}, Case{-5, 1}, Case{25, 25}}) {
    acc::acc_setMaxRate(c.value);
    EXPECT_EQ(AccTool::share()->max(), c.max) << c.value;
  }
  // Restores the starting maximum for the tests that follow.
  AccTool::share()->setMax(10);
}

}  // namespace
