/*
 * Adapts the channel SDK's screens and APIs to the game-facing callbacks: each call forwards to
 * the pay, login, account or wallet component and wraps the caller's callbacks so an empty one is
 * skipped and a text code becomes a number through codeOf. Role upload stores the role in the user
 * defaults before the request, which sends the stored copy. The three URL entry points share
 * routeOpenURL, which filters on the return scheme and host before handing the URL to the wallet
 * service.
 */
#include "channel-sdk/entry/QeltSDK.h"

#include <memory>

#include "channel-sdk/account/QZAlterLoginVC.h"
#include "channel-sdk/api/QZLoginAPI.h"
#include "channel-sdk/core/QZSettingsKeys.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/pay/QZNewPayVC.h"
#include "channel-sdk/pay/QZPayPlug.h"
#include "channel-sdk/usercenter/BVOHelperBtn.h"
#include "foundation/Bundle.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "foundation/ValueText.h"
#include "net/URLCache.h"
#include "wallet/PaymentService.h"

using foundation::Value;

void QeltSDK::didFinishLaunching() {
  // 4194304 bytes is 4 MiB and 33554432 bytes is 32 MiB.
  net::URLCache::setShared({.memoryCapacity = 4194304, .diskCapacity = 33554432, .diskPath = "nsurlcache"});
}

void QeltSDK::loadToPayVCWithroleid(const std::string& roleId, const std::string& money, const std::string& serverId,
                                    const std::string& productName, const std::string& productDesc,
                                    const std::string& attach, QeltPaySuccess success, QeltPayFailure faild) {
  // The pay screen takes serverId before money, so the caller's two arguments are swapped here
  // into its order.
  QZNewPayVC::loadToPayVCWithroleid(
      roleId, serverId, money, attach, productName, productDesc,
      [success](const std::string& message, const std::string& amount) {
        if (success) success(message, amount);
      },
      [faild](const std::optional<std::string>& message, const std::string& code, const std::string& amount) {
        if (faild) faild(message, codeOf(code), amount);
      });
}

void QeltSDK::loadLoginViewResultSuccess(QeltLoginSuccess success, QeltLoginFailure failed) {
  QZAlterLoginVC::loadAlterLoginVCResultSuccess(
      [success](const std::optional<std::string>& loginTime, const std::optional<std::string>& userName,
                const std::optional<std::string>& sign, const std::string& rzStatus) {
        if (success) success(loginTime, userName, sign, rzStatus);
      },
      [failed](const std::string& message, const std::string& code) {
        if (failed) failed(codeOf(code), message);
      });
}

void QeltSDK::LoginOut() {
  BVOHelperBtn::hide();
  auto ball = BVOHelperBtn::shared();
  // The ball's countdown is cancelled and cleared so it cannot fire after logout; a ball without a
  // timer is skipped.
  if (auto timer = ball->timer()) {
    timer->cancel();
    ball->setTimer(nullptr);
  }
  // The server is told before the login style changes; style 2 is what makes the next login window
  // wait for the user.
  QZLoginAPI::LonginOutSendToService();
  ShareVale::sharedInstance()->setLoginStyle(2);
}

void QeltSDK::SetUserInfoDataWithRoleId(const std::string& roleId, const std::string& roleName,
                                        const std::string& roleLevel, const std::string& zoneId,
                                        const std::string& zoneName, const std::string& attach,
                                        RoleResultBlock block) {
  // Only the five role fields must be non-empty; attach may be empty and is stored under "ext".
  if (roleId.empty() || roleName.empty() || roleLevel.empty() || zoneId.empty() || zoneName.empty()) {
    if (block) block(2);
    return;
  }
  Value role = {{"roleId", roleId},     {"roleName", roleName}, {"roleLevel", roleLevel},
                {"zoneId", zoneId},     {"zoneName", zoneName}, {"ext", attach}};
  auto defaults = foundation::UserDefaults::standard();
  // The request sends the stored role: one the defaults refused (a size they could not read
  // back; they log it) is not sent, or the role stored before would be reported as this one.
  if (!defaults->setObject(QZSettingsKeys::RoleInfo, role)) {
    if (block) block(0);
    return;
  }
  // Flushed before the request that reads the stored role.
  defaults->synchronize();
  // Any failure of the request answers 0, whatever its message.
  QZLoginAPI::SetRoleInfoWithInfosuccess([block] { if (block) block(1); },
                                         [block](const std::string&) { if (block) block(0); });
}

void QeltSDK::applicationHandleOpenURL(ui::Application&, const std::string& url) { routeOpenURL(url); }

void QeltSDK::applicationOpenURLSourceApplicationAnnotation(ui::Application&, const std::string& url,
                                                            const std::string&, const Value&) {
  routeOpenURL(url);
}

void QeltSDK::applicationOpenURLOptions(ui::Application&, const std::string& url, const Value&) { routeOpenURL(url); }

void QeltSDK::routeOpenURL(const std::string& url) {
  const std::string scheme = QZPayPlug::returnScheme();
  // Scheme and host compared exactly: "<scheme>://safepay" followed by the end, a path, a query
  // or a fragment.
  const std::string prefix = scheme + "://" + wallet::PaymentService::kReturnHost;
  if (url.compare(0, prefix.size(), prefix) != 0) return;
  if (url.size() > prefix.size() && std::string("/?#").find(url[prefix.size()]) == std::string::npos) return;
  wallet::PaymentService::defaultService()->processOrderWithPaymentResult(
      url, [](const Value& resultDic) { QZPayPlug::sharedInstance()->setAlipayResultDic(resultDic); });
}

unsigned QeltSDK::applicationSupportedInterfaceOrientationsForWindow(ui::Application&, ui::Window*) {
  // Substring tests on the declared names: any entry containing "Portrait", upside-down included,
  // counts as portrait, and any containing "Left" or "Right" as landscape.
  Value declared = foundation::Bundle::main()->objectForInfoDictionaryKey("UISupportedInterfaceOrientations");
  bool portrait = false;
  bool landscape = false;
  if (declared.is_array()) {
    for (const auto& entry : declared) {
      if (!entry.is_string()) continue;
      const std::string& text = entry.get_ref<const std::string&>();
      if (text.find("Portrait") != std::string::npos) portrait = true;
      if (text.find("Left") != std::string::npos || text.find("Right") != std::string::npos) landscape = true;
    }
  }
  if (portrait && landscape) return kPortraitAndLandscape;
  if (portrait) return kPortraitOnly;
  // A missing or non-array declaration, or one with neither kind, falls through to landscape only;
  // e.g. a lone portrait entry gives 2 and both kinds give 26.
  return kLandscapeOnly;
}

std::int64_t QeltSDK::codeOf(const std::string& text) { return foundation::integerValue(text); }
