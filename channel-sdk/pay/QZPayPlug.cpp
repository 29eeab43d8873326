#include "channel-sdk/pay/QZPayPlug.h"

#include "channel-sdk/core/ShareVale.h"
#include "foundation/Log.h"
#include "foundation/Singleton.h"
#include "foundation/ValueText.h"
#include "wallet/PaymentService.h"

namespace {

constexpr const char* kPaid = "9000";
constexpr const char* kCancelled = "6001";

}  // namespace

std::shared_ptr<QZPayPlug> QZPayPlug::sharedInstance() {
  static foundation::Singleton<QZPayPlug> instance;
  return instance.get([] { return std::make_shared<QZPayPlug>(); });
}

std::string QZPayPlug::returnScheme() { return "QeltAliPayScheme" + ShareVale::sharedInstance()->gameID(); }

void QZPayPlug::doPay(Block block) {
  block_ = std::move(block);
  reported_ = false;
  if (payWay_ == kAlipayApp) Alipay();
}

void QZPayPlug::Alipay() {
  std::string order = alipayInfo_ ? alipayInfo_->signStr() : std::string();
  // The outcome is read from the wallet's return URL; this answer is only noted, unless the
  // wallet could not be reached: then no return will come and the answer is the result.
  wallet::PaymentService::defaultService()->payOrder(order, returnScheme(), [](const foundation::Value& resultDic) {
    foundation::log("回调 = {}", foundation::describe(resultDic));
    if (foundation::memberText(resultDic, "resultStatus") == wallet::PaymentService::kUnreachableStatus) {
      QZPayPlug::sharedInstance()->setAlipayResultDic(resultDic);
    }
  });
}

void QZPayPlug::setAlipayResultDic(const foundation::Value& alipayResultDic) {
  alipayResultDic_ = alipayResultDic;
  if (reported_) {
    foundation::log("钱包结果已处理，忽略 = {}", foundation::describe(alipayResultDic));
    return;
  }
  if (!block_) return;
  reported_ = true;
  // A copy: the callback may start the next payment, which replaces the kept one.
  Block block = block_;
  std::string status = foundation::memberText(alipayResultDic, "resultStatus");
  if (status == kPaid) {
    block(payWay_, "充值成功", std::nullopt);
    return;
  }
  bool cancelled = status == kCancelled;
  Error error{cancelled ? "支付失败,用户取消支付" : "支付失败",
              foundation::integerValue(status),
              {{"ErrorInfo", foundation::memberText(alipayResultDic, "memo")}}};
  block(payWay_, cancelled ? "取消充值" : "充值失败", error);
}
