// Button helpers: flat-colour backgrounds, image and title spacing by edge insets, and the
// image-above-title button of the interface files.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "SettingsTestSupport.h"
#include "channel-sdk/ui-kit/BVOImageTitleBtn.h"
#include "channel-sdk/ui-kit/Extension.h"
#include "channel-sdk/ui-kit/FillColor.h"
#include "channel-sdk/ui-kit/QZImageTitleSpacing.h"
#include "support/TestSupport.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/TextMeasurer.h"

namespace {

// Setting a colour for one state gives that state a 1 x 1 image at scale 1 holding the colour's
// ARGB value. Other states, here Normal, stay without a background.
TEST(FillColorTest, BackgroundOfAStateIsAOnePointImageOfTheColour) {
  ui::Button button(ui::Rect(0, 0, 80, 30));
  const ui::Color orange(1, 0.5, 0);
  FillColor::setBackgroundColor(button, orange, ui::ControlStateSelected);
  auto image = button.backgroundImageForState(ui::ControlStateSelected);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (ui::Size{1, 1}));
  EXPECT_EQ(image->scale(), 1);
  EXPECT_EQ(image->pixel(0, 0), orange.argb());
  EXPECT_EQ(button.backgroundImageForState(ui::ControlStateNormal), nullptr);
}

// style is the numeric layout style passed to the helper; image and title are the insets expected
// afterwards.
struct SpacingCase {
  const char* name;
  unsigned style;
  ui::EdgeInsets image;
  ui::EdgeInsets title;
};

// Lets gtest print a case by its name.
void PrintTo(const SpacingCase& c, std::ostream* os) { *os << c.name; }

class ImageTitleSpacingTest : public testing::TestWithParam<SpacingCase> {
 protected:
  // The fixed measurer makes title sizes predictable, so the expected insets can be worked out by
  // hand.
  ui::ScopedTextMeasurer measurer_{std::make_shared<ui::FixedTextMeasurer>()};
};

// A 20 x 20 image and the title "ab" at size 16 (16 x 20 with the fixed measurer), 10 apart.
TEST_P(ImageTitleSpacingTest, InsetsPlaceTheImageAndTitle) {
  ui::Button button(ui::Rect(0, 0, 100, 60));
  button.setImage(ui::Image::filled(ui::Color::black(), ui::Size{20, 20}));
  button.setTitle("ab");
  button.titleLabel()->setFont(ui::Font::systemFont(16));
  // Nonzero insets set first show that the helper replaces them rather than adding to them.
  button.setTitleEdgeInsets({1, 2, 3, 4});
  button.setImageEdgeInsets({5, 6, 7, 8});
  QZImageTitleSpacing::layoutButtonWithEdgeInsetsStyle(button, GetParam().style, 10);
  EXPECT_EQ(button.imageEdgeInsets(), GetParam().image);
  EXPECT_EQ(button.titleEdgeInsets(), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageTitleSpacingTest,
    testing::Values(SpacingCase{"ImageAbove", 0, {-25, 0, 0, -16}, {0, -20, -25, 0}},
                    SpacingCase{"ImageLeft", 1, {0, -5, 0, 5}, {0, 5, 0, -5}},
                    SpacingCase{"ImageBelow", 2, {0, 0, -25, -16}, {-25, -20, 0, 0}},
                    SpacingCase{"ImageRight", 3, {0, 21, 0, -21}, {0, -25, 0, 25}},
                    SpacingCase{"UnknownStyleResets", 7, {0, 0, 0, 0}, {0, 0, 0, 0}}),
    testsupport::CaseName());

class ImageTitleButtonTest : public settingstest::ChannelSettingsTest {
 protected:
  ui::ScopedTextMeasurer measurer_{std::make_shared<ui::FixedTextMeasurer>()};
};

TEST_F(ImageTitleButtonTest, FromAnInterfaceFileTheImageStandsAboveTheTitle) {
  writeBundleFile("QZSDK.bundle/.keep", "");
  ASSERT_TRUE(ui::Image::filled(ui::Color::black(), ui::Size{24, 24})->writePng(bundleDir() / "QZSDK.bundle" / "gift.png"));
  // The interface file names the image by its bare name, gift, and sets only the font size.
  writeBundleFile("QZSDK.bundle/QZGiftTile.json", R"({"kind": "nib", "objects": [
      {"class": "BVOImageTitleBtn", "frame": [0, 0, 80, 70], "image": "gift", "title": "礼包",
       "font": {"size": 12}}]})");
  // No layout call follows, so loading lays the button out. The insets below match image-above
  // with a gap of 10: image top -(15 + 5) = -20 and right -12, title left -24 and bottom -(24 + 5)
  // = -29.
  auto button = Extension::ViewFromXib<BVOImageTitleBtn>("QZGiftTile");
  ASSERT_TRUE(button);
  // The title is 12 x 15 points: two characters of 6, one line of 15.
  EXPECT_EQ(button->titleEdgeInsets(), (ui::EdgeInsets{0, -24, -29, 0}));
  EXPECT_EQ(button->imageEdgeInsets(), (ui::EdgeInsets{-20, 0, 0, -12}));
}

}  // namespace
