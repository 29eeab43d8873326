#pragma once
// The form inside the login window. It switches between five styles: 0 the login form,
// 1 account registration, 2 phone registration with an SMS code, 3 logging in and
// 4 registering (the last two show the dotted progress indicator). It checks the input, sends
// the account requests, keeps the signed-in account in ShareVale and then runs the steps after
// a login: the real-name prompt when the reply asks for it, the login notice when one is due,
// and the sub-account choice, whose outcome goes to its delegate, the login window.
//
// Every login attempt has a number. Going back with the change-account button, or starting
// another login, leaves the attempt under way behind: its login and notice replies then change
// nothing (no settings, toast, style or delegate call), so an account the player abandoned can
// never become the signed-in one.
//
// Made from the scene "QZAlterLoginVC" of the storyboard "QZUserShow"; its outlets are those of
// its own tree. Main thread only.
//
// One class, a source file per concern: QZLoginView.cpp the form (its styles, input and buttons);
// QZLoginViewLogin.cpp the login and registration requests; QZLoginViewAfterLogin.cpp the steps
// after a login (real name, notice, sub-account) and the way into the game.
#include <cstdint>
#include <memory>
#include <string>

#include "channel-sdk/account/AccountTableView.h"
#include "channel-sdk/account/BVORealNameDelegate.h"
#include "channel-sdk/account/BVOSubNameVCDelegate.h"
#include "channel-sdk/account/QZLoginViewDelegate.h"
#include "channel-sdk/account/QZProgressDP.h"
#include "channel-sdk/api/LoginResult.h"
#include "channel-sdk/api/RegisterResult.h"
#include "channel-sdk/ui-kit/BusyCover.h"
#include "foundation/DelayedSteps.h"
#include "ui/Button.h"
#include "ui/CountdownButton.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "ui/ViewController.h"

class QZLoginView : public ui::View,
                    public ui::TableViewDelegate,
                    public ui::TextFieldDelegate,
                    public BVORealNameDelegate,
                    public BVOSubNameVCDelegate {
 public:
  enum Style : std::int32_t { Login = 0, AccountRegister = 1, PhoneRegister = 2, LoggingIn = 3, Registering = 4 };
  static constexpr int kRealNameTag = 1000;
  static constexpr int kSmsCountdownSeconds = 30;
  static constexpr double kLoginToGame = 1.5;
  static constexpr double kRegisterToLogin = 1.0;
  static constexpr double kNoticeDim = 0.1;

  QZLoginView();

  std::string className() const override { return "QZLoginView"; }
  void awakeFromNib() override;

  std::int32_t UsingStyle() const { return UsingStyle_; }
  void setUsingStyle(std::int32_t style);
  const std::string& currentUserName() const { return currentUserName_; }
  void setCurrentUserName(std::string name) { currentUserName_ = std::move(name); }
  const std::string& currenPwd() const { return currenPwd_; }
  void setCurrenPwd(std::string pwd) { currenPwd_ = std::move(pwd); }
  std::shared_ptr<QZLoginViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<QZLoginViewDelegate>& delegate) { delegate_ = delegate; }

  // --- the layout's constraints and views
  std::shared_ptr<ui::LayoutConstraint> loginViewH() const { return constraint("loginViewH"); }
  std::shared_ptr<ui::LayoutConstraint> registerH() const { return constraint("registerH"); }
  std::shared_ptr<ui::LayoutConstraint> signCodeH() const { return constraint("signCodeH"); }
  std::shared_ptr<ui::LayoutConstraint> distace() const { return constraint("distace"); }
  std::shared_ptr<ui::LayoutConstraint> accountViewH() const { return constraint("accountViewH"); }
  std::shared_ptr<ui::LayoutConstraint> iphoneViewH() const { return constraint("iphoneViewH"); }
  std::shared_ptr<ui::LayoutConstraint> progressH() const { return constraint("progressH"); }
  std::shared_ptr<ui::LayoutConstraint> changeBtnH() const { return constraint("changeBtnH"); }
  std::shared_ptr<ui::LayoutConstraint> welcomeTitleH() const { return constraint("welcomeTitleH"); }
  std::shared_ptr<ui::ImageView> loginPic() const { return outlet<ui::ImageView>("loginPic"); }
  std::shared_ptr<ui::TextField> loginName() const { return outlet<ui::TextField>("loginName"); }
  std::shared_ptr<ui::TextField> loginPwd() const { return outlet<ui::TextField>("loginPwd"); }
  std::shared_ptr<ui::Label> state() const { return outlet<ui::Label>("state"); }
  std::shared_ptr<ui::TextField> registerName() const { return outlet<ui::TextField>("registerName"); }
  std::shared_ptr<ui::TextField> registerpwd() const { return outlet<ui::TextField>("registerpwd"); }
  std::shared_ptr<ui::TextField> signCode() const { return outlet<ui::TextField>("signCode"); }
  std::shared_ptr<ui::ImageView> registerNameIconView() const { return outlet<ui::ImageView>("registerNameIconView"); }
  std::shared_ptr<ui::View> progressView() const { return outlet<ui::View>("progressView"); }
  std::shared_ptr<ui::Label> tishiTitle() const { return outlet<ui::Label>("tishiTitle"); }
  std::shared_ptr<ui::Button> accuntChange() const { return outlet<ui::Button>("accuntChange"); }
  std::shared_ptr<ui::Button> showOrHiddenBtn() const { return outlet<ui::Button>("showOrHiddenBtn"); }
  std::shared_ptr<ui::Button> selectBtn() const { return outlet<ui::Button>("selectBtn"); }
  std::shared_ptr<ui::CountdownButton> sendCodeBtn() const { return outlet<ui::CountdownButton>("sendCodeBtn"); }

  std::shared_ptr<QZProgressDP> dp() const { return dp_.lock(); }
  void setDp(const std::shared_ptr<QZProgressDP>& dp) { dp_ = dp; }
  std::shared_ptr<AccountTableView> tableView() const { return tableView_.lock(); }
  void setTableView(const std::shared_ptr<AccountTableView>& table) { tableView_ = table; }
  // The busy cover shown over the form while the notice is fetched.
  BusyCover& hud() { return hud_; }
  const std::shared_ptr<LoginResult>& loginData() const { return loginData_; }
  void setLoginData(std::shared_ptr<LoginResult> data) { loginData_ = std::move(data); }
  // The steps scheduled on the form (the post-login sequence 1.5 seconds after a login).
  foundation::DelayedSteps& delayedSteps() { return delayedSteps_; }

  // --- actions of the layout
  void sendCode(ui::Control& sender);
  void btnUpOrDown(ui::Control& sender);
  void setUpAccountsSelectedUI();
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void btnShowOrHidden(ui::Control& sender);
  void btnSelectedOrUnselected(ui::Control& sender);
  void regist();
  void phoneRegister();
  void accountRegister();
  void backLogin();
  void changeBtn();
  void gotoLoginAndQuickRegister();
  void touchesBegan(const ui::Touches& touches) override;
  bool textFieldShouldReturn(ui::TextField& field) override;

  // --- the login and what follows it
  void postLogin();
  bool check();
  void initGameView(const std::shared_ptr<LoginResult>& response);
  void BVORealNameView(::BVORealNameView& view, const std::shared_ptr<LoginResult>& response) override;
  void setUpRealNameViewWithResponse(const std::shared_ptr<LoginResult>& response);
  // The first screen found walking up from the superview, or nullptr.
  std::shared_ptr<ui::ViewController> viewController() const;
  void goNoticeViewWithResponse(const std::shared_ptr<LoginResult>& response);
  // Offered: ends the login with the account itself instead of a sub-account.
  void goToGameWithResponse(const std::shared_ptr<LoginResult>& response);
  void initSubNameVC();
  void didSelectedBVOSubNameVCTableViewWithResponse(const std::shared_ptr<BVOSubNameModel>& response) override;
  void BVOSubNameVCLoginOut() override;
  void loginFailedMessage(const std::string& message, const std::string& code);

 private:
  template <typename T>
  std::shared_ptr<T> outlet(const std::string& name) const { return outlets().view<T>(name); }
  std::shared_ptr<ui::LayoutConstraint> constraint(const std::string& name) const { return outlets().constraint(name); }
  static void setConstant(const std::shared_ptr<ui::LayoutConstraint>& c, double value);
  // The field's text; empty when the layout has no such field.
  static std::string textOf(const std::shared_ptr<ui::TextField>& field);
  void showProgress(const std::string& title);
  void dismissProgress();
  void connect(const std::shared_ptr<ui::Button>& button, const char* name, void (QZLoginView::*action)(ui::Control&));
  void toast(const std::string& text);
  void registrationFinished(std::int32_t style, const std::shared_ptr<RegisterResult>& result, const std::string* failure);
  // Whether attempt is still the login under way.
  bool isCurrent(std::uint64_t attempt) const { return attempt == loginAttempt_; }
  // Ends a login whose account the user defaults refused to store: back to the form, reported
  // as a failure.
  void accountNotKept();
  // Slides the form away and, once it is gone, ends the login with the given fields.
  void slideAwayThen(std::function<void()> done);

  std::int32_t UsingStyle_ = Login;
  std::string currentUserName_;
  std::string currenPwd_;
  std::weak_ptr<QZLoginViewDelegate> delegate_;
  std::weak_ptr<QZProgressDP> dp_;
  std::weak_ptr<AccountTableView> tableView_;
  BusyCover hud_;
  std::shared_ptr<LoginResult> loginData_;
  foundation::DelayedSteps delayedSteps_;
  std::uint64_t loginAttempt_ = 0;
};
