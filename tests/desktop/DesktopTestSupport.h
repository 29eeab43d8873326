#pragma once
// A presenter on a small screen for each test, and real X input: the pointer moves and clicks
// and keys are typed through the XTEST extension, so events take the path a person's would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "desktop/MainLoop.h"
#include "desktop/Presenter.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "web/Backend.h"

namespace desktoptest {

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the main loop until pred() holds (at most 20 seconds); false when the time ran out.
  static bool waitFor(const std::function<bool()>& pred);
  // Lets the window catch up: brings it up to date, then waits until the X server has handled
  // everything sent so far (window changes, fake input) and the main loop has handled what came
  // back of it. Asserts, and so do the input helpers below that settle: callers wrap them in
  // ASSERT_NO_FATAL_FAILURE.
  void settle();

  // A shown window filling the screen, with a background colour.
  std::shared_ptr<ui::Window> showWindow(double level = ui::WindowLevelNormal);

  // Real X input at screen points of the presenter's window.
  void click(double x, double y);
  void typeText(const std::string& asciiText);
  void pressKey(unsigned keysym);

  std::unique_ptr<desktop::Presenter> presenter;
  std::vector<std::shared_ptr<ui::Window>> windows;
};

}  // namespace desktoptest
