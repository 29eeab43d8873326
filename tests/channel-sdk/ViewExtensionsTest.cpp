// View helpers: frame and centre accessors, layer border and corners, label heights, the
// border colour by name, and views made from the channel bundle's interface files.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "SettingsTestSupport.h"
#include "channel-sdk/ui-kit/Extension.h"
#include "channel-sdk/ui-kit/LabelHeight.h"
#include "channel-sdk/ui-kit/QZColor.h"
#include "foundation/Log.h"
#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/Label.h"
#include "ui/TextMeasurer.h"

namespace {

// A setter under test, paired with the frame expected after applying it to a view at (10, 20, 100,
// 50).
struct SetterCase {
  const char* name;
  std::function<void(ui::View&)> set;
  ui::Rect frame;
};

void PrintTo(const SetterCase& c, std::ostream* os) { *os << c.name; }

class FrameSetterTest : public testing::TestWithParam<SetterCase> {};

TEST_P(FrameSetterTest, ReplacesOneComponentAndKeepsTheOthers) {
  ui::View view(ui::Rect(10, 20, 100, 50));
  GetParam().set(view);
  EXPECT_EQ(view.frame(), GetParam().frame);
}

// The centre setters move the origin and keep the size. A centre x of 0 with width 100 puts x at
// -50, and a centre y of 0 with height 50 puts y at -25.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameSetterTest,
    testing::Values(SetterCase{"X", [](ui::View& v) { Extension::setX(v, 3); }, ui::Rect(3, 20, 100, 50)},
                    SetterCase{"Y", [](ui::View& v) { Extension::setY(v, 4); }, ui::Rect(10, 4, 100, 50)},
                    SetterCase{"Width", [](ui::View& v) { Extension::setWidth(v, 7); }, ui::Rect(10, 20, 7, 50)},
                    SetterCase{"Height", [](ui::View& v) { Extension::setHeight(v, 8); }, ui::Rect(10, 20, 100, 8)},
                    SetterCase{"Size", [](ui::View& v) { Extension::setSize(v, ui::Size{1, 2}); }, ui::Rect(10, 20, 1, 2)},
                    SetterCase{"Origin", [](ui::View& v) { Extension::setOrigin(v, ui::Point{5, 6}); },
                               ui::Rect(5, 6, 100, 50)},
                    SetterCase{"CenterX", [](ui::View& v) { Extension::setCenterX(v, 0); }, ui::Rect(-50, 20, 100, 50)},
                    SetterCase{"CenterY", [](ui::View& v) { Extension::setCenterY(v, 0); }, ui::Rect(10, -25, 100, 50)}),
    testsupport::CaseName());

// The centre is the origin plus half the size: 10 + 100/2 = 60 and 20 + 50/2 = 45.
TEST(ViewExtension, GettersReadTheFrameAndTheCentre) {
  ui::View view(ui::Rect(10, 20, 100, 50));
  EXPECT_EQ(Extension::x(view), 10);
  EXPECT_EQ(Extension::y(view), 20);
  EXPECT_EQ(Extension::width(view), 100);
  EXPECT_EQ(Extension::height(view), 50);
  EXPECT_EQ(Extension::size(view), (ui::Size{100, 50}));
  EXPECT_EQ(Extension::origin(view), (ui::Point{10, 20}));
  EXPECT_EQ(Extension::centerX(view), 60);
  EXPECT_EQ(Extension::centerY(view), 45);
}

// The QZColor accessors read and write the same border colour that the extension sets. Clipping
// starts off, and setting a corner radius also turns it on.
TEST(ViewExtension, BorderAndCornerGoToTheLayerAndCornersClip) {
  ui::View view(ui::Rect(0, 0, 10, 10));
  Extension::setLayerBorderWidth(view, 1.5, ui::Color(1, 0, 0));
  EXPECT_EQ(view.borderWidth(), 1.5);
  EXPECT_EQ(view.borderColor(), ui::Color(1, 0, 0));
  EXPECT_EQ(QZColor::borderUIColor(view), ui::Color(1, 0, 0));
  QZColor::setBorderUIColor(view, ui::Color::white());
  EXPECT_EQ(view.borderColor(), ui::Color::white());
  EXPECT_FALSE(view.clipsToBounds());
  Extension::setLayerCornerRadius(view, 6);
  EXPECT_EQ(view.cornerRadius(), 6);
  EXPECT_TRUE(view.clipsToBounds());
}

struct HeightCase {
  const char* name;
  std::string text;
  double width;
  double height;
};

void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.name; }

class LabelHeightTest : public testing::TestWithParam<HeightCase> {
 protected:
  // Each test gets the fixed measurer installed for the fixture's lifetime, and that measurer is
  // what gives the expected heights their exact values.
  ui::ScopedTextMeasurer measurer_{std::make_shared<ui::FixedTextMeasurer>()};
};

// Size 16 with the fixed measurer: 8 points a character, 20 a line.
TEST_P(LabelHeightTest, IsTheWrappedHeightAtTheWidth) {
  EXPECT_EQ(LabelHeight::getLabelHeightByWidth(GetParam().width, GetParam().text, ui::Font::systemFont(16)),
            GetParam().height);
}

// Worked from 8 points a character and 20 a line. 'abcd' is 32 points wide and fits on one line,
// giving 20. Twenty-five characters at width 80 wrap ten to a line into three lines, giving 60.
// Four lines split by line feeds give 80, and empty text has no line, giving 0.
INSTANTIATE_TEST_SUITE_P(Cases, LabelHeightTest,
                         testing::Values(HeightCase{"OneLine", "abcd", 100, 20},
                                         HeightCase{"ThreeLines", std::string(25, 'x'), 80, 60},
                                         HeightCase{"LineBreaks", "a\nb\nc\nd", 100, 80},
                                         HeightCase{"Empty", "", 100, 0}),
                         testsupport::CaseName());

class ViewFromXibTest : public settingstest::ChannelSettingsTest {};

// The file QZSDK.bundle/QZNoticeCard.json holds two top-level views, and the one loaded is the
// later 200 by 120 view. Its label subview is reached through its outlet name. The typed form
// returns null when the loaded view is not of the requested class.
TEST_F(ViewFromXibTest, LoadsTheLastTopLevelViewOfTheClassesFile) {
  writeBundleFile("QZSDK.bundle/QZNoticeCard.json", R"({"kind": "nib", "objects": [
      {"class": "View", "frame": [0, 0, 10, 10]},
      {"class": "View", "frame": [0, 0, 200, 120], "subviews": [
        {"class": "Label", "outlet": "message", "text": "已支付", "frame": [10, 10, 100, 20]}]}]})");
  auto view = Extension::ViewFromXib("QZNoticeCard");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->frame(), ui::Rect(0, 0, 200, 120));
  auto label = view->outlets().view<ui::Label>("message");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "已支付");
  EXPECT_TRUE(Extension::ViewFromXib<ui::View>("QZNoticeCard"));
  EXPECT_FALSE(Extension::ViewFromXib<ui::Label>("QZNoticeCard"));
}

// A missing file and unparsable JSON both yield nullptr, and each failure logs one line, so two
// lines in all.
TEST_F(ViewFromXibTest, AMissingOrBrokenFileGivesNoView) {
  writeBundleFile("QZSDK.bundle/Broken.json", "{not json");
  foundation::LogCapture log;
  EXPECT_EQ(Extension::ViewFromXib("Missing"), nullptr);
  EXPECT_EQ(Extension::ViewFromXib("Broken"), nullptr);
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
