#pragma once
// The base of every platform plug-in: what is the same for every channel. It verifies a
// channel's login against the publisher API and holds the verified user, checks and keeps the
// role, checks payments and creates their orders, runs the account-switch and anti-addiction
// flows, sends the statistics, and reports each result to the platform module as a callback
// code. A concrete plug-in fills the hooks (start its channel SDK, pay an order, ask its
// anti-addiction state) and answers through the callback operations.
//
// The login, the role and the payment are written and read on the main thread and on the
// page's script thread, so they are kept behind a lock; results are reported on the thread
// of the operation that produced them.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/Value.h"
#include "publisher-sdk/SLoginVerifyHandler.h"
#include "publisher-sdk/SLoginVerifyHandlerDelegate.h"
#include "publisher-sdk/SPayInfo.h"
#include "publisher-sdk/SPayOrderHandler.h"
#include "publisher-sdk/SPayOrderHandlerDelegate.h"
#include "publisher-sdk/SPluginPlatform.h"
#include "publisher-sdk/SRoleInfo.h"
#include "publisher-sdk/SUser.h"

class SAppInfo;
class SError;
class SLoginVerify;
class SPayOrder;

class SBasePluginPlatform : public SPluginPlatform,
                            public SLoginVerifyHandlerDelegate,
                            public SPayOrderHandlerDelegate {
 public:
  SBasePluginPlatform() = default;

  // --- hooks for the concrete plug-in (the base does nothing)
  // Starts the channel SDK; ends in doInitSDKSuccess or doInitSDKFailure.
  virtual void initSDK() {}
  // Pays the created order; ends in doPaySuccess or doPayFailure.
  virtual void doPayByOrder(const std::shared_ptr<SPayOrder>& /*payOrder*/) {}
  // Asks the channel's anti-addiction state; ends in doAntiAddictionQuerySuccess or
  // doAntiAddictionQueryFailure.
  virtual void doPlatformAntiAddiction() {}
  // Enters the channel platform; the base does nothing, not even a log line.
  void doEnterPlatform() override {}

  // Statistics "init", then initSDK. Called once by KDSDK initWithParams.
  void initialize() override;
  std::shared_ptr<SAppInfo> getAppInfo() const;
  foundation::Value getPlatformSDKParams() override;
  // The verified user's dictionary; null when nobody is logged in.
  foundation::Value getUser() override;
  // The parameters of the "order" request from the user, the role and the payment.
  foundation::Value getCreatePayOrderParams() const;
  // Forgets the login, the user, the role and the payment.
  void clearTempData();
  // Checks the payment, fills in its missing product fields and creates its order. Main thread.
  void doPay(const foundation::Value& params) override;
  // Code 8 or 9, on the calling thread.
  void doAntiAddictionQuery() override;
  void onRoleLevelUpgrade(std::uint64_t newRoleLevel) override;
  void onRoleNameUpdate(const std::string& newRoleName) override;
  // Stores and checks the role and sends its statistics; raises "setRoleInfo" for a role that
  // fails its checks while the debug flag is on.
  void setRoleInfo(const foundation::Value& params) override;
  void setHoverButtonLocation(std::uint64_t location) override;
  void setHoverButtonHidden(bool isHidden) override;

  // --- the concrete plug-in's answers, with the callback code each reports
  // 0, once; then the login asked for before.
  void doInitSDKSuccess();
  // 1 with the error (none when absent).
  void doInitSDKFailure(const std::shared_ptr<SError>& error);
  // Verifies a channel login ({"username", "sign", "logintime"}) against the publisher API:
  // 2 with the user or 3 with the error, later.
  void doLoginVerify(const foundation::Value& params);
  // 3 with the error.
  void doLoginFailure(const std::shared_ptr<SError>& error);
  // Forgets the login, then 4.
  void doAccountSwitchLogoutSuccess();
  // 5 with the error.
  void doAccountSwitchFailure(const std::shared_ptr<SError>& error);
  // 6.
  void doPaySuccess();
  // 7 with the error.
  void doPayFailure(const std::shared_ptr<SError>& error);
  // 8 with {"result": decimal text}, after the "certification" statistics when the channel
  // was asked.
  void doAntiAddictionQuerySuccess(std::uint64_t result);
  // 9 with the error.
  void doAntiAddictionQueryFailure(const std::shared_ptr<SError>& error);

  // --- the verification and the order handlers' delegate
  void onLoginVerifySuccess(const std::shared_ptr<SLoginVerify>& loginVerify) override;
  void onLoginVerifyFailure(const std::shared_ptr<SError>& error) override;
  void onActivateCanceled() override;
  void onCreatePayOrderSuccess(const std::shared_ptr<SPayOrder>& payOrder) override;
  void onCreatePayOrderFailure(const std::shared_ptr<SError>& error) override;

  // Posts the statistics label with params plus the role's and the user's keys; a failed
  // send goes to the temporary resend queue.
  void sendStatisticsDataWithLabel(const std::string& label, const foundation::Value& params);
  // Reports code and result (a dictionary or null) through the platform module.
  void callback(std::int64_t code, const foundation::Value& result);

  // --- accessors
  bool didCallInitSDKMethod() const { return didCallInitSDKMethod_.load(); }
  void setDidCallInitSDKMethod(bool v) { didCallInitSDKMethod_.store(v); }
  // Sets didCallInitSDKMethod in one step; true only for the call that found it clear.
  bool claimInitSDKCall() { return !didCallInitSDKMethod_.exchange(true); }
  bool didCallLoginMethod() const { return didCallLoginMethod_.load(); }
  void setDidCallLoginMethod(bool v) { didCallLoginMethod_.store(v); }
  bool initSucceed() const { return initSucceed_.load(); }
  void setInitSucceed(bool v) { initSucceed_.store(v); }
  bool loginVerifyTokenTimeout() const { return loginVerifyTokenTimeout_.load(); }
  void setLoginVerifyTokenTimeout(bool v) { loginVerifyTokenTimeout_.store(v); }
  bool debugEnabled() const { return debugEnabled_.load(); }
  bool hoverButtonHidden() const { return hoverButtonHidden_.load(); }
  std::shared_ptr<SLoginVerify> loginVerify() const;
  std::shared_ptr<SUser> user() const;
  std::shared_ptr<SRoleInfo> roleInfo() const;
  std::shared_ptr<SPayInfo> payInfo() const;
  std::uint64_t hoverButtonLocation() const { return hoverButtonLocation_.load(); }
  std::string payCallbackURL() const;
  std::shared_ptr<SLoginVerifyHandler> loginVerifyHandler() const;
  void setLoginVerifyHandler(std::shared_ptr<SLoginVerifyHandler> handler);
  std::shared_ptr<SPayOrderHandler> payOrderHandler() const;
  void setPayOrderHandler(std::shared_ptr<SPayOrderHandler> handler);
  std::shared_ptr<SAppInfo> appInfo() const { return getAppInfo(); }
  foundation::Value platformSDKParams() { return getPlatformSDKParams(); }

 private:
  // The error text of the last failing check, nullopt when the role passes.
  static std::optional<std::string> roleCheckFailure(const foundation::Value& params, const SRoleInfo& role,
                                                     bool loggedIn);
  static std::optional<std::string> payCheckFailure(const foundation::Value& params, const SPayInfo& pay, bool loggedIn,
                                                    bool hasRole);
  // Product id, name (and coin name) and description where the page left them absent or empty.
  void applyPayDefaults(SPayInfo& pay) const;
  // Replaces the stored role by a changed copy, so a reader on another thread keeps an
  // unchanging role.
  void updateRoleInfo(const std::function<void(SRoleInfo&)>& change);

  std::atomic<bool> didCallInitSDKMethod_ = false;
  std::atomic<bool> didCallLoginMethod_ = false;
  std::atomic<bool> initSucceed_ = false;
  std::atomic<bool> loginVerifyTokenTimeout_ = false;
  std::atomic<bool> debugEnabled_ = false;
  std::atomic<bool> hoverButtonHidden_ = false;
  std::atomic<std::uint64_t> hoverButtonLocation_ = 0;

  mutable std::mutex mutex_;
  std::shared_ptr<SLoginVerify> loginVerify_;
  std::shared_ptr<SUser> user_;
  std::shared_ptr<SRoleInfo> roleInfo_;
  std::shared_ptr<SPayInfo> payInfo_;
  std::string payCallbackURL_;
  std::shared_ptr<SLoginVerifyHandler> loginVerifyHandler_;
  std::shared_ptr<SPayOrderHandler> payOrderHandler_;
};
