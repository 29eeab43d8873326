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
  EXPECT_NE(tool->float_icon(), tool->float_icon()) << "decoded afresh on every read";
  EXPECT_EQ(tool->slider_icon()->pixelWidth(), 20);
}

TEST(AccToolTest, StringToImageIgnoresForeignCharactersAndRefusesNonImages) {
  std::string wrapped;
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

// Records what the facade forwards, as the speed ball will receive it.
class RecordingLink : public AccTouchLink {
 public:
  void setFrameWithCorner(const ui::Rect& frame, double corner) override {
    calls.push_back("frame " + std::to_string(int(frame.size.width)) + " " + std::to_string(int(corner)));
  }
  void setTheme(unsigned long theme) override { calls.push_back("theme " + std::to_string(theme)); }
  void showAssistiveTouch() override { calls.push_back("show touch"); }
  void hideAssistiveTouch() override { calls.push_back("hide touch"); }
  void showCenterVc() override { calls.push_back("show panel"); }
  void hideCenterVc() override { calls.push_back("hide panel"); }
  std::vector<std::string> calls;
};

class AccFacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousMax_ = AccTool::share()->max();
    acc::setTouchLink(link_);
  }
  void TearDown() override {
    acc::setTouchLink(nullptr);
    AccTool::share()->setMax(previousMax_);
  }
  std::shared_ptr<RecordingLink> link_ = std::make_shared<RecordingLink>();
  std::int64_t previousMax_ = 10;
};

TEST_F(AccFacadeTest, ForwardsToTheBallAndPanel) {
  acc::acc_setFrame({{0, 0}, {60, 60}}, 30);
  acc::acc_showTouch();
  acc::acc_hiddenTouch();
  acc::acc_showOperation();
  acc::acc_hiddenOperation();
  EXPECT_EQ(link_->calls,
            (std::vector<std::string>{"frame 60 30", "show touch", "hide touch", "show panel", "hide panel"}));
}

TEST_F(AccFacadeTest, ThemesAboveThreeDoNothing) {
  for (unsigned long theme : {0ul, 3ul, 4ul, 100ul}) acc::acc_setTheme(theme);
  EXPECT_EQ(link_->calls, (std::vector<std::string>{"theme 0", "theme 3"}));
}

TEST_F(AccFacadeTest, MaxRatesBelowOneDoNothing) {
  struct Case {
    long value;
    std::int64_t max;
  };
  AccTool::share()->setMax(10);
  for (const auto& c : {Case{1, 1}, Case{0, 1}, Case{-5, 1}, Case{25, 25}}) {
    acc::acc_setMaxRate(c.value);
    EXPECT_EQ(AccTool::share()->max(), c.max) << c.value;
  }
}

TEST_F(AccFacadeTest, WithoutABallTheCallsDoNothing) {
  acc::setTouchLink(nullptr);
  acc::acc_showTouch();
  acc::acc_setTheme(2);
  acc::acc_hiddenOperation();
  EXPECT_TRUE(link_->calls.empty());
  EXPECT_EQ(acc::setTouchLink(link_), nullptr);
}

}  // namespace
