/*
 * Turns the platform-coin balance reply into a GetMyPtbResult, keeping the balance as text next to
 * the status and message.
 */
#include "channel-sdk/pay/GetMyPtbResult.h"

#include "channel-sdk/api/ReplyFields.h"

std::shared_ptr<GetMyPtbResult> GetMyPtbResult::responseWithDic(const foundation::Value& dic) {
  auto result = std::make_shared<GetMyPtbResult>();
  result->setCode(ReplyFields::text(dic, "z"));
  result->setPtb(ReplyFields::text(dic, "b"));
  result->setMesage(ReplyFields::text(dic, "c"));
  return result;
}
