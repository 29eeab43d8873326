/*
 * Fills a GameDetail from the four short keys of the reply's "data" object.
 */
#include "channel-sdk/api/GameDetail.h"

#include "channel-sdk/api/ReplyFields.h"

std::shared_ptr<GameDetail> GameDetail::responseWithDic(const foundation::Value& dic) {
  auto result = std::make_shared<GameDetail>();
  // A missing or non-object "data" makes each of the four fields empty.
  const foundation::Value& data = ReplyFields::object(dic, "data");
  result->setIconURL(ReplyFields::text(data, "z"));
  result->setDesc(ReplyFields::text(data, "b"));
  result->setDownLoadURL(ReplyFields::text(data, "e"));
  result->setGameName(ReplyFields::text(data, "f"));
  return result;
}
