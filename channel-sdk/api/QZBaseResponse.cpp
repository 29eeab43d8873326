/*
 * Returns an empty QZBaseResponse, whatever the reply holds.
 */
#include "channel-sdk/api/QZBaseResponse.h"

std::shared_ptr<QZBaseResponse> QZBaseResponse::responseWithDic(const foundation::Value&) {
  return std::make_shared<QZBaseResponse>();
}
