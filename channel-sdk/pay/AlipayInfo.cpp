/*
 * Builds an Alipay order reply from a server dictionary, keeping only the signed order text.
 */
#include "channel-sdk/pay/AlipayInfo.h"

#include "channel-sdk/api/ReplyFields.h"

std::shared_ptr<AlipayInfo> AlipayInfo::responseWithDic(const foundation::Value& dic) {
  auto result = std::make_shared<AlipayInfo>();
  result->setSignStr(ReplyFields::text(dic, "c"));
  return result;
}
