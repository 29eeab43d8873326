/*
 * Builds a NotifyServer from a reply; the message goes into messge, not into the inherited mesage
 * field.
 */
#include "channel-sdk/pay/NotifyServer.h"

#include "channel-sdk/api/ReplyFields.h"

std::shared_ptr<NotifyServer> NotifyServer::responseWithDic(const foundation::Value& dic) {
  auto result = std::make_shared<NotifyServer>();
  result->setMessge(ReplyFields::text(dic, "b"));
  result->setCode(ReplyFields::text(dic, "z"));
  result->setUrl(ReplyFields::text(dic, "c"));
  return result;
}
