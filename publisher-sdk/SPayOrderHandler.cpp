/*
 * Sends one "order" request behind a HUD and wraps the reply in an SPayOrder that carries the
 * payment. On success the delegate is told at once; on a refusal or a transport error an alert is
 * shown, and pressing its button reports the failure. The alert's tag tells the two kinds of
 * failure apart.
 */
#include "publisher-sdk/SPayOrderHandler.h"

#include "publisher-sdk/SError.h"
#include "publisher-sdk/SHandlerSupport.h"
#include "publisher-sdk/SLocalizedString.h"

void SPayOrderHandler::initWithParams(foundation::Value params, std::weak_ptr<SPayOrderHandlerDelegate> delegate) {
  params_ = std::move(params);
  delegate_ = std::move(delegate);
}

void SPayOrderHandler::start() {
  // The callbacks hold the handler strongly, which keeps it alive until the reply or the failure
  // arrives.
  auto self = shared_from_this();
  SHandlerSupport::postWithHUD(
      "order", params_, [self](const foundation::Value& reply) { self->handleReply(reply); },
      [self](const std::shared_ptr<SError>& error) { self->handleTransportFailure(error); });
}

void SPayOrderHandler::showAlertWithTitle(const std::string& title, const std::string& message,
                                          const std::optional<std::string>& cancel,
                                          const std::optional<std::string>& other,
                                          std::weak_ptr<ui::AlertViewDelegate> delegate, int tag) {
  SHandlerSupport::showAlert(title, message, cancel, other, std::move(delegate), tag);
}

void SPayOrderHandler::handleReply(const foundation::Value& reply) {
  payOrder_ = std::make_shared<SPayOrder>(reply);
  // Set before the delegate sees the order, so the order carries the payment this request was made
  // for.
  payOrder_->setPayInfo(payInfo_);
  if (payOrder_->success()) {
    if (auto delegate = delegate_.lock()) delegate->onCreatePayOrderSuccess(payOrder_);
    return;
  }
  const std::int64_t code = payOrder_->code();
  // A closed recharge gets a continue-the-game button and any other refusal gets a confirm button;
  // the errno also becomes the alert's tag.
  std::string button = SLocalizedString(code == SPayOrder::RechargeClosed ? "continue_the_game" : "confirm");
  showAlertWithTitle(payOrder_->title(), payOrder_->message().value_or(""), button, std::nullopt, weak_from_this(),
                     static_cast<int>(code));
}

void SPayOrderHandler::handleTransportFailure(const std::shared_ptr<SError>& error) {
  // Kept so the button press reports the same error the alert showed.
  transportError_ = error;
  showAlertWithTitle(SLocalizedString("hint"), error->message(), SLocalizedString("confirm"), std::nullopt,
                     weak_from_this(), TransportFailureTag);
}

void SPayOrderHandler::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int) {
  // Every alert ends the payment as failed, so the page is not left waiting for a pay result.
  if (alertView.tag() == TransportFailureTag) {
    if (transportError_) reportFailure(transportError_);
    return;
  }
  if (!payOrder_) return;
  if (alertView.tag() == SPayOrder::RechargeClosed) {
    // Uses a fixed message when the reply had none.
    reportFailure(SError::errorWithCode(SPayOrder::RechargeClosed, payOrder_->message().value_or("充值关闭")));
  } else {
    reportFailure(SError::errorWithCode(payOrder_->code(), payOrder_->message()));
  }
}

void SPayOrderHandler::reportFailure(const std::shared_ptr<SError>& error) {
  if (auto delegate = delegate_.lock()) delegate->onCreatePayOrderFailure(error);
}
