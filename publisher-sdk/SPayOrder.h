#pragma once
// The publisher API's answer to an order request ("order"): the publisher's order number and,
// when the order is to be paid on a web page, that page.
#include <cstdint>
#include <optional>
#include <string>

#include "publisher-sdk/SHttpEntityBase.h"
#include "publisher-sdk/SPayInfo.h"

class SPayOrder : public SHttpEntityBase {
 public:
  SPayOrder() = default;
  explicit SPayOrder(const foundation::Value& response);

  // The envelope and "title"; "data" and its "sdk" part only for a success.
  void initWithResponse(const foundation::Value& response) override;
  std::shared_ptr<SHttpEntityBase> copyWithZone() const override;

  // The reply's alert title; empty when it sent none.
  const std::string& title() const { return title_; }
  // data "orderno": the publisher's order number.
  const std::optional<std::string>& orderId() const { return orderId_; }
  // data "sid".
  const std::optional<std::string>& customServerId() const { return customServerId_; }
  // data "sdk"; null when absent.
  const foundation::Value& jsonSDK() const { return jsonSDK_; }
  const std::optional<std::string>& payCode() const { return payCode_; }
  const std::optional<std::string>& productId() const { return productId_; }
  // A web pay page: when present the order is paid there instead of in the channel's pay centre.
  const std::optional<std::string>& wpu() const { return wpu_; }
  // "1": open wpu outside the app; anything else: in the SDK's own web page screen.
  const std::optional<std::string>& uow() const { return uow_; }

  // The payment this order was made for (set by the order request, not read from the reply).
  const std::shared_ptr<SPayInfo>& payInfo() const { return payInfo_; }
  void setPayInfo(std::shared_ptr<SPayInfo> payInfo) { payInfo_ = std::move(payInfo); }

  // The refusal errno that means recharging is closed.
  static constexpr std::int64_t RechargeClosed = 30010;

 private:
  std::string title_;
  std::optional<std::string> orderId_;
  std::optional<std::string> customServerId_;
  foundation::Value jsonSDK_;
  std::optional<std::string> payCode_;
  std::optional<std::string> productId_;
  std::optional<std::string> wpu_;
  std::optional<std::string> uow_;
  std::shared_ptr<SPayInfo> payInfo_;
};
