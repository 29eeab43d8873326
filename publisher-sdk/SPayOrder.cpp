/*
 * Reads an order reply: the envelope and title always, then on success the order number, server id
 * and the "sdk" block with its web pay fields.
 */
#include "publisher-sdk/SPayOrder.h"

#include "foundation/ValueText.h"

SPayOrder::SPayOrder(const foundation::Value& response) { SPayOrder::initWithResponse(response); }

void SPayOrder::initWithResponse(const foundation::Value& response) {
  using foundation::optionalMemberText;
  SHttpEntityBase::initWithResponse(response);
  title_ = foundation::memberText(response, "title");
  // Reset first, so a reused object keeps nothing from an earlier reply.
  orderId_ = customServerId_ = payCode_ = productId_ = wpu_ = uow_ = std::nullopt;
  jsonSDK_ = nullptr;

  if (!success() || !hasJsonData()) return;
  const foundation::Value& data = jsonData();
  orderId_ = optionalMemberText(data, "orderno");
  customServerId_ = optionalMemberText(data, "sid");
  if (!foundation::hasMember(data, "sdk")) return;
  jsonSDK_ = foundation::member(data, "sdk");
  payCode_ = optionalMemberText(jsonSDK_, "code");
  productId_ = optionalMemberText(jsonSDK_, "product_id");
  wpu_ = optionalMemberText(jsonSDK_, "wpu");
  uow_ = optionalMemberText(jsonSDK_, "uow");
}

std::shared_ptr<SHttpEntityBase> SPayOrder::copyWithZone() const {
  auto copy = std::make_shared<SPayOrder>(response());
  // The payment is not in the reply, so the copy needs it set again.
  copy->setPayInfo(payInfo_);
  return copy;
}
