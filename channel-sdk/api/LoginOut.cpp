/*
 * Fills a LoginOut with the top-level status "z" and message "b".
 */
#include "channel-sdk/api/LoginOut.h"

#include "channel-sdk/api/ReplyFields.h"

std::shared_ptr<LoginOut> LoginOut::responseWithDic(const foundation::Value& dic) {
  auto result = std::make_shared<LoginOut>();
  result->setCode(ReplyFields::text(dic, "z"));
  result->setMesage(ReplyFields::text(dic, "b"));
  return result;
}
