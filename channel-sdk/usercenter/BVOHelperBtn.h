#pragma once
// The floating assistant ball over the game: one process-wide button in a small overlay window
// of its own, registered in the window registry under the ball's key. The player drags it; let
// go, it docks to the nearest screen edge half hidden; a tap pulls it into view, a tap on the
// shown ball opens the assistant panel. The login window hands it the login result and the
// login-failure callback; the login window, the pay centre and logout show and hide it.
//
// The ball also runs the minors' daily play-time countdown: for an account under the minors'
// rules it ticks every 10 seconds on a background queue until today's allowed time is used up,
// reports the online time every 15 minutes and at the end, and then covers the game with the
// block view. A tick touches the screen and the network only through work it sends to the main
// queue, and that work does nothing once its countdown has been replaced or stopped.
//
// One class in two source files: BVOHelperBtn.cpp the ball, its window, dragging and docking and
// the assistant panel; BVOHelperBtnCountdown.cpp the play-time countdown and the block view.
//
// Main thread only, except shared().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "channel-sdk/api/LoginResult.h"
#include "channel-sdk/usercenter/BVOWindow.h"
#include "foundation/DispatchQueue.h"
#include "foundation/TimerSource.h"
#include "ui/Button.h"
#include "ui/Window.h"

class BVOHelperBtn : public ui::Button, public BVOWindow {
 public:
  // The login-failure callback: message text, code text.
  using FailedBlockType = std::function<void(const std::string& message, const std::string& code)>;

  // Where the ball stands: docked on an edge (half off screen) or shown.
  static constexpr std::int32_t kStatusDocked = 0;
  static constexpr std::int32_t kStatusShown = 1;
  // Docking directions.
  static constexpr std::int32_t kDirectionLeft = 0;
  static constexpr std::int32_t kDirectionTop = 1;
  static constexpr std::int32_t kDirectionRight = 2;
  static constexpr std::int32_t kDirectionBottom = 3;
  static constexpr std::int32_t kDirectionNone = 4;

  // What the panel's logout reports through the login-failure callback.
  static constexpr const char* kLogoutMessage = "注销";
  static constexpr const char* kLogoutCode = "-9";
  // The ball's icon on the channel's web host, and the picture shown when it cannot be loaded.
  static constexpr const char* kIconPath = "/appview/kefu/sdk_floaticon";
  static constexpr const char* kStopIconName = "QZ_HelpBtn_StopIcon.png";
  // The assistant panel's storyboard and scene.
  static constexpr const char* kPanelStoryboard = "QZSuspendVC";

  // --- properties
  // kStatusDocked or kStatusShown; setting it pulls a shown ball off the edge.
  std::int32_t status() const { return status_; }
  void setStatus(std::int32_t status);
  // The docking direction chosen last.
  std::int32_t btnAnimations() const { return btnAnimations_; }
  void setBtnAnimations(std::int32_t direction) { btnAnimations_ = direction; }
  // 1 when the main screen is taller than wide, else 0.
  std::int32_t screenFlag() const { return screenFlag_; }
  void setScreenFlag(std::int32_t flag) { screenFlag_ = flag; }
  // A drag has moved the ball since the last release.
  bool isMoving() const { return isMoving_; }
  void setIsMoving(bool moving) { isMoving_ = moving; }
  // The current touch: 0 no move seen yet, 1 the first move seen, 2 dragging.
  std::int32_t touchCount() const { return touchCount_; }
  void setTouchCount(std::int32_t count) { touchCount_ = count; }
  // The play-time countdown's timer source; none while no countdown runs. Replacing or
  // clearing it also voids the work its ticks have sent to the main queue and not yet run.
  const std::shared_ptr<foundation::TimerSource>& timer() const { return timer_; }
  void setTimer(std::shared_ptr<foundation::TimerSource> timer);
  const FailedBlockType& FailedBlock() const { return FailedBlock_; }
  void setFailedBlock(FailedBlockType block) { FailedBlock_ = std::move(block); }
  // The reply of the last successful login.
  const std::shared_ptr<LoginResult>& loginData() const { return loginData_; }
  void setLoginData(std::shared_ptr<LoginResult> data) { loginData_ = std::move(data); }

  // --- class operations
  // The single ball, made on first use (any thread); its icon starts loading then.
  static std::shared_ptr<BVOHelperBtn> shared();
  // Unhide / hide / destroy the shared ball's registered window.
  static void show();
  static void hide();
  static void distory();
  // Whether the window registry holds any window (the ball's is the only one ever registered).
  static bool isCreate();

  // --- instance operations
  // The ball at (W - 30, 100, 60, 60), its centre on the right edge, docked.
  BVOHelperBtn();
  // Builds the ball's window around the ball and registers it under md5Key().
  void create();
  // The release of a touch on the ball: ends a drag by docking, or acts as a tap.
  void endDo();
  // The ball's drag (the button's own move handling is not used).
  void touchesMoved(const ui::Touches& touches) override;
  // The edge the ball's window docks to from where it stands.
  std::int32_t checkingDirection();
  // Docks the ball's window in the direction (kDirectionNone: leaves it shown where it is).
  void startAnimation(std::int32_t direction);
  // Notes the screen's orientation, then pulls a shown ball off the edge.
  void recordScreenStatus();
  // A shown ball whose centre lies on a screen edge moves 50 points in.
  void moveWhenTouchToChangesStatus();
  // Moves the ball window's centre at 600 points a second.
  void starMoveToCenter(ui::Point center);
  // Hides the ball and opens the assistant panel.
  void doShowHelperVC();
  // Starts the minors' play-time countdown of loginData(), replacing an earlier one.
  void startTimer();
  // The countdown over left seconds of play.
  void loadTimerWithTotal(double left);

  // startTimer at a given wall-clock time (seconds since 1970).
  void startTimerAt(double nowSeconds);
  // Stops the countdown, if one runs (logout).
  void stopTimer();
  // The queue the countdown ticks on: the global queue unless replaced.
  const std::shared_ptr<foundation::DispatchQueue>& tickQueue() const { return tickQueue_; }
  void setTickQueue(std::shared_ptr<foundation::DispatchQueue> queue);
  // The address the icon is loaded from now: the channel's web host, the channel id and the
  // current second.
  static std::string iconURL();

  std::string className() const override { return "BVOHelperBtn"; }
  // "<BVOHelperBtn: 0x...; baseClass = Button; frame = (x y; w h)>"
  std::string description() const override;

  // Tests only: forget the shared ball, so the next shared() makes a new one.
  static void resetShared();

 private:
  // The ball's registered window, or nullptr before create().
  std::shared_ptr<ui::Window> ballWindow() const;
  // Loads the icon from the channel's web host as the ball's background image.
  void loadIcon();
  // Covers the game with the block view.
  void showGameOverView();

  std::int32_t status_ = kStatusDocked;
  std::int32_t btnAnimations_ = kDirectionNone;
  std::int32_t screenFlag_ = 0;
  bool isMoving_ = false;
  std::int32_t touchCount_ = 0;
  std::shared_ptr<foundation::TimerSource> timer_;
  FailedBlockType FailedBlock_;
  std::shared_ptr<LoginResult> loginData_;
  std::shared_ptr<foundation::DispatchQueue> tickQueue_ = foundation::DispatchQueue::global();
  // Bumped whenever the countdown is replaced or stopped; the main-queue work of a tick runs
  // only while the number it was sent with is still current. Main thread only.
  std::uint64_t countdownGeneration_ = 0;
};
