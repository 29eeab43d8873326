/*
 * Runs one login verification and turns the reply into the delegate's outcome. start posts "login"
 * with a HUD. handleReply then either reports success or failure at once, or shows an alert whose
 * tag is the reply's errno. The tap on that alert comes back through
 * alertViewClickedButtonAtIndex, which uses the tag to choose what to report. A transport failure
 * shows a retry alert tagged RetryTag; once the player retries, the next failure is reported
 * directly.
 */
#include "publisher-sdk/SLoginVerifyHandler.h"

#include "publisher-sdk/SErrorPlatform.h"
#include "publisher-sdk/SHandlerSupport.h"
#include "publisher-sdk/SLocalizedString.h"
#include "ui/Application.h"

namespace {

// Verification errnos with a meaning of their own.
constexpr std::int64_t kTokenTimeout = 30000;
// Shown like any refusal; a tap then reports the platform's custom error with the reply's message.
constexpr std::int64_t kRefused = 30001;

}  // namespace

// Keeps the delegate weak, so the handler never holds it alive.
void SLoginVerifyHandler::initWithParams(foundation::Value params,
                                         std::weak_ptr<SLoginVerifyHandlerDelegate> delegate) {
  params_ = std::move(params);
  delegate_ = std::move(delegate);
}

void SLoginVerifyHandler::start() {
  // Both callbacks capture a strong self, so the handler lives until the reply or failure arrives
  // even if nobody else holds it.
  auto self = shared_from_this();
  SHandlerSupport::postWithHUD(
      "login", params_, [self](const foundation::Value& reply) { self->handleReply(reply); },
      [self](const std::shared_ptr<SError>& error) { self->handleTransportFailure(error); });
}

void SLoginVerifyHandler::showAlertWithTitle(const std::string& title, const std::string& message,
                                             const std::optional<std::string>& cancel,
                                             const std::optional<std::string>& other,
                                             std::weak_ptr<ui::AlertViewDelegate> delegate, int tag) {
  SHandlerSupport::showAlert(title, message, cancel, other, std::move(delegate), tag);
}

// The errno picks the path. For example, errno 30001 shows a "confirm" alert tagged 30001, and its
// tap reports the custom error.
void SLoginVerifyHandler::handleReply(const foundation::Value& reply) {
  loginVerify_ = std::make_shared<SLoginVerify>(reply);
  const std::int64_t code = loginVerify_->code();
  const std::string message = loginVerify_->message().value_or("");
  if (code == 0) {
    reportSuccess();
  } else if (code == SLoginVerify::UpdateRequired) {
    auto update = loginVerify_->appUpdateInfo();
    bool forced = update && update->isForce();
    // A forced update gets no cancel button, so the only way on is "update_now".
    showAlertWithTitle(alertTitle(), message, forced ? std::nullopt : std::optional(SLocalizedString("cancel")),
                       SLocalizedString("update_now"), weak_from_this(), static_cast<int>(code));
  } else if (code == kTokenTimeout) {
    // A timed-out token is the plug-in's to handle (it logs in once more), not the player's.
    reportFailure(SError::errorWithCode(code, loginVerify_->message()));
  } else {
    // The tag is the errno, so the later button handler knows which refusal this was.
    showAlertWithTitle(alertTitle(), message, SLocalizedString("confirm"), std::nullopt, weak_from_this(),
                       static_cast<int>(code));
  }
}

void SLoginVerifyHandler::handleTransportFailure(const std::shared_ptr<SError>& error) {
  // Set only by tapping the retry alert, so each handler offers at most one retry.
  if (isRetried_) {
    reportFailure(error);
    return;
  }
  // The retry alert has just one button, labelled "retry", so any tap restarts.
  showAlertWithTitle(SLocalizedString("hint"), error->message(), SLocalizedString("retry"), std::nullopt,
                     weak_from_this(), RetryTag);
}

void SLoginVerifyHandler::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
  const int tag = alertView.tag();
  // A tap on the retry alert sends the same params again through start.
  if (tag == RetryTag) {
    isRetried_ = true;
    start();
    return;
  }
  // Without a stored reply, no reply-tagged alert can be answered.
  if (!loginVerify_) return;
  if (tag == SLoginVerify::UpdateRequired) {
    // Cancel goes on without the update; the update button leaves the login open.
    if (buttonIndex == alertView.cancelButtonIndex())
      reportSuccess();
    else
      openUpdatePage();
  } else if (tag == kRefused) {
    reportFailure(SErrorPlatform::getCustomError(loginVerify_->message()));
  } else {
    // Any other refusal ends the login as failed, so the page is not left waiting for a result.
    reportFailure(SError::errorWithCode(loginVerify_->code(), loginVerify_->message()));
  }
}

// A reply that sends its own title overrides the localized "hint".
std::string SLoginVerifyHandler::alertTitle() const {
  if (loginVerify_ && loginVerify_->title()) return *loginVerify_->title();
  return SLocalizedString("hint");
}

// Nothing is reported once the delegate is gone.
void SLoginVerifyHandler::reportSuccess() {
  if (auto delegate = delegate_.lock()) delegate->onLoginVerifySuccess(loginVerify_);
}

void SLoginVerifyHandler::reportFailure(const std::shared_ptr<SError>& error) {
  if (auto delegate = delegate_.lock()) delegate->onLoginVerifyFailure(error);
}

// Without an update URL the tap does nothing and the login stays unresolved.
void SLoginVerifyHandler::openUpdatePage() {
  auto update = loginVerify_->appUpdateInfo();
  if (update && update->url()) ui::Application::shared().openURL(*update->url());
}
