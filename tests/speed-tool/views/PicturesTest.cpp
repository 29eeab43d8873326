#include <gtest/gtest.h>

#include <filesystem>

#include <ui/Renderer.h>
#include <ui/ViewController.h>

#include "../SpeedToolTestSupport.h"

using speedtest::SpeedScreenTest;

namespace {

// Pictures over a dark game window on a landscape screen: the ball snapped at the left edge, then
// the panel open above it at a rate of 5 with the tool running.
TEST_F(SpeedScreenTest, PicturesOfTheBallAndThePanel) {
  useScreen(812, 375, ui::InterfaceOrientation::LandscapeRight);
  auto game = std::make_shared<ui::Window>(ui::Screen::main()->bounds());
  game->setBackgroundColor(ui::Color::fromRGB255(20, 28, 54));
  game->setRootViewController(std::make_shared<ui::ViewController>());
  game->rootViewController()->view()->setBackgroundColor(ui::Color::fromRGB255(20, 28, 54));
  game->makeKeyAndVisible();
  auto ball = std::make_shared<AccTouch>(ui::Rect(0, 125, 50, 50));
  ball->initWithFrame(ui::Rect(0, 125, 50, 50), AccTool::share()->float_icon());
  const auto dir = std::filesystem::path(::testing::TempDir()) / "speed-tool";
  ASSERT_TRUE(ui::snapshot(testsupport::picturePath(dir, "speed-ball.png")));

  tool_->setRate(5);
  tool_->setDo_rating(true);
  ball->showCenterVc();
  ASSERT_NE(ball->panelWindow(), nullptr) << "the panel opened";
  ball->panelWindow()->layoutIfNeeded();
  ASSERT_TRUE(ui::snapshot(testsupport::picturePath(dir, "speed-panel.png")));
  ball->hideCenterVc();
}

}  // namespace
