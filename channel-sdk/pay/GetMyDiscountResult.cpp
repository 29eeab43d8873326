/*
 * Turns the voucher balance reply into a GetMyDiscountResult; the balance stays text, as
 * ReplyFields gives it.
 */
#include "channel-sdk/pay/GetMyDiscountResult.h"

#include "channel-sdk/api/ReplyFields.h"

std::shared_ptr<GetMyDiscountResult> GetMyDiscountResult::responseWithDic(
    const foundation::Value& dic) {
  auto result = std::make_shared<GetMyDiscountResult>();
  result->setCode(ReplyFields::text(dic, "z"));
  result->setDiscountNum(ReplyFields::text(dic, "b"));
  result->setMesage(ReplyFields::text(dic, "c"));
  return result;
}
