/*
 * Fills a GetNotice from the top-level status and message and from the notice fields inside
 * "data".
 */
#include "channel-sdk/api/GetNotice.h"

#include "channel-sdk/api/ReplyFields.h"
#include "foundation/ValueText.h"

std::shared_ptr<GetNotice> GetNotice::responseWithDic(const foundation::Value& dic) {
  auto result = std::make_shared<GetNotice>();
  const foundation::Value& data = ReplyFields::object(dic, "data");
  result->setCode(ReplyFields::text(dic, "code"));
  result->setContent(ReplyFields::text(data, "content"));
  // True only when "content" is present and null; a missing key gives false, and content() is
  // empty in both cases.
  result->setContentIsNull(foundation::hasMember(data, "content") &&
                           foundation::member(data, "content").is_null());
  result->setStatus(ReplyFields::text(data, "status"));
  result->setMesage(ReplyFields::text(dic, "msg"));
  result->setNoticeId(ReplyFields::text(data, "id"));
  return result;
}
