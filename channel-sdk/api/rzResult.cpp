/*
 * Builds the real-name reply model: status and message from "z" and "b", the must-follow flag
 * coerced from "frz", the rest as texts.
 */
#include "channel-sdk/api/rzResult.h"

#include "channel-sdk/api/ReplyFields.h"

std::shared_ptr<rzResult> rzResult::responseWithDic(const foundation::Value& dic) {
  auto result = std::make_shared<rzResult>();
  result->setCode(ReplyFields::text(dic, "z"));
  result->setMesage(ReplyFields::text(dic, "b"));
  result->setIsMustRZ(ReplyFields::flag(dic, "frz"));
  result->setRzStatus(ReplyFields::text(dic, "nrz"));
  result->setLmitTime(ReplyFields::text(dic, "lmit"));
  return result;
}
