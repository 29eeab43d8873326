#pragma once
// The root screen of the floating ball's window; it only fills the window.
#include "ui/ViewController.h"

class BVOSuspensionViewController : public ui::ViewController {
 public:
  BVOSuspensionViewController();
  bool prefersStatusBarHidden() const override { return false; }
};
