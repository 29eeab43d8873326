// The toast: its box and label geometry, wrapping, the fade on the clock, and what it looks like.
#include "channel-sdk/ui-kit/BVOMessage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "channel-sdk/ui-kit/BVOWindowManager.h"
#include "foundation/Clock.h"
#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/TextMeasurer.h"
#include "ui/Window.h"

namespace {

// With the fixed measurer a character is 8 points wide and a line 20 points high at size 16.
class ToastTest : public testing::Test {
 protected:
  // Pins the screen to 400 by 300 points, which every expected frame below is worked out from. The
  // window covers the whole screen and is made key and visible, so a toast shown without a host
  // view has a window to land in.
  void SetUp() override {
    ui::Screen::main()->setBounds(ui::Rect(0, 0, 400, 300));
    window_ = std::make_shared<ui::Window>(ui::Screen::main()->bounds());
    window_->makeKeyAndVisible();
  }

  // Returns the window's single subview, or null when there are none or several. A test can then
  // assert that exactly one toast appeared.
  std::shared_ptr<ui::View> onlyToast() const {
    return window_->subviews().size() == 1 ? window_->subviews().front() : nullptr;
  }

  testsupport::ScopedUIReset reset_;
  // Time stands still until a test advances this clock, so the fade and the removal happen only at
  // the moments the test picks.
  foundation::ScopedManualClock clock_;
  // Keeps the fixed measurer in place for as long as the fixture lives, which gives the 8-point
  // character and 20-point line that the cases rely on.
  ui::ScopedTextMeasurer measurer_{std::make_shared<ui::FixedTextMeasurer>()};
  std::shared_ptr<ui::Window> window_;
};

// One geometry case: the text, the host view's width, the expected box frame, and how many
// 20-point lines the label should take.
struct ToastCase {
  const char* name;
  std::string text;
  double viewWidth;
  ui::Rect box;
  int lines;
};

// Makes gtest print only the case name in failure messages, instead of a dump of the struct.
void PrintTo(const ToastCase& c, std::ostream* os) { *os << c.name; }

class ToastGeometryTest : public ToastTest, public testing::WithParamInterface<ToastCase> {};

// The box is the text plus 10-point margins on every side. It sits at x = (width - boxWidth) / 2
// and y = (300 - boxHeight) * 2 / 3. For "Hello", 40 by 20 of text gives a 60 by 40 box, so x =
// (400 - 60) / 2 = 170 and y = 260 * 2 / 3. The 30 x's wrap into two lines: 160 by 40 of text
// gives a 180 by 60 box, so x = 10 and y = 240 * 2 / 3 = 160.
TEST_P(ToastGeometryTest, BoxIsCentredAcrossAndTwoThirdsDownTheFreeHeight) {
  const ToastCase& c = GetParam();
  auto host = std::make_shared<ui::View>(ui::Rect(0, 0, c.viewWidth, 300));
  BVOMessage::showMessage(c.text, host);
  ASSERT_EQ(host->subviews().size(), 1u);
  auto box = host->subviews().front();
  EXPECT_DOUBLE_EQ(box->frame().x(), c.box.x());
  EXPECT_DOUBLE_EQ(box->frame().y(), c.box.y());
  EXPECT_EQ(box->frame().size, c.box.size);
  EXPECT_EQ(box->backgroundColor(), ui::Color(0, 0, 0, 1));
  EXPECT_EQ(box->cornerRadius(), 5);
  EXPECT_TRUE(box->clipsToBounds());
  ASSERT_EQ(box->subviews().size(), 1u);
  auto label = std::dynamic_pointer_cast<ui::Label>(box->subviews().front());
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), c.text);
  EXPECT_EQ(label->font(), ui::Font::boldSystemFont(16));
  EXPECT_EQ(label->textColor(), ui::Color::white());
  EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Center);
  // The label sits at the box's 10-point inner margin.
  EXPECT_EQ(label->frame().origin, (ui::Point{10, 10}));
  // The label never grows wider than the host minus 40 points. That is the wrap width, 160 points
  // in a 200-point view.
  EXPECT_LE(label->frame().width(), c.viewWidth - 40);
  // The height is 20 points per line, so empty text gives a label of zero height inside a 20 by 20
  // box.
  EXPECT_EQ(label->frame().height(), 20.0 * c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToastGeometryTest,
    testing::Values(
        // 5 characters: 40 x 20 points of text.
        ToastCase{"OneLine", "Hello", 400, ui::Rect(170, 260 / 3.0 * 2, 60, 40), 1},
        // 30 characters need 240 points; the label wraps at 200 - 40 = 160 points.
        ToastCase{"WiderThanTheViewWraps", std::string(30, 'x'), 200, ui::Rect(10, 160, 180, 60), 2},
        ToastCase{"ChineseTextWraps", "密码错误请重新输入密码错误请重新输入密码错误请重新输入", 200,
                  ui::Rect(10, 160, 180, 60), 2},
        // Measured as "无" but shown empty: only the margins remain.
        ToastCase{"EmptyTextLeavesTheMargins", "", 400, ui::Rect(190, 280 / 3.0 * 2, 20, 20), 0}),
    testsupport::CaseName());

// Three calls: no text with a view, no text with no view, and text with a null view. None of them
// may add anything to the window.
TEST_F(ToastTest, NoTextOrNoViewShowsNothing) {
  BVOMessage::showMessage(std::nullopt, window_);
  BVOMessage::showMessage(std::nullopt);
  BVOMessage::showMessage(std::string("lost"), nullptr);
  EXPECT_TRUE(window_->subviews().empty());
}

// The toast is removed 2.3 s after it is shown. At 2.29 s it is still attached, and 0.01 s more
// takes it off the window.
TEST_F(ToastTest, FadesFromThreeTenthsOfASecondAndIsRemovedWhenTheFadeEnds) {
  BVOMessage::showMessage(std::string("Saved"));
  auto box = onlyToast();
  ASSERT_TRUE(box);
  // The model holds the end value at once; the fade itself is the renderer's.
  EXPECT_EQ(box->alpha(), 0);
  clock_.advance(2.29);
  EXPECT_EQ(box->superview(), window_);
  clock_.advance(0.01);
  EXPECT_EQ(box->superview(), nullptr);
  EXPECT_TRUE(window_->subviews().empty());
}

// The first toast, shown at 0 s, goes at 2.3 s. The second, shown at 1.0 s, goes at 3.3 s. So
// after 2.3 s only "second" is left, and after 3.3 s both are gone.
TEST_F(ToastTest, SeveralToastsEachFadeByThemselves) {
  BVOMessage::showMessage(std::string("first"));
  clock_.advance(1.0);
  BVOMessage::showMessage(std::string("second"));
  EXPECT_EQ(window_->subviews().size(), 2u);
  clock_.advance(1.3);
  ASSERT_EQ(window_->subviews().size(), 1u);
  ASSERT_FALSE(window_->subviews().front()->subviews().empty());
  EXPECT_EQ(testsupport::textOf(*window_->subviews().front()->subviews().front()), "second");
  clock_.advance(1.0);
  EXPECT_TRUE(window_->subviews().empty());
}

// The overlay is raised to status-bar level above the key window. The toast must land on the
// overlay and leave the key window empty.
TEST_F(ToastTest, ShowsOverTheTopWindowNotTheKeyWindow) {
  auto overlay = std::make_shared<ui::Window>(ui::Screen::main()->bounds());
  overlay->setWindowLevel(ui::WindowLevelStatusBar);
  overlay->setHidden(false);
  BVOMessage::showMessage(std::string("over"));
  EXPECT_TRUE(window_->subviews().empty());
  EXPECT_EQ(overlay->subviews().size(), 1u);
}

// One width case: the text (possibly absent), the font size, and the expected one-line width.
struct WidthCase {
  const char* name;
  std::optional<std::string> text;
  double fontSize;
  double width;
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class TextWidthTest : public testing::TestWithParam<WidthCase> {
 protected:
  ui::ScopedTextMeasurer measurer_{std::make_shared<ui::FixedTextMeasurer>()};
};

// Widths scale with font size: 8 points per character at size 16. "abcd" at 16 is 4 * 8 = 32. "中文"
// at 10 is 2 * 5 = 10. "ab" at a size of zero or below falls back to 13, giving 2 * 6.5 = 13.
// Missing or empty text counts as one character: 8.
TEST_P(TextWidthTest, IsTheOneLineWidthInTheRegularFont) {
  EXPECT_EQ(BVOMessage::getWidthWithText(GetParam().text, 20, GetParam().fontSize), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWidthTest,
    testing::Values(WidthCase{"Latin", std::string("abcd"), 16, 32}, WidthCase{"Chinese", std::string("中文"), 10, 10},
                    WidthCase{"EmptyIsMeasuredAsOneCharacter", std::string(), 16, 8},
                    WidthCase{"NoTextIsMeasuredAsOneCharacter", std::nullopt, 16, 8},
                    WidthCase{"SizeZeroMeans13", std::string("ab"), 0, 13},
                    WidthCase{"NegativeSizeMeans13", std::string("ab"), -4, 13}),
    testsupport::CaseName());

// Where the picture goes: ORVANTA_UI_SNAPSHOT_DIR when a person wants to look at it.
std::filesystem::path snapshotPath(const testsupport::TempDir& temp, const std::string& name) {
  // An empty variable counts as unset. The directory is created first, so the snapshot has
  // somewhere to be written.
  const char* dir = std::getenv("ORVANTA_UI_SNAPSHOT_DIR");
  std::filesystem::path base = dir && *dir ? std::filesystem::path(dir) : temp.path();
  std::filesystem::create_directories(base);
  return base / name;
}

TEST(ToastPicture, WhiteTextOnABlackRoundedBoxOverTheWindow) {
  testsupport::ScopedUIReset reset;
  foundation::ScopedManualClock clock;
  // This screen is 480 by 320, so this test uses its own scoped reset and clock rather than the
  // fixture.
  ui::Screen::main()->setBounds(ui::Rect(0, 0, 480, 320));
  auto window = std::make_shared<ui::Window>(ui::Screen::main()->bounds());
  window->setBackgroundColor(ui::Color(0.85, 0.9, 1.0));
  window->makeKeyAndVisible();
  // Taken before the fade begins: the toast is drawn whole, though its model is already faded.
  BVOMessage::showMessage(std::string("登录成功 Login OK"));
  ASSERT_FALSE(window->subviews().empty()) << "the toast shows in the top window";
  auto box = window->subviews()[0];

  testsupport::TempDir temp;
  const auto png = snapshotPath(temp, "toast.png");
  // The PNG is only for a person to look at. The pixel checks use a separate in-memory rendering
  // of the screen.
  ASSERT_TRUE(ui::snapshot(png));
  auto image = ui::Renderer().renderScreen(1);
  ASSERT_TRUE(image);
  const ui::Rect f = box->frame();
  // A corner of the box is rounded off (window colour), an inner margin is black, the
  // middle has white text on it.
  EXPECT_NE(image->pixel(static_cast<int>(f.minX()), static_cast<int>(f.minY())), 0xFF000000u);
  // Five points in from the left edge at mid-height lies inside the 10-point margin, so it must be
  // solid black.
  EXPECT_EQ(image->pixel(static_cast<int>(f.minX()) + 5, static_cast<int>(f.midY())), 0xFF000000u);
  bool whiteInk = false;
  // Scans the box inside its 10-point margins and stops at the first pure white pixel.
  for (int x = static_cast<int>(f.minX()) + 10; x < static_cast<int>(f.maxX()) - 10 && !whiteInk; ++x) {
    for (int y = static_cast<int>(f.minY()) + 10; y < static_cast<int>(f.maxY()) - 10 && !whiteInk; ++y) {
      whiteInk = image->pixel(x, y) == 0xFFFFFFFFu;
    }
  }
  EXPECT_TRUE(whiteInk);
  // Runs the toast on to its removal at 2.3 s before the scoped clock and reset are destroyed.
  clock.advance(2.3);
}

}  // namespace
