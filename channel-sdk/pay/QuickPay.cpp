/*
 * Builds a quick-payment reply by reading four short keys of the server's reply as text through
 * ReplyFields.
 */
#include "channel-sdk/pay/QuickPay.h"

#include "channel-sdk/api/ReplyFields.h"

std::shared_ptr<QuickPay> QuickPay::responseWithDic(const foundation::Value& dic) {
  auto result = std::make_shared<QuickPay>();
  result->setCode(ReplyFields::text(dic, "z"));
  result->setUrl(ReplyFields::text(dic, "b"));
  result->setMesage(ReplyFields::text(dic, "c"));
  result->setOrderID(ReplyFields::text(dic, "d"));
  return result;
}
