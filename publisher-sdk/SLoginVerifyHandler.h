#pragma once
// One login verification against the publisher API ("login"): a HUD while it runs, an alert for
// every answer but a plain success, one retry after a transport failure when the player asks for
// it, and the outcome told to the delegate. Runs on the main thread.
#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"
#include "publisher-sdk/SLoginVerify.h"
#include "publisher-sdk/SLoginVerifyHandlerDelegate.h"
#include "ui/AlertView.h"

class SError;

class SLoginVerifyHandler : public ui::AlertViewDelegate, public std::enable_shared_from_this<SLoginVerifyHandler> {
 public:
  // Alert tags besides the errno of the reply shown.
  static constexpr int RetryTag = -1000;

  SLoginVerifyHandler() = default;

  void initWithParams(foundation::Value params, std::weak_ptr<SLoginVerifyHandlerDelegate> delegate);
  // Sends the verification; its answer arrives on this thread's run loop.
  void start();
  // A system alert, shown at once; cancel and other may be absent.
  void showAlertWithTitle(const std::string& title, const std::string& message,
                          const std::optional<std::string>& cancel, const std::optional<std::string>& other,
                          std::weak_ptr<ui::AlertViewDelegate> delegate, int tag);
  void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

  // The request parameters ({"username", "sign", "logintime"} for the channel's logins).
  const foundation::Value& params() const { return params_; }
  void setParams(foundation::Value params) { params_ = std::move(params); }
  std::shared_ptr<SLoginVerifyHandlerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SLoginVerifyHandlerDelegate> delegate) { delegate_ = std::move(delegate); }
  // The last reply.
  std::shared_ptr<SLoginVerify> loginVerify() const { return loginVerify_; }
  void setLoginVerify(std::shared_ptr<SLoginVerify> loginVerify) { loginVerify_ = std::move(loginVerify); }
  bool isRetried() const { return isRetried_; }
  void setIsRetried(bool retried) { isRetried_ = retried; }

 private:
  void handleReply(const foundation::Value& reply);
  void handleTransportFailure(const std::shared_ptr<SError>& error);
  // The reply's own title, else the "hint" text.
  std::string alertTitle() const;
  void reportSuccess();
  void reportFailure(const std::shared_ptr<SError>& error);
  void openUpdatePage();

  foundation::Value params_;
  std::weak_ptr<SLoginVerifyHandlerDelegate> delegate_;
  std::shared_ptr<SLoginVerify> loginVerify_;
  bool isRetried_ = false;
};
