/*
 * Builds a registration reply model from the reply's four keys; a missing or non-text value leaves
 * its field empty instead of failing.
 */
#include "channel-sdk/api/RegisterResult.h"

#include "channel-sdk/api/ReplyFields.h"

std::shared_ptr<RegisterResult> RegisterResult::responseWithDic(const foundation::Value& dic) {
  auto result = std::make_shared<RegisterResult>();
  result->setCode(ReplyFields::text(dic, "z"));
  result->setUserName(ReplyFields::text(dic, "b"));
  result->setUserPwd(ReplyFields::text(dic, "c"));
  result->setMesage(ReplyFields::text(dic, "d"));
  return result;
}
