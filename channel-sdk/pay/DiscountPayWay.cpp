/*
 * Turns a voucher-payment reply into a DiscountPayWay, reading its status, message and order id
 * through ReplyFields.
 */
#include "channel-sdk/pay/DiscountPayWay.h"

#include "channel-sdk/api/ReplyFields.h"

std::shared_ptr<DiscountPayWay> DiscountPayWay::responseWithDic(const foundation::Value& dic) {
  auto result = std::make_shared<DiscountPayWay>();
  result->setCode(ReplyFields::text(dic, "z"));
  result->setMesage(ReplyFields::text(dic, "c"));
  result->setOrderID(ReplyFields::text(dic, "b"));
  return result;
}
