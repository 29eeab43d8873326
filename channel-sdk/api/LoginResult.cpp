/*
 * Copies the login reply's top-level keys into a LoginResult, each as text except the one flag.
 */
#include "channel-sdk/api/LoginResult.h"

#include "channel-sdk/api/ReplyFields.h"

std::shared_ptr<LoginResult> LoginResult::responseWithDic(const foundation::Value& dic) {
  auto result = std::make_shared<LoginResult>();
  result->setCode(ReplyFields::text(dic, "z"));
  result->setUserName(ReplyFields::text(dic, "b"));
  result->setUrserPwd(ReplyFields::text(dic, "c"));
  result->setSign(ReplyFields::text(dic, "d"));
  result->setSinceTime(ReplyFields::text(dic, "e"));
  result->setMesage(ReplyFields::text(dic, "x"));
  result->setRz(ReplyFields::text(dic, "rz"));
  result->setIsCancel(ReplyFields::text(dic, "ic"));
  result->setSid(ReplyFields::text(dic, "sid"));
  result->setIsck(ReplyFields::text(dic, "isck"));
  // "frz" is read as a flag into a bool, unlike the other keys, which are kept as text.
  result->setIsMustRZ(ReplyFields::flag(dic, "frz"));
  result->setRzStatus(ReplyFields::text(dic, "nrz"));
  result->setLmitTime(ReplyFields::text(dic, "lmit"));
  return result;
}
