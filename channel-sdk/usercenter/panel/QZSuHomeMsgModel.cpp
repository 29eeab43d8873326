/*
 * Builds a home message from one reply object, reading each text through ReplyFields::text under
 * the key of the same name.
 */
#include "channel-sdk/usercenter/panel/QZSuHomeMsgModel.h"

#include "channel-sdk/api/ReplyFields.h"

std::shared_ptr<QZSuHomeMsgModel> QZSuHomeMsgModel::modelWithDictionary(const foundation::Value& dic) {
  auto model = std::make_shared<QZSuHomeMsgModel>();
  model->setTag(ReplyFields::text(dic, "tag"));
  model->setPost_title(ReplyFields::text(dic, "post_title"));
  model->setUrl(ReplyFields::text(dic, "url"));
  model->setTime(ReplyFields::text(dic, "time"));
  model->setPic(ReplyFields::text(dic, "pic"));
  return model;
}
