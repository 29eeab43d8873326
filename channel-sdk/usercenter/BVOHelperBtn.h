#pragma once
// The floating assistant ball over the game: one process-wide button in a small overlay window
// of its own, registered in the window registry under the ball's key. The login window hands it
// the login result and the login-failure callback; the login window, the pay centre and logout
// show and hide it. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "channel-sdk/api/LoginResult.h"
#include "foundation/TimerSource.h"
#include "ui/Button.h"

class BVOHelperBtn : public ui::Button {
 public:
  // The login-failure callback: message text, code text.
  using FailedBlockType = std::function<void(const std::string& message, const std::string& code)>;

  const FailedBlockType& FailedBlock() const { return FailedBlock_; }
  void setFailedBlock(FailedBlockType block) { FailedBlock_ = std::move(block); }
  const std::shared_ptr<LoginResult>& loginData() const { return loginData_; }
  void setLoginData(std::shared_ptr<LoginResult> data) { loginData_ = std::move(data); }
  // The play-time countdown's timer source; none while no countdown runs.
  const std::shared_ptr<foundation::TimerSource>& timer() const { return timer_; }
  void setTimer(std::shared_ptr<foundation::TimerSource> timer) { timer_ = std::move(timer); }
  // The ball's key in the window registry.
  const std::string& md5Key() const { return md5Key_; }

  // The single ball, made on first use.
  static std::shared_ptr<BVOHelperBtn> shared();
  // Unhide / hide / destroy the ball's registered window.
  static void show();
  static void hide();
  static void distory();
  // Whether the window registry holds any window (the ball's is the only one ever registered).
  static bool isCreate();

  BVOHelperBtn();
  // Builds the ball's window and registers it.
  void create();
  // The minors' play-time countdown of the current login.
  void startTimer();

 private:
  FailedBlockType FailedBlock_;
  std::shared_ptr<LoginResult> loginData_;
  std::shared_ptr<foundation::TimerSource> timer_;
  std::string md5Key_;
};
