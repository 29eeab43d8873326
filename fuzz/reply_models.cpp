// The reply models of the channel API and the publisher API's envelope, on any JSON a server
// could answer: every model reads every reply without failing.
#include <string_view>

#include "FuzzTarget.h"
#include "channel-sdk/api/BVOSubNameModel.h"
#include "channel-sdk/api/GameDetail.h"
#include "channel-sdk/api/GetNotice.h"
#include "channel-sdk/api/HelpQQAndTel.h"
#include "channel-sdk/api/LoginOut.h"
#include "channel-sdk/api/LoginResult.h"
#include "channel-sdk/api/QZBaseResponse.h"
#include "channel-sdk/api/RegisterResult.h"
#include "channel-sdk/api/rzResult.h"
#include "channel-sdk/pay/AlipayInfo.h"
#include "channel-sdk/pay/DiscountPayWay.h"
#include "channel-sdk/pay/GetMyDiscountResult.h"
#include "channel-sdk/pay/GetMyPtbResult.h"
#include "channel-sdk/pay/NotifyServer.h"
#include "channel-sdk/pay/OrderRecords.h"
#include "channel-sdk/pay/PayWay.h"
#include "channel-sdk/pay/PtbPay.h"
#include "channel-sdk/pay/QuickPay.h"
#include "channel-sdk/pay/WeiXinInfo.h"
#include "foundation/Json.h"
#include "publisher-sdk/SHttpEntityBase.h"

// A fold expression that calls each model's responseWithDic on the same reply, in the listed
// order. Results are discarded, so only a crash or abort inside a model fails the target. Adding a
// model to the test means adding it to the list below.
template <typename... Models>
void readWithEach(const foundation::Value& reply) {
  (Models::responseWithDic(reply), ...);
}

ORVANTA_FUZZ_TARGET(reply_models) {
  foundation::Value reply = foundation::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  // Input that isn't JSON ends the run here, so the models only ever see parsed values.
  if (reply.is_discarded()) return;
  readWithEach<QZBaseResponse, GameDetail, GetNotice, HelpQQAndTel, LoginOut, LoginResult, RegisterResult, rzResult,
               AlipayInfo, DiscountPayWay, GetMyDiscountResult, GetMyPtbResult, NotifyServer, OrderRecords, PayWay,
               PtbPay, QuickPay, WeiXinInfo>(reply);
  // These two read the reply through their own entry points (a named initializer and a
  // constructor), not responseWithDic, so they can't join the fold.
  BVOSubNameModel::initWithDictionary(reply);
  SHttpEntityBase entity(reply);
}
