/*
 * Fills HelpQQAndTel from the short keys of the reply's "data" object.
 */
#include "channel-sdk/api/HelpQQAndTel.h"

#include "channel-sdk/api/ReplyFields.h"

std::shared_ptr<HelpQQAndTel> HelpQQAndTel::responseWithDic(const foundation::Value& dic) {
  auto result = std::make_shared<HelpQQAndTel>();
  const foundation::Value& data = ReplyFields::object(dic, "data");
  result->setQQ(ReplyFields::text(data, "b"));
  result->setTEL(ReplyFields::text(data, "z"));
  // Unlike most replies, the message here comes from inside "data" under "d", not from the top
  // level.
  result->setMesage(ReplyFields::text(data, "d"));
  result->setTtbRate(ReplyFields::text(data, "c"));
  result->setLibaoShow(ReplyFields::text(data, "e"));
  return result;
}
