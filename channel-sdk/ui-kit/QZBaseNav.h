#pragma once
// The navigation screen of the login window and the pay centre: white bar, black item
// titles, rotation as the top screen says (the navigation screen asks its top screen), and
// an optional full-screen back swipe. Main thread only.
#include <memory>

#include "ui/GestureRecognizer.h"
#include "ui/NavigationController.h"

class QZBaseNav : public ui::NavigationController, public ui::GestureRecognizerDelegate {
 public:
  QZBaseNav() = default;
  explicit QZBaseNav(std::shared_ptr<ui::ViewController> root) : ui::NavigationController(std::move(root)) {}

  void viewDidLoad() override;
  // A pan anywhere on the navigation screen that goes back a screen; installed by the first
  // navigation screen that asks, once per process.
  void overrideGesture();
  // Tests only: the next overrideGesture installs the swipe again, as in a fresh process, so a
  // repeated test run sees what the first one saw.
  static void forgetGestureForTesting();
  void initView();
  // The swipe may begin with more than one screen on the stack and no transition running.
  bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

  // The back swipe's end: back a screen when the finger went more than half the width
  // rightwards.
  void handleNavigationTransition(ui::GestureRecognizer& recognizer);
};
