/*
 * Adapts the publisher SDK's platform hooks to the channel SDK. Init reports success at once,
 * without calling the channel. Login and payment open the channel's windows and turn their
 * callbacks into the base's verify, success and failure reports. Role updates and app-open events
 * are forwarded to the channel as well. Channel callbacks hold the plug-in weakly, so a plug-in
 * released while a window is open gets no report. Login opens the window only after init has
 * succeeded.
 */
#include "channel-sdk/entry/SPlatformWrapper.h"

#include "channel-sdk/entry/QeltSDK.h"
#include "foundation/ClassRegistry.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "publisher-sdk/SErrorPlatform.h"
#include "publisher-sdk/SPayOrder.h"

ORVANTA_REGISTER_CLASS(SPlugin, SPlatformWrapper);

using foundation::Value;

// The key and the version are fixed texts, the same on every call.
std::optional<std::string> SPlatformWrapper::getPlatformKey() { return "tovuplay"; }

std::optional<std::string> SPlatformWrapper::getPlatformSDKVersion() { return "2.2"; }

void SPlatformWrapper::initSDK() {
  // One exchange: two threads asking at once still report init success once.
  if (!claimInitSDKCall()) return;
  doInitSDKSuccess();
}

void SPlatformWrapper::doLogin() {
  // The base's login bookkeeping runs first, and the flag is set even when init has not finished
  // yet.
  SPluginPlatform::doLogin();
  setDidCallLoginMethod(true);
  // Before init has succeeded, no window opens; initSDK here reports success only if no earlier
  // call has claimed it.
  if (!initSucceed()) {
    initSDK();
    return;
  }
  // A weak reference, because the channel callbacks may outlive the plug-in; once the plug-in is
  // gone they do nothing.
  auto weak = std::weak_ptr<SPlatformWrapper>(std::static_pointer_cast<SPlatformWrapper>(shared_from_this()));
  QeltSDK::loadLoginViewResultSuccess(
      [weak](const std::optional<std::string>& loginTime, const std::optional<std::string>& userName,
             const std::optional<std::string>& sign, const std::string&) {
        auto self = weak.lock();
        if (!self) return;
        // Only a missing value stays out: an empty sign (a one-character one from the server)
        // is what the publisher must check.
        Value params = Value::object();
        // For example, userName "abc" with no sign and no time gives {"username": "abc"}.
        if (userName) params["username"] = *userName;
        if (sign) params["sign"] = *sign;
        if (loginTime) params["logintime"] = *loginTime;
        self->doLoginVerify(params);
      },
      [weak](std::int64_t, const std::string&) {
        // Any channel failure code and message collapse into the base's one login failure.
        if (auto self = weak.lock()) self->doLoginFailure(SErrorPlatform::getLoginFailure());
      });
}

void SPlatformWrapper::doAccountSwitch() {
  SPluginPlatform::doAccountSwitch();
  // The channel logout and the base's logout report come before doLogin, which still does its own
  // init check and starts init if it has not succeeded.
  QeltSDK::LoginOut();
  doAccountSwitchLogoutSuccess();
  doLogin();
}

void SPlatformWrapper::doPayByOrder(const std::shared_ptr<SPayOrder>& payOrder) {
  auto role = roleInfo();
  // The payment the order was made for; a later payment may have replaced the base's own.
  auto pay = payOrder && payOrder->payInfo() ? payOrder->payInfo() : payInfo();
  // A missing role, order or id becomes empty text rather than stopping the payment.
  const std::string roleId = role ? role->roleId().value_or(std::string()) : std::string();
  const std::string zoneId = role ? role->zoneId().value_or(std::string()) : std::string();
  const std::string orderId = payOrder ? payOrder->orderId().value_or(std::string()) : std::string();
  auto weak = std::weak_ptr<SPlatformWrapper>(std::static_pointer_cast<SPlatformWrapper>(shared_from_this()));
  // The amount goes as totalAmountText; with no payment at all, the channel is sent "0.00".
  QeltSDK::loadToPayVCWithroleid(
      roleId, pay ? pay->totalAmountText() : std::string("0.00"), zoneId,
      pay ? pay->productName().value_or(std::string()) : std::string(),
      pay ? pay->productDesc().value_or(std::string()) : std::string(), orderId,
      [weak](const std::string&, const std::string&) {
        // Both pay callbacks ignore their details: success reports doPaySuccess, and any failure
        // reports the base's one pay failure.
        if (auto self = weak.lock()) self->doPaySuccess();
      },
      [weak](const std::optional<std::string>&, std::int64_t, const std::string&) {
        if (auto self = weak.lock()) self->doPayFailure(SErrorPlatform::getPayFailure());
      });
}

void SPlatformWrapper::doPlatformAntiAddiction() { doAntiAddictionQuerySuccess(2); }

void SPlatformWrapper::setRoleInfo(const Value& params) {
  // The base call comes first, so roleInfo() below reads the role as the base left it.
  SBasePluginPlatform::setRoleInfo(params);
  auto role = roleInfo();
  auto text = [](const std::optional<std::string>& value) { return value.value_or(std::string()); };
  // The level goes as unsigned decimal text, for example 35 as "35". With no role, all six strings
  // are empty; the sixth argument is always empty.
  QeltSDK::SetUserInfoDataWithRoleId(
      role ? text(role->roleId()) : std::string(), role ? text(role->roleName()) : std::string(),
      role ? foundation::format("%lu", static_cast<unsigned long>(role->roleLevel())) : std::string(),
      role ? text(role->zoneId()) : std::string(), role ? text(role->zoneName()) : std::string(), std::string(),
      [](int result) { foundation::log("TovukanSDK设置角色信息：{}", roleResultText(result)); });
}

// Codes 1, 2 and 0 have fixed Chinese texts; any other code is logged as its number, for example 7
// as "7".
std::string SPlatformWrapper::roleResultText(int result) {
  switch (result) {
    case 1: return "提交成功";
    case 2: return "信息不全";
    case 0: return "服务连接失败";
    default: return foundation::format("%d", result);
  }
}

void SPlatformWrapper::applicationOpenURLSourceApplicationAnnotation(ui::Application& application,
                                                                     const std::string& url,
                                                                     const std::string& sourceApplication,
                                                                     const Value& annotation) {
  // Each app event goes to the base first and then to the channel SDK, with the same arguments.
  SBasePluginPlatform::applicationOpenURLSourceApplicationAnnotation(application, url, sourceApplication, annotation);
  QeltSDK::applicationOpenURLSourceApplicationAnnotation(application, url, sourceApplication, annotation);
}

void SPlatformWrapper::applicationOpenURLOptions(ui::Application& application, const std::string& url,
                                                 const Value& options) {
  SBasePluginPlatform::applicationOpenURLOptions(application, url, options);
  QeltSDK::applicationOpenURLOptions(application, url, options);
}

std::optional<unsigned> SPlatformWrapper::applicationSupportedInterfaceOrientationsForWindow(
    ui::Application& application, ui::Window* window) {
  // The orientations come from the channel SDK alone; the base is not asked.
  return QeltSDK::applicationSupportedInterfaceOrientationsForWindow(application, window);
}
