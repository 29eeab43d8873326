/*
 * Turns a platform-coin payment reply into a PtbPay holding the status, the message and the
 * resulting order id.
 */
#include "channel-sdk/pay/PtbPay.h"

#include "channel-sdk/api/ReplyFields.h"

std::shared_ptr<PtbPay> PtbPay::responseWithDic(const foundation::Value& dic) {
  auto result = std::make_shared<PtbPay>();
  result->setCode(ReplyFields::text(dic, "z"));
  result->setMesage(ReplyFields::text(dic, "c"));
  result->setOrderID(ReplyFields::text(dic, "b"));
  return result;
}
