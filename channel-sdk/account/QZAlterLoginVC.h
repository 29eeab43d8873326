#pragma once
// The channel's login window: a screen in a window of its own over the game, dimmed to half
// black, holding the login and registration form. Opening it hides the floating ball, loads the
// channel's logo and asks the server whether the speed tool may be offered; the form's outcome
// becomes the login entry's two callbacks. A login that ends with a sub-account brings the
// ball back, starts its play-time countdown and closes the window; a failure is reported and
// the window stays (there is no cancel).
//
// One login window at a time: logins start from several places that overlap (the host's own
// login, the page's, a game trying again after a failure), and while a window is open another
// opening leaves that window in front and hands it the newer callbacks.
//
// The window owns its navigation screen, which owns this screen, which owns the window: the
// cycle keeps an open window alive and is broken when the window closes. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "channel-sdk/account/QZLoginView.h"
#include "channel-sdk/account/QZLoginViewDelegate.h"
#include "channel-sdk/ui-kit/QZBaseVC.h"
#include "ui/Window.h"

class QZAlterLoginVC : public QZBaseVC, public QZLoginViewDelegate {
 public:
  // Login time, user name, sign (each nullopt where the server gave none) and real-name status.
  using QeltLoginSuccess =
      std::function<void(const std::optional<std::string>& logintime, const std::optional<std::string>& userName,
                         const std::optional<std::string>& sign, const std::string& rzStatus)>;
  // Message and code.
  using QeltLoginFailure = std::function<void(const std::string& message, const std::string& code)>;

  static constexpr const char* kIdentifier = "QZAlterLoginVC";
  static constexpr const char* kLogoPath = "/appview/kefu/sdk_logo";
  static constexpr const char* kSpeedSwitch = "pay/getjiasu";
  static constexpr double kDimAlpha = 0.5;
  static constexpr double kFadeDuration = 0.5;
  static constexpr double kDropHeight = 600;

  QZAlterLoginVC() = default;
  ~QZAlterLoginVC() override;

  // Shows the login window (or the one already open) with the two callbacks.
  static void loadAlterLoginVCResultSuccess(QeltLoginSuccess success, QeltLoginFailure failed);
  // The window open now, if any.
  static std::shared_ptr<QZAlterLoginVC> openWindow();

  std::shared_ptr<QZLoginView> loginView() const;
  void setLoginView(const std::shared_ptr<QZLoginView>& view) { loginView_ = view; }
  const std::shared_ptr<ui::Window>& keyWindow() const { return keyWindow_; }
  void setKeyWindow(std::shared_ptr<ui::Window> window) { keyWindow_ = std::move(window); }
  const QeltLoginSuccess& SuccessBlock() const { return SuccessBlock_; }
  void setSuccessBlock(QeltLoginSuccess block) { SuccessBlock_ = std::move(block); }
  const QeltLoginFailure& FailedBlock() const { return FailedBlock_; }
  void setFailedBlock(QeltLoginFailure block) { FailedBlock_ = std::move(block); }

  void viewWillAppear(bool animated) override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void qzLoginViewLoginSuccessLogintime(const std::optional<std::string>& logintime,
                                        const std::optional<std::string>& userName,
                                        const std::optional<std::string>& sign,
                                        const std::shared_ptr<LoginResult>& loginData) override;
  void qzLoginViewLoginFaildeMessage(const std::string& message, const std::string& code) override;
  void goBackToPreviousWindow();
  void touchesBegan(const ui::Touches& touches) override;

  // The logo's address at a given time (seconds since 1970).
  static std::string logoURLAt(double nowSeconds);

 private:
  void loadLogo();
  void askForSpeedTool();
  void autoLogin();

  std::weak_ptr<QZLoginView> loginView_;
  std::shared_ptr<ui::Window> keyWindow_;
  bool closing_ = false;  // fading out after a login: no longer the open window
  QeltLoginSuccess SuccessBlock_;
  QeltLoginFailure FailedBlock_;
};
