#pragma once
// The channel's login window over the game, against the channel API stand-in over real HTTP:
// the window opened as the login entry opens it, its two callbacks recorded, the form driven
// as a player would. Needs the keychain (a login remembers the account's password there).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PostLoginFixture.h"
#include "channel-sdk/account/BVOSubNameVC.h"
#include "channel-sdk/account/QZAlterLoginVC.h"
#include "channel-sdk/account/QZLoginView.h"
#include "foundation/Log.h"

namespace loginwindow {

struct Success {
  std::string logintime, userName, sign, rzStatus;
};

class LoginWindowTest : public postlogin::PostLoginTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the login window (or hands the open one new callbacks) and lets its first
  // requests end. This and logIn, logInToFirstSubAccount assert: call them through
  // ASSERT_NO_FATAL_FAILURE.
  void open();
  std::shared_ptr<QZAlterLoginVC> screen() const { return QZAlterLoginVC::openWindow(); }
  std::shared_ptr<QZLoginView> form() const { return form_; }
  // Types the name and password into the login form and taps the login button.
  void logIn(const std::string& name, const std::string& password);
  // The whole login as a player makes it: name and password, the welcome step, the notice when
  // one shows, and the first sub-account of the list (the list's slide-away included).
  void logInToFirstSubAccount(const std::string& name, const std::string& password);
  // The same up to the sub-account list, loaded and laid out; subs is set when this returns
  // without a fatal failure.
  void logInToSubAccountList(const std::string& name, const std::string& password, std::shared_ptr<BVOSubNameVC>& subs);
  // Taps the layout's button with that title inside the form.
  testing::AssertionResult tapTitled(const std::string& title);
  // The toasts shown inside the form, oldest first.
  std::vector<std::string> toasts() const;
  // The newest of them; "<no toast>" when none shows.
  std::string lastToast() const;

  // Whether the speed tool's ball shows (it starts hidden in each test).
  bool speedBallShown() const;

  foundation::LogCapture log_;
  std::vector<Success> successes_;
  std::vector<std::pair<std::string, std::string>> failures_;
  std::shared_ptr<QZLoginView> form_;
  int opened_ = 0;
  // Which opening's callbacks heard last (1 for the first).
  int lastCallbacks = 0;
};

}  // namespace loginwindow
