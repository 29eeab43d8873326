#pragma once
// The assistant panel that the floating ball opens: a screen of the "QZSuspendVC" storyboard.
// For now it carries what the ball hands it, the logout callback; its pages come with the panel.
#include <functional>

#include "ui/ViewController.h"

class QZSuspendVC : public ui::ViewController {
 public:
  using LoginOutBlock = std::function<void()>;

  // Runs the panel's logout; set by the ball.
  const LoginOutBlock& loginOutBlock() const { return loginOutBlock_; }
  void setLoginOutBlock(LoginOutBlock block) { loginOutBlock_ = std::move(block); }

 private:
  LoginOutBlock loginOutBlock_;
};
