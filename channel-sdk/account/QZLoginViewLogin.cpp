/*
 * Sends the form's login and registration requests. gotoLoginAndQuickRegister checks the input for
 * the current style, then either logs in or registers; a successful registration logs in
 * kRegisterToLogin seconds later with the credentials the server returned. postLogin numbers each
 * attempt, stores the account in ShareVale and schedules the post-login steps after kLoginToGame.
 * Failures put the form back in its input style and go to the delegate.
 */
#include "channel-sdk/account/QZLoginView.h"

#include "channel-sdk/api/QZLoginAPI.h"
#include "channel-sdk/core/ShareVale.h"
#include "foundation/DispatchQueue.h"

// --- login and registration

void QZLoginView::gotoLoginAndQuickRegister() {
  // Ends editing first so the fields read below hold their final text.
  endEditing(true);
  // Kept so a failed registration returns to the form it came from (AccountRegister or
  // PhoneRegister) rather than Registering.
  const std::int32_t style = UsingStyle_;
  switch (style) {
    case Login:
      if (!check()) return;
      currentUserName_ = textOf(loginName());
      currenPwd_ = textOf(loginPwd());
      postLogin();
      return;
    case AccountRegister:
    case PhoneRegister: {
      if (!check()) return;
      // Set before the request so the form shows progress while it runs.
      setUsingStyle(Registering);
      currentUserName_ = textOf(registerName());
      currenPwd_ = textOf(registerpwd());
      auto weak = weakSelf<QZLoginView>();
      auto success = [weak, style](const std::shared_ptr<RegisterResult>& result) {
        if (auto self = weak.lock()) self->registrationFinished(style, result, nullptr);
      };
      auto failed = [weak, style](const std::string& message) {
        if (auto self = weak.lock()) self->registrationFinished(style, nullptr, &message);
      };
      if (style == AccountRegister) {
        QZLoginAPI::registerNewWithUsername(currentUserName_, currenPwd_, success, failed);
      } else {
        QZLoginAPI::registerNewWithPhoneNumber(currentUserName_, textOf(signCode()), currenPwd_, success, failed);
      }
      return;
    }
    // A press while LoggingIn or Registering sends nothing.
    default: return;
  }
}

void QZLoginView::registrationFinished(std::int32_t style, const std::shared_ptr<RegisterResult>& result,
                                       const std::string* failure) {
  // On failure the message is shown, the registration style restored and the delegate told, with
  // the code "-8".
  if (failure) {
    toast(*failure);
    setUsingStyle(style);
    loginFailedMessage(*failure, "-8");
    return;
  }
  toast("注册成功");
  // Without a result the typed name and password are used for the login.
  if (result) {
    currentUserName_ = result->userName();
    currenPwd_ = result->userPwd();
  }
  auto weak = weakSelf<QZLoginView>();
  // Runs on the main queue and holds the form weakly; postLogin then numbers a new attempt.
  foundation::DispatchQueue::main()->after(kRegisterToLogin, [weak] {
    if (auto self = weak.lock()) self->postLogin();
  });
}

void QZLoginView::postLogin() {
  // Bumping the number first makes the replies of any earlier attempt stale: isCurrent compares
  // against this value.
  const std::uint64_t attempt = ++loginAttempt_;
  setUsingStyle(LoggingIn);
  auto weak = weakSelf<QZLoginView>();
  QZLoginAPI::LonginWithUsername(
      currentUserName_, currenPwd_,
      [weak, attempt](const std::shared_ptr<LoginResult>& result) {
        auto self = weak.lock();
        if (!self || !self->isCurrent(attempt) || !result) return;
        auto vale = ShareVale::sharedInstance();
        // The name and the sid must be stored before anything else; a refusal of either ends the
        // login as a failure.
        if (!vale->setUserName(result->userName())) return self->accountNotKept();
        vale->setPassWord(result->urserPwd());
        if (!vale->setSid(result->sid())) return self->accountNotKept();
        vale->setIsRz(result->isck());
        // 1 marks a login made here; BVOSubNameVCLoginOut sets it back to 0.
        vale->setLoginStyle(1);
        self->loginData_ = result;
        QZLoginView* form = self.get();
        // The step reads loginData_ when it runs, 1.5 seconds later, not the reply captured here.
        self->delayedSteps_.after(kLoginToGame, [form] { form->initGameView(form->loginData_); });
      },
      [weak, attempt](const std::string& message, const std::string& code) {
        auto self = weak.lock();
        if (!self || !self->isCurrent(attempt)) return;
        self->toast(message);
        // Back to the login form so the user can try again.
        self->setUsingStyle(Login);
        self->loginFailedMessage(message, code);
      });
}

void QZLoginView::loginFailedMessage(const std::string& message, const std::string& code) {
  if (auto d = delegate()) d->qzLoginViewLoginFaildeMessage(message, code);
}

// Later requests (pay, role, user centre) name the stored account, so the game is told of a
// login only once the account it names is the stored one. The defaults refuse a value only for a
// size they could not read back, and log it; the player learns no more than from a reply that
// does not decode.
void QZLoginView::accountNotKept() {
  setHidden(false);  // behind the notice it was
  setUsingStyle(Login);
  toast(QZLoginAPI::kNoConnection);
  loginFailedMessage(QZLoginAPI::kNoConnection, QZLoginAPI::kNoConnectionCode);
}
