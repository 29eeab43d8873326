#include "PlatformTestSupport.h"

#include "publisher-sdk/KDSDK.h"
#include "publisher-sdk/KDSDKPlatform.h"
#include "publisher-sdk/SPayOrder.h"
#include "publisher-sdk/SPluginManager.h"
#include "publisher-sdk/SRequestCacheManager.h"
#include "support/TestSupport.h"
#include "ui/HUD.h"

namespace platformtest {

using foundation::Value;
using sdktest::CallLog;

void TestPlatform::initSDK() {
  // Only the first call reports success; the flag is set before doInitSDKSuccess, so a call made
  // while that report runs returns at once.
  if (didCallInitSDKMethod()) return;
  setDidCallInitSDKMethod(true);
  doInitSDKSuccess();
}

void TestPlatform::doLogin() {
  // The base's login runs first, then the call is logged.
  SBasePluginPlatform::doLogin();
  CallLog::shared().add("doLogin");
}

void TestPlatform::doPayByOrder(const std::shared_ptr<SPayOrder>& payOrder) {
  // The order is kept so that tests can check the payment each order carries; "(none)" is logged
  // when it has no id.
  paidOrders.push_back(payOrder);
  CallLog::shared().add("doPayByOrder " + payOrder->orderId().value_or("(none)"));
}

void TestPlatform::doPlatformAntiAddiction() {
  CallLog::shared().add("doPlatformAntiAddiction");
  // The answer is reported at once, from inside the hook.
  doAntiAddictionQuerySuccess(2);
}

void PlatformTest::SetUp() {
  // Singletons and the stored request queue are reset before anything starts, so no state from an
  // earlier test leaks into this one.
  KDSDK::resetForTests();
  SRequestCacheManager::resetInstanceForTests();
  CallLog::shared().clear();
  ui_ = std::make_unique<testsupport::ScopedUIReset>();
  ASSERT_TRUE(server_.start()) << "the publisher API stand-in started";

  auto sdk = KDSDK::getInstance();
  sdk->setApiURL(server_.baseURL());
  sdk->setDebug(false);
  // The callback locks mutex_ because reports() copies reports_ under the same mutex.
  KDSDKPlatform::getInstance()->setCallback([this](std::int64_t code, const Value& result) {
    {
      std::lock_guard lock(mutex_);
      // Reports are kept in the order they arrive; waitForReports counts them.
      reports_.push_back({code, result});
    }
    // Marks the moment of the report among the SDK's own log lines.
    foundation::log("platform report {}", code);
  });
  // The shortName given here is the first segment of request paths such as
  // "/orvantakpw/order/testkey".
  sdk->initWithParams(Value{{"name", "Orvanta"}, {"shortName", "orvantakpw"}, {"direction", "1"}});
  // Init success is not part of what a test looks at, and the "init" statistics must be
  // answered before the test begins, so it cannot land in the test's own requests.
  ASSERT_TRUE(waitForReports(1)) << "the SDK reported its start";
  ASSERT_TRUE(waitForStatistics("init"));
  // Every test reaches the plug-in through plugin().
  ASSERT_NE(plugin(), nullptr) << "the test platform is loaded";
  // Clearing under the lock leaves the test with zero reports to start from.
  std::lock_guard lock(mutex_);
  reports_.clear();
}

void PlatformTest::TearDown() {
  KDSDK::resetForTests();
  SRequestCacheManager::resetInstanceForTests();
  server_.stop();
  ui_.reset();
}

std::shared_ptr<TestPlatform> PlatformTest::plugin() const {
  // Gives null when the plug-in at index 0 is not a TestPlatform.
  return std::dynamic_pointer_cast<TestPlatform>(SPluginManager::getInstance()->getPlugin(0));
}

std::vector<Report> PlatformTest::reports() const {
  // Returns a copy, so callers can read it while the callback keeps appending.
  std::lock_guard lock(mutex_);
  return reports_;
}

testing::AssertionResult PlatformTest::waitForReports(std::size_t n) {
  if (testsupport::waitFor([&] { return reports().size() >= n; })) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the platform module made " << reports().size() << " of " << n
                                     << " reports within 10 s";
}

testing::AssertionResult PlatformTest::waitForStatistics(const std::string& label, bool success) {
  // For label "role" with success, the log line looked for is "KDSDK:Analytics role 提交成功".
  std::string line = "KDSDK:Analytics " + label + (success ? " 提交成功" : " 提交失败");
  if (testsupport::waitFor([&] { return log_.contains(line); })) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "no log line \"" << line << "\" within 10 s";
}

testing::AssertionResult PlatformTest::waitForAlert() {
  if (testsupport::waitFor([] { return testsupport::topAlert() != nullptr; })) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "no alert showed within 10 s";
}

void PlatformTest::logIn(Value data) {
  server_.script("login", sandbox::Reply::json(sandbox::PublisherApiServer::envelope(0, "ok", data)));
  // The count taken beforehand lets the wait look for exactly one new report, which must have code
  // 2.
  std::size_t before = reports().size();
  auto platform = plugin();
  ASSERT_NE(platform, nullptr) << "the test platform is loaded";
  platform->doLoginVerify(Value{{"username", "player"}, {"sign", "s1"}, {"logintime", "1700000000"}});
  ASSERT_TRUE(waitForReports(before + 1));
  auto all = reports();
  ASSERT_FALSE(all.empty());
  ASSERT_EQ(all.back().code, 2);
  // Reports are cleared afterwards, so the test sees only what comes after the login.
  std::lock_guard lock(mutex_);
  reports_.clear();
}

Value PlatformTest::validRole() {
  return Value{{"roleId", "r1"},      {"roleName", "勇者"},    {"zoneId", "z9"},
               {"zoneName", "一区"},  {"partyName", "(null)"}, {"roleLevel", "12"},
               {"roleVipLevel", "0"}, {"balance", "30"},       {"isNewRole", "0"}};
}

Value PlatformTest::userData() {
  // anti_addiction is 0 here.
  return Value{{"uid", "u1"},  {"puid", "p1"},         {"token", "t-123"},   {"pfid", "3"},
               {"appid", "7"}, {"custom", {{"a", 1}}}, {"anti_addiction", 0}};
}

}  // namespace platformtest
