/*
 * Builds a trade listing from one reply object by reading eight texts, each from the key of the
 * same name, through ReplyFields::text.
 */
#include "channel-sdk/usercenter/lists/QZSuTradeModel.h"

#include "channel-sdk/api/ReplyFields.h"

std::shared_ptr<QZSuTradeModel> QZSuTradeModel::modelWithDictionary(const foundation::Value& dic) {
  auto model = std::make_shared<QZSuTradeModel>();
  model->setTradeId(ReplyFields::text(dic, "tradeId"));
  model->setPrices(ReplyFields::text(dic, "prices"));
  model->setServer(ReplyFields::text(dic, "server"));
  model->setTime(ReplyFields::text(dic, "time"));
  model->setDevicetype(ReplyFields::text(dic, "devicetype"));
  model->setGamename(ReplyFields::text(dic, "gamename"));
  model->setTitle(ReplyFields::text(dic, "title"));
  model->setPic1(ReplyFields::text(dic, "pic1"));
  return model;
}
