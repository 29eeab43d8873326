/*
 * Builds a WeChat payment order from the reply's nested "data" object, copying seven keys as text.
 * Nothing is read from the reply's top level, so the base response's status is never set.
 */
#include "channel-sdk/pay/WeiXinInfo.h"

#include "channel-sdk/api/ReplyFields.h"

std::shared_ptr<WeiXinInfo> WeiXinInfo::responseWithDic(const foundation::Value& dic) {
  auto result = std::make_shared<WeiXinInfo>();
  const foundation::Value& data = ReplyFields::object(dic, "data");
  result->setAppid(ReplyFields::text(data, "appid"));
  result->setNoncestr(ReplyFields::text(data, "noncestr"));
  result->setPackage(ReplyFields::text(data, "package"));
  result->setPartnerid(ReplyFields::text(data, "partnerid"));
  result->setPrepayid(ReplyFields::text(data, "prepayid"));
  result->setSign(ReplyFields::text(data, "sign"));
  result->setTimestamp(ReplyFields::text(data, "timestamp"));
  return result;
}
