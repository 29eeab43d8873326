/*
 * Implements the channel-independent platform flow: it validates the role and payment dictionaries
 * against ordered check tables, fills missing product fields, builds the order request, and
 * reports each outcome to module 0 as a callback code. The login, user, role, payment and handler
 * pointers are swapped whole under one mutex and copied out before use, so no lock is held across
 * callbacks or requests. Flags that threads test and set together are atomics. A payment is
 * checked and stored before its order handler reads it back through getCreatePayOrderParams.
 */
#include "publisher-sdk/SBasePluginPlatform.h"

#include <array>
#include <cmath>
#include <limits>

#include "foundation/Format.h"
#include "foundation/NamedException.h"
#include "foundation/ValueText.h"
#include "foundation/WeakSelf.h"
#include "publisher-sdk/SAppInfo.h"
#include "publisher-sdk/SCallbackCode.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SErrorPlatform.h"
#include "publisher-sdk/SHUD.h"
#include "publisher-sdk/SHttpEntityBase.h"
#include "publisher-sdk/SHttpUtils.h"
#include "publisher-sdk/SLocalizedString.h"
#include "publisher-sdk/SLog.h"
#include "publisher-sdk/SLoginVerify.h"
#include "publisher-sdk/SModule.h"
#include "publisher-sdk/SModuleManager.h"
#include "publisher-sdk/SPayOrder.h"
#include "publisher-sdk/SRequestCacheManager.h"
#include "publisher-sdk/SUtils.h"
#include "ui/Application.h"

namespace {

using foundation::Value;

// The verification errno of a timed-out token.
constexpr std::int64_t kTokenTimeout = 30000;

// The channel's anti-addiction state is to be asked.
constexpr std::uint64_t kAskChannelAntiAddiction = 1;

// Sets key to the text; an absent text takes the key out, also when the caller had it.
void put(Value& params, const char* key, const std::optional<std::string>& text) {
  if (text)
    params[key] = *text;
  else
    params.erase(key);
}

void put(Value& params, const char* key, const Value& value) {
  // A null value removes the key, so a caller's own entry of that name is dropped too.
  if (value.is_null())
    params.erase(key);
  else
    params[key] = value;
}

// Formats through long, so -3 gives "-3" and 12 gives "12".
std::string decimal(std::int64_t n) { return foundation::format("%ld", static_cast<long>(n)); }

std::string decimal(std::uint64_t n) { return foundation::format("%lu", static_cast<unsigned long>(n)); }

// A null error becomes a null result, so the callback then carries no dictionary.
Value errorResult(const std::shared_ptr<SError>& error) { return error ? error->getPropertys() : Value(); }

// A product of prices cut to a whole number; a product beyond the int range saturates instead
// of being undefined.
int wholeNumber(float value) {
  // NaN has no whole value and maps to 0; casting it would be undefined.
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  // Cuts toward zero: 12.9f gives 12 and -12.9f gives -12.
  return static_cast<int>(value);
}

// Unit price × count in 32-bit floating point, as the product defaults and the amount use it.
struct RoleFacts {
  const Value& params;
  const SRoleInfo& role;
  // Sampled under the lock before the checks run, so all checks see one login state.
  bool loggedIn;
};

struct RoleCheck {
  // Captureless lambdas convert to plain function pointers, which keeps the check tables
  // constexpr.
  bool (*fails)(const RoleFacts&);
  const char* text;
};

// In order; the text of the last failing check is the one shown.
constexpr std::array<RoleCheck, 11> kRoleChecks = {{
    {[](const RoleFacts& f) { return !f.loggedIn; }, "还未登录成功?"},
    {[](const RoleFacts& f) { return !f.params.is_object(); }, "角色信息为空"},
    {[](const RoleFacts& f) { return SUtils::isNilOrEmptyString(f.role.roleId()); }, "角色信息->角色ID为空"},
    {[](const RoleFacts& f) { return SUtils::isNilOrEmptyString(f.role.roleName()); }, "角色信息->角色名为空"},
    {[](const RoleFacts& f) { return f.role.roleLevel() <= 0; }, "角色信息->角色等级小于或等于0"},
    {[](const RoleFacts& f) { return f.role.roleVipLevel() < 0; }, "角色信息->角色VIP等级小于0"},
    {[](const RoleFacts& f) { return SUtils::isNilOrEmptyString(f.role.zoneId()); }, "角色信息->区服ID为空"},
    {[](const RoleFacts& f) { return SUtils::isNilOrEmptyString(f.role.zoneName()); }, "角色信息->区服名为空"},
    {[](const RoleFacts& f) { return f.role.balance() < 0; }, "角色信息->用户游戏币余额不能小于0"},
    {[](const RoleFacts& f) { return !foundation::hasMember(f.params, "isNewRole"); }, "角色信息->是否新角色为空"},
    {[](const RoleFacts& f) {
       // Only 0 and 1 pass; 2 makes this check fail.
       auto isNew = foundation::integerValue(foundation::member(f.params, "isNewRole"));
       return isNew != 0 && isNew != 1;
     },
     "角色信息->是否新角色只能传0或1"},
}};

struct PayFacts {
  const Value& params;
  const SPayInfo& pay;
  bool loggedIn;
  bool hasRole;
};

struct PayCheck {
  bool (*fails)(const PayFacts&);
  const char* text;
};

constexpr std::array<PayCheck, 6> kPayChecks = {{
    {[](const PayFacts& f) { return !f.params.is_object(); }, "支付信息为空"},
    {[](const PayFacts& f) { return !f.loggedIn; }, "未登录状态不能支付"},
    {[](const PayFacts& f) { return f.pay.productPrice() <= 0; }, "支付信息中productPrice必须大于0"},
    {[](const PayFacts& f) { return f.pay.productCount() <= 0; }, "支付信息中productCount必须大于0"},
    {[](const PayFacts& f) { return f.pay.coinRate() <= 0; }, "支付信息中coinRate必须大于0"},
    {[](const PayFacts& f) { return !f.hasRole; }, "角色信息为空，未调用setRoleInfo?"},
}};

template <typename Checks, typename Facts>
std::optional<std::string> lastFailure(const Checks& checks, const Facts& facts) {
  std::optional<std::string> failure;
  // No check stops the loop, so every check runs. An empty role name together with no login shows
  // the role-name text, not the login text.
  for (const auto& check : checks) {
    if (check.fails(facts)) failure = check.text;
  }
  return failure;
}

// The default names of the card products (types 1 to 5).
constexpr std::array<const char*, 5> kCardNames = {"月卡", "周卡", "季卡", "年卡", "终身卡"};

}  // namespace

void SBasePluginPlatform::initialize() {
  auto dataCenter = SDataCenter::getInstance();
  // Cached here because setRoleInfo reads it on every call to decide between raising and showing
  // the error.
  debugEnabled_.store(dataCenter->debugEnabled());
  // The hover button location starts back at 0 on each initialisation.
  hoverButtonLocation_.store(0);
  auto app = dataCenter->appInfo();
  auto key = getPlatformKey();
  // Joins the API base, the app's short name, "/pay/" and the platform key into the address kept
  // for pay callbacks.
  std::string url = foundation::formatObjects(
      "%@%@/pay/%@",
      Value::array({dataCenter->getApiURL(), app ? Value(app->shortName()) : Value(), key ? Value(*key) : Value()}));
  {
    std::lock_guard lock(mutex_);
    payCallbackURL_ = std::move(url);
  }
  // The "init" statistics go out before initSDK, so they are sent before the channel can report
  // any init result.
  sendStatisticsDataWithLabel("init", nullptr);
  initSDK();
}

std::shared_ptr<SAppInfo> SBasePluginPlatform::getAppInfo() const { return SDataCenter::getInstance()->appInfo(); }

foundation::Value SBasePluginPlatform::getPlatformSDKParams() {
  return SDataCenter::getInstance()->getPlatformSDKParams();
}

foundation::Value SBasePluginPlatform::getUser() {
  auto current = user();
  return current ? current->getPropertys() : Value();
}

// Copies the three pointers under the lock once, so user, role and payment all come from the same
// moment.
foundation::Value SBasePluginPlatform::getCreatePayOrderParams() const {
  std::shared_ptr<SUser> user;
  std::shared_ptr<SRoleInfo> role;
  std::shared_ptr<SPayInfo> pay;
  {
    std::lock_guard lock(mutex_);
    user = user_;
    role = roleInfo_;
    pay = payInfo_;
  }
  Value params = Value::object();
  if (user) put(params, "uid", user->userId());
  if (role) {
    put(params, "roleid", role->roleId());
    put(params, "rolename", role->roleName());
    params["level"] = decimal(role->roleLevel());
    put(params, "psname", role->zoneName());
  }
  // The payment's own zone wins when it is non-empty; otherwise the role's zone is used. With a
  // payment zone "" and a role zone "7", psid is "7".
  if (pay && !SUtils::isNilOrEmptyString(pay->zoneId()))
    put(params, "psid", pay->zoneId());
  else if (role)
    put(params, "psid", role->zoneId());
  if (pay) {
    // Uses the payment's own amount text, not a value rebuilt from the price here.
    params["amount"] = pay->totalAmountText();
    put(params, "extinfo", pay->extendInfo());
    params["paytype"] = decimal(pay->productType());
  }
  return params;
}

void SBasePluginPlatform::clearTempData() {
  {
    std::lock_guard lock(mutex_);
    loginVerify_.reset();
    user_.reset();
    roleInfo_.reset();
    payInfo_.reset();
  }
  // Clearing the timeout flag lets the next login retry once more after a timed-out token.
  loginVerifyTokenTimeout_.store(false);
}

void SBasePluginPlatform::doPay(const foundation::Value& params) {
  // The base class gets the call first, before any check here runs.
  SPluginPlatform::doPay(params);
  auto pay = std::make_shared<SPayInfo>(params);
  bool loggedIn;
  bool hasRole;
  {
    std::lock_guard lock(mutex_);
    loggedIn = user_ != nullptr;
    hasRole = roleInfo_ != nullptr;
  }
  // Payment checks need the login and role state, both read under the lock just above.
  auto failure = lastFailure(kPayChecks, PayFacts{params, *pay, loggedIn, hasRole});
  // The defaults go in before the payment is stored: the main thread is the only writer, and
  // a reader never sees it half filled.
  if (!failure) applyPayDefaults(*pay);
  {
    std::lock_guard lock(mutex_);
    // Stored even when a check fails, so payInfo() then returns the rejected payment. It must be
    // stored before the order handler is built, because getCreatePayOrderParams reads payInfo_.
    payInfo_ = pay;
  }
  // A failed check reports code 7 with the text of the last failing check, and no order is
  // created.
  if (failure) {
    doPayFailure(SErrorPlatform::getPayError(*failure));
    return;
  }
  auto handler = std::make_shared<SPayOrderHandler>();
  // The handler holds this object only weakly, so an outstanding order request does not keep the
  // platform alive.
  handler->initWithParams(getCreatePayOrderParams(), std::weak_ptr<SPayOrderHandlerDelegate>(foundation::weakSelf(this)));
  handler->setPayInfo(pay);
  setPayOrderHandler(handler);
  handler->start();
}

void SBasePluginPlatform::applyPayDefaults(SPayInfo& pay) const {
  // The total and type are read once, before any setter below changes the payment.
  const float total = pay.totalPrice();
  const std::uint64_t type = pay.productType();
  if (SUtils::isNilOrEmptyString(pay.productId())) {
    auto app = getAppInfo();
    // Builds the id as "<shortName>_<type>_<whole total>": type 0 at total 6.0 gives
    // "<shortName>_0_6".
    pay.setProductId(foundation::formatObjects(
        "%@_%lu_%d", Value::array({app ? Value(app->shortName()) : Value(), type, wholeNumber(total)})));
  }
  if (SUtils::isNilOrEmptyString(pay.productName())) {
    // A missing name is filled by type: type 0 is coins, types 1 to 5 are cards, and every other
    // type gets a fixed word.
    if (type == 0) {
      // Coins are total × coinRate in float; 6.0 at rate 10 gives 60, and the name is "60"
      // followed by the coin name.
      const float coins = total * static_cast<float>(pay.coinRate());
      pay.setProductName(foundation::formatObjects(
          "%d%@", Value::array({wholeNumber(coins), pay.coinName() ? Value(*pay.coinName()) : Value()})));
    } else if (type <= kCardNames.size()) {
      // Types start at 1 and the array at 0: type 2 gives "周卡", and a total of 30 gives "30元周卡".
      const char* card = kCardNames[type - 1];
      pay.setProductName(foundation::format("%d元%s", wholeNumber(total), card));
      pay.setCoinName(card);
    } else {
      // Types 6 to 11 get "福利"; 12 and above get "游戏币".
      const char* name = type <= 11 ? "福利" : "游戏币";
      pay.setProductName(name);
      pay.setCoinName(name);
    }
  }
  // The description is built from the name as it stands after the filling above.
  if (SUtils::isNilOrEmptyString(pay.productDesc())) pay.setProductDesc("购买" + pay.productName().value_or(""));
}

void SBasePluginPlatform::doAntiAddictionQuery() {
  SPluginPlatform::doAntiAddictionQuery();
  auto verify = loginVerify();
  // Without a verified login the query fails at once with code 9.
  if (!verify) {
    doAntiAddictionQueryFailure(SErrorPlatform::getCustomError("未登录状态不能调用防沉迷查询"));
  } else if (verify->antiAddictionStatus() == kAskChannelAntiAddiction) {
    doPlatformAntiAddiction();
  } else {
    // When the channel is not to be asked, the value 2 is reported directly as the result.
    doAntiAddictionQuerySuccess(2);
  }
}

void SBasePluginPlatform::onRoleLevelUpgrade(std::uint64_t newRoleLevel) {
  SPluginPlatform::onRoleLevelUpgrade(newRoleLevel);
  // The level arrives unsigned and is stored as signed. When no role is set nothing changes, but
  // the statistics below still go out.
  updateRoleInfo([newRoleLevel](SRoleInfo& role) { role.setRoleLevel(static_cast<std::int64_t>(newRoleLevel)); });
  sendStatisticsDataWithLabel("gamelevelchange", nullptr);
}

void SBasePluginPlatform::onRoleNameUpdate(const std::string& newRoleName) {
  SPluginPlatform::onRoleNameUpdate(newRoleName);
  updateRoleInfo([&newRoleName](SRoleInfo& role) { role.setRoleName(newRoleName); });
  sendStatisticsDataWithLabel("rolenamechange", nullptr);
}

void SBasePluginPlatform::updateRoleInfo(const std::function<void(SRoleInfo&)>& change) {
  std::lock_guard lock(mutex_);
  // Nothing is changed before a role has been set.
  if (!roleInfo_) return;
  // Copies and swaps rather than editing in place, so a pointer already handed to another thread
  // never changes under it.
  auto updated = std::make_shared<SRoleInfo>(*roleInfo_);
  change(*updated);
  roleInfo_ = std::move(updated);
}

void SBasePluginPlatform::setRoleInfo(const foundation::Value& params) {
  SPluginPlatform::setRoleInfo(params);
  auto role = std::make_shared<SRoleInfo>(params);
  bool loggedIn;
  {
    std::lock_guard lock(mutex_);
    // The role is stored before the checks, so even a role that fails them is kept.
    roleInfo_ = role;
    loggedIn = user_ != nullptr;
  }
  if (auto failure = lastFailure(kRoleChecks, RoleFacts{params, *role, loggedIn})) {
    // In debug mode the exception leaves before the statistics are sent; otherwise the error is
    // shown and the statistics still go out.
    if (debugEnabled()) throw foundation::NamedException("setRoleInfo", *failure);
    SHUD::showErrorWithStatus(*failure);
  }
  // isnew is "1" or "0", taken from the parsed role rather than the raw params.
  sendStatisticsDataWithLabel("role",
                              Value{{"level", decimal(role->roleLevel())}, {"isnew", role->isNewRole() ? "1" : "0"}});
}

void SBasePluginPlatform::setHoverButtonLocation(std::uint64_t location) {
  SPluginPlatform::setHoverButtonLocation(location);
  hoverButtonLocation_.store(location);
}

void SBasePluginPlatform::setHoverButtonHidden(bool isHidden) {
  SPluginPlatform::setHoverButtonHidden(isHidden);
  hoverButtonHidden_.store(isHidden);
}

void SBasePluginPlatform::doInitSDKSuccess() {
  // exchange lets only the first success report code 0; a repeat success does nothing.
  if (initSucceed_.exchange(true)) return;
  callback(SCallbackCodeInitSuccess, nullptr);
  // A login requested before init finished is started now.
  if (didCallLoginMethod()) doLogin();
}

void SBasePluginPlatform::doInitSDKFailure(const std::shared_ptr<SError>& error) {
  // Clearing the flag lets a later success report code 0 again.
  initSucceed_.store(false);
  callback(SCallbackCodeInitFailure, errorResult(error));
}

void SBasePluginPlatform::doLoginVerify(const foundation::Value& params) {
  auto handler = std::make_shared<SLoginVerifyHandler>();
  // The handler is kept through setLoginVerifyHandler so it outlives this call; it holds the
  // platform only weakly.
  handler->initWithParams(params, std::weak_ptr<SLoginVerifyHandlerDelegate>(foundation::weakSelf(this)));
  setLoginVerifyHandler(handler);
  handler->start();
}

void SBasePluginPlatform::doLoginFailure(const std::shared_ptr<SError>& error) { callback(SCallbackCodeLoginFailure, errorResult(error)); }

void SBasePluginPlatform::doAccountSwitchLogoutSuccess() {
  clearTempData();
  callback(SCallbackCodeLogoutByAccountSwitch, nullptr);
}

void SBasePluginPlatform::doAccountSwitchFailure(const std::shared_ptr<SError>& error) {
  callback(SCallbackCodeAccountSwitchFailure, errorResult(error));
}

void SBasePluginPlatform::doPaySuccess() { callback(SCallbackCodePaySuccess, nullptr); }

void SBasePluginPlatform::doPayFailure(const std::shared_ptr<SError>& error) { callback(SCallbackCodePayFailure, errorResult(error)); }

void SBasePluginPlatform::doAntiAddictionQuerySuccess(std::uint64_t result) {
  std::string answer = decimal(result);
  bool askedChannel;
  {
    std::lock_guard lock(mutex_);
    askedChannel = user_ && loginVerify_ && loginVerify_->antiAddictionStatus() == kAskChannelAntiAddiction;
  }
  if (askedChannel) sendStatisticsDataWithLabel("certification", Value{{"is_adult", answer}});
  callback(SCallbackCodeAntiAddictionResult, Value{{"result", answer}});
}

void SBasePluginPlatform::doAntiAddictionQueryFailure(const std::shared_ptr<SError>& error) {
  callback(SCallbackCodeAntiAddictionFailure, errorResult(error));
}

void SBasePluginPlatform::onLoginVerifySuccess(const std::shared_ptr<SLoginVerify>& loginVerify) {
  // A null verification leaves the user null, and the success code then carries a null result.
  std::shared_ptr<SUser> user = loginVerify ? loginVerify->user() : nullptr;
  {
    std::lock_guard lock(mutex_);
    // Stored before the callback, so code reacting to code 2 already sees the user.
    loginVerify_ = loginVerify;
    user_ = user;
  }
  callback(SCallbackCodeLoginSuccess, user ? user->getPropertys() : Value());
}

void SBasePluginPlatform::onLoginVerifyFailure(const std::shared_ptr<SError>& error) {
  // Only the timed-out token code takes the retry path; every other error is reported as code 3.
  if (error && error->code() == kTokenTimeout) {
    // One new login for a timed-out token; a second time-out is shown, not reported.
    // One exchange: two failures arriving together must not both pass a test before either sets it.
    if (!loginVerifyTokenTimeout_.exchange(true)) {
      doLogin();
    } else {
      SHUD::showErrorWithStatus(SLocalizedString("verify_fail"));
    }
    return;
  }
  // A null error also lands here and reports code 3 with a null result.
  callback(SCallbackCodeLoginFailure, errorResult(error));
}

void SBasePluginPlatform::onActivateCanceled() {
  callback(SCallbackCodeLoginFailure, SErrorPlatform::getCustomError("取消激活")->getPropertys());
}

void SBasePluginPlatform::onCreatePayOrderSuccess(const std::shared_ptr<SPayOrder>& payOrder) {
  // An order with a non-empty page address is paid there, and doPayByOrder is not called.
  if (payOrder && !SUtils::isNilOrEmptyString(payOrder->wpu())) {
    // Paid on the order's own web page; no pay result comes back from there.
    const std::string& page = *payOrder->wpu();
    // uow equal to 1 opens the page through the application's URL opener; any other value opens
    // the in-app web view.
    if (payOrder->uow() && foundation::integerValue(*payOrder->uow()) == 1)
      ui::Application::shared().openURL(page);
    else
      SUtils::openWebView(page);
    return;
  }
  // A null order is passed on as is.
  doPayByOrder(payOrder);
}

void SBasePluginPlatform::onCreatePayOrderFailure(const std::shared_ptr<SError>& error) { doPayFailure(error); }

void SBasePluginPlatform::sendStatisticsDataWithLabel(const std::string& label, const foundation::Value& params) {
  // A non-dictionary params value is replaced by an empty dictionary before the keys are added.
  Value fields = params.is_object() ? params : Value::object();
  std::shared_ptr<SRoleInfo> role;
  std::shared_ptr<SUser> user;
  {
    std::lock_guard lock(mutex_);
    role = roleInfo_;
    user = user_;
  }
  // Role and user keys overwrite the caller's keys of the same name, and an absent value removes
  // them.
  if (role) {
    put(fields, "roleid", role->roleId());
    put(fields, "rolename", role->roleName());
    put(fields, "psid", role->zoneId());
    put(fields, "psname", role->zoneName());
    fields["rolelevel"] = decimal(role->roleLevel());
  }
  if (user) {
    put(fields, "uid", user->userId());
    put(fields, "puid", user->platformUserId());
  }
  // The label is the request path. Each reply handler captures the label by value because it runs
  // after this call returns.
  SHttpUtils::requestWithPath(
      label, fields,
      [label](const std::shared_ptr<SRequest>&, const Value& reply) {
        // A reply that arrives but reports no success is neither logged nor queued again.
        if (SHttpEntityBase(reply).success()) SLog::write("Analytics " + label + " 提交成功");
      },
      [label](const std::shared_ptr<SRequest>& request, const std::shared_ptr<SError>& error) {
        SLog::write("Analytics " + label + " 提交失败，error is " + error->message());
        // Only a failed transport queues the request for a later resend.
        SRequestCacheManager::getInstance()->addTempRequest(request);
      });
}

void SBasePluginPlatform::callback(std::int64_t code, const foundation::Value& result) {
  // Results go to module 0; with no module registered, the result is dropped.
  if (auto module = SModuleManager::getInstance()->getModule(0)) module->callbackWithAction(code, result);
}

std::shared_ptr<SLoginVerify> SBasePluginPlatform::loginVerify() const {
  // Returns a copy of the pointer, so the caller can keep using the login after the lock is
  // released.
  std::lock_guard lock(mutex_);
  return loginVerify_;
}

std::shared_ptr<SUser> SBasePluginPlatform::user() const {
  std::lock_guard lock(mutex_);
  return user_;
}

std::shared_ptr<SRoleInfo> SBasePluginPlatform::roleInfo() const {
  std::lock_guard lock(mutex_);
  return roleInfo_;
}

std::shared_ptr<SPayInfo> SBasePluginPlatform::payInfo() const {
  std::lock_guard lock(mutex_);
  return payInfo_;
}

std::string SBasePluginPlatform::payCallbackURL() const {
  std::lock_guard lock(mutex_);
  return payCallbackURL_;
}

std::shared_ptr<SLoginVerifyHandler> SBasePluginPlatform::loginVerifyHandler() const {
  std::lock_guard lock(mutex_);
  return loginVerifyHandler_;
}

void SBasePluginPlatform::setLoginVerifyHandler(std::shared_ptr<SLoginVerifyHandler> handler) {
  std::lock_guard lock(mutex_);
  loginVerifyHandler_ = std::move(handler);
}

std::shared_ptr<SPayOrderHandler> SBasePluginPlatform::payOrderHandler() const {
  std::lock_guard lock(mutex_);
  return payOrderHandler_;
}

void SBasePluginPlatform::setPayOrderHandler(std::shared_ptr<SPayOrderHandler> handler) {
  std::lock_guard lock(mutex_);
  payOrderHandler_ = std::move(handler);
}
