#pragma once
// One order request to the publisher API ("order"): a HUD while it runs, an alert for a refusal
// or a transport failure, and the outcome told to the delegate. Runs on the main thread.
#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"
#include "publisher-sdk/SPayInfo.h"
#include "publisher-sdk/SPayOrder.h"
#include "publisher-sdk/SPayOrderHandlerDelegate.h"
#include "ui/AlertView.h"

class SError;

class SPayOrderHandler : public ui::AlertViewDelegate, public std::enable_shared_from_this<SPayOrderHandler> {
 public:
  // The tag of the alert that shows a transport failure.
  static constexpr int TransportFailureTag = 0;

  SPayOrderHandler() = default;

  void initWithParams(foundation::Value params, std::weak_ptr<SPayOrderHandlerDelegate> delegate);
  // Sends the order request; its answer arrives on this thread's run loop.
  void start();
  // A system alert, shown at once; cancel and other may be absent.
  void showAlertWithTitle(const std::string& title, const std::string& message,
                          const std::optional<std::string>& cancel, const std::optional<std::string>& other,
                          std::weak_ptr<ui::AlertViewDelegate> delegate, int tag);
  void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

  // The "order" parameters.
  const foundation::Value& params() const { return params_; }
  void setParams(foundation::Value params) { params_ = std::move(params); }
  std::shared_ptr<SPayOrderHandlerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SPayOrderHandlerDelegate> delegate) { delegate_ = std::move(delegate); }
  // The payment the order is made for; its reply carries it on, so a second payment started
  // before this order's reply cannot lend it its price or product.
  const std::shared_ptr<SPayInfo>& payInfo() const { return payInfo_; }
  void setPayInfo(std::shared_ptr<SPayInfo> payInfo) { payInfo_ = std::move(payInfo); }
  // The last reply.
  std::shared_ptr<SPayOrder> payOrder() const { return payOrder_; }
  void setPayOrder(std::shared_ptr<SPayOrder> payOrder) { payOrder_ = std::move(payOrder); }

 private:
  void handleReply(const foundation::Value& reply);
  void handleTransportFailure(const std::shared_ptr<SError>& error);
  void reportFailure(const std::shared_ptr<SError>& error);

  foundation::Value params_;
  std::weak_ptr<SPayOrderHandlerDelegate> delegate_;
  std::shared_ptr<SPayOrder> payOrder_;
  std::shared_ptr<SPayInfo> payInfo_;
  // The failure the transport alert shows, reported when its button is tapped.
  std::shared_ptr<SError> transportError_;
};
