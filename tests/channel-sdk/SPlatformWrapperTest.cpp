// The publisher SDK's platform plug-in for the channel, loaded by name as the publisher SDK loads
// it, against the publisher and channel stand-ins over real HTTP: the plug-in's own answers, the
// login and the payment all the way from the plug-in to the publisher's report, the role, and the
// account switch.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "LoginWindowFixture.h"
#include "channel-sdk/core/QZSettingsKeys.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/entry/SPlatformWrapper.h"
#include "channel-sdk/pay/QZNewPayVC.h"
#include "channel-sdk/pay/QZPayNoticeView.h"
#include "channel-sdk/pay/QZPayOrder.h"
#include "foundation/UserDefaults.h"
#include "foundation/ValueText.h"
#include "publisher-sdk/KDSDK.h"
#include "publisher-sdk/KDSDKPlatform.h"
#include "publisher-sdk/SPluginManager.h"
#include "publisher-sdk/SRequestCacheManager.h"
#include "sandbox/PublisherApiServer.h"
#include "support/TestSupport.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "wallet/PaymentService.h"

namespace {

using foundation::Value;
using sandbox::PublisherApiServer;
using sandbox::Reply;

// One callback from the publisher platform as it arrived: the report code and its payload, kept so
// a test can look for it later.
struct Report {
  std::int64_t code;
  Value result;
};

class PlatformWrapperTest : public loginwindow::LoginWindowTest {
 protected:
  void SetUp() override {
    LoginWindowTest::SetUp();
    // When the base fixture skipped or failed fatally, this setup stops so nothing runs against a
    // half-built login window.
    if (IsSkipped() || HasFatalFailure()) return;
    KDSDK::resetForTests();
    SRequestCacheManager::resetInstanceForTests();
    ASSERT_TRUE(publisher_.start());
    auto sdk = KDSDK::getInstance();
    sdk->setApiURL(publisher_.baseURL());
    sdk->setDebug(false);
    // The recorder is installed before initWithParams so init's own report is caught. The lock
    // pairs with reports(), which copies the vector under the same mutex while the test thread
    // polls.
    KDSDKPlatform::getInstance()->setCallback([this](std::int64_t code, const Value& result) {
      std::lock_guard lock(mutex_);
      reports_.push_back({code, result});
    });
    sdk->initWithParams(Value{{"name", "Orvanta"}, {"shortName", "orvantakpw"}, {"direction", "1"}});
    // Code 0 is taken as init's success; a test that needs init's report can still find it in
    // reports().
    ASSERT_TRUE(waitForReport(0)) << "waited for init's success report";
    // The check comes after init because plugin() looks the plug-in up in the plug-in manager's
    // slot 0.
    ASSERT_TRUE(plugin()) << "the platform plug-in is loaded by name";
  }

  void TearDown() override {
    // A pay centre still presented is dismissed before the SDK reset, so the next test's window
    // does not start with it.
    if (auto nav = payNav()) nav->dismissViewController(false);
    QZPayOrder::setShared(nullptr);
    KDSDK::resetForTests();
    SRequestCacheManager::resetInstanceForTests();
    LoginWindowTest::TearDown();
    publisher_.stop();
  }

  std::shared_ptr<SPlatformWrapper> plugin() const {
    // Null when slot 0 is empty or holds some other plug-in type, since dynamic_pointer_cast gives
    // null on a mismatch.
    return std::dynamic_pointer_cast<SPlatformWrapper>(SPluginManager::getInstance()->getPlugin(0));
  }
  std::vector<Report> reports() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so callers can walk the reports without holding the lock while the callback
    // keeps appending.
    return reports_;
  }
  // Waits for a report with that code; answers it, or nothing when none came.
  std::optional<Report> waitForReport(std::int64_t code) {
    std::optional<Report> found;
    testsupport::waitFor([&] {
      // Each poll scans every report and overwrites found, so with two reports of the same code
      // the later one is answered. If waitFor times out, found stays empty and the caller gets
      // nullopt.
      for (const auto& r : reports())
        if (r.code == code) found = r;
      return found.has_value();
    });
    return found;
  }
  std::shared_ptr<ui::NavigationController> payNav() const {
    // Null when there is no window or root. It is also null when the presented screen is not a
    // navigation controller, such as when nothing is presented.
    auto root = window_ ? window_->rootViewController() : nullptr;
    return root ? std::dynamic_pointer_cast<ui::NavigationController>(root->presentedViewController()) : nullptr;
  }

  // The whole login as the player makes it: the window, name and password, the notice, the
  // first sub-account. This and loggedInWithRole assert: call them through
  // ASSERT_NO_FATAL_FAILURE.
  void logInThroughTheWindow() {
    // The window must already be open, as the test's doLogin opens it; openWindow only answers the
    // open one.
    auto screen = QZAlterLoginVC::openWindow();
    ASSERT_TRUE(screen) << "the plug-in opened the login window";
    // The base fixture's login helpers fill and tap the form held in form_.
    form_ = screen->loginView();
    screen->keyWindow()->layoutIfNeeded();
    ASSERT_NO_FATAL_FAILURE(idle());
    ASSERT_NO_FATAL_FAILURE(logInToFirstSubAccount("player01", "secret1"));
    ASSERT_NO_FATAL_FAILURE(idle());
  }

  // A role that passes the publisher's checks.
  static Value role(const std::string& zoneName = "一区") {
    // With an empty zone name this role is the RoleLineTest row that logs 信息不全 and stores nothing.
    return Value{{"roleId", "r1"},      {"roleName", "勇者"},    {"zoneId", "z9"},
                 {"zoneName", zoneName}, {"partyName", "(null)"}, {"roleLevel", "12"},
                 {"roleVipLevel", "0"}, {"balance", "30"},       {"isNewRole", "0"}};
  }
  // The order is the role's fields with the product's added on top. Price and count go as strings;
  // price "6" with count "3" is expected to become an order of "18.00".
  static Value payment(const std::string& price, const std::string& count) {
    Value pay = role();
    pay.update(Value{{"productId", "gems"},    {"productName", "宝石"}, {"productDesc", "一袋宝石"},
                     {"productPrice", price},  {"productCount", count}, {"productType", "1"},
                     {"coinName", ""},         {"coinRate", "10"},      {"extendInfo", "ext-1"}});
    return pay;
  }
  // The publisher knows the player and the role, as after a verified login.
  void loggedInWithRole() {
    // The scripted envelope has code 0 and a uid, so the verify below succeeds without the login
    // window.
    publisher_.script("login", Reply::json(PublisherApiServer::envelope(
                                   0, "ok", Value{{"uid", "u1"}, {"puid", "p1"}, {"token", "t"}, {"pfid", "3"},
                                                  {"appid", "7"}, {"anti_addiction", 0}})));
    // The channel's login result is handed straight to the plug-in's verification, skipping the
    // window.
    plugin()->doLoginVerify(Value{{"username", "player01_1"}, {"sign", "s1"}, {"logintime", "1700000000"}});
    ASSERT_TRUE(waitForReport(2)) << "waited for the login's verified report";
    plugin()->setRoleInfo(role());
    // The role upload's success shows only in the log, so the test waits for its line.
    ASSERT_TRUE(testsupport::waitFor([&] { return log_.contains("TovukanSDK设置角色信息：提交成功"); }))
        << "waited for the role's upload to succeed";
  }
  // Pays through the publisher SDK and answers the pay centre it opened; nothing when none
  // opened or a wait failed (the failure says which).
  std::shared_ptr<QZNewPayVC> payAndOpenThePayCentre(const Value& pay) {
    plugin()->doPay(pay);
    // ADD_FAILURE is non-fatal, so the helper can still return null and leave the caller's
    // ASSERT_TRUE(screen) to stop the test.
    if (!testsupport::waitFor([&] { return payNav() != nullptr; })) {
      ADD_FAILURE() << "waited for the pay centre to open";
      return nullptr;
    }
    auto nav = payNav();
    // An empty stack returns null without a failure of its own; the caller's assertion on the
    // result reports it.
    if (nav->viewControllers().empty()) return nullptr;
    idle();
    // A fatal failure inside idle() only leaves idle(), so the helper checks it and returns before
    // using the screen.
    if (HasFatalFailure()) return nullptr;
    // The pay centre is expected at the bottom of the presented stack; any other type gives null.
    return std::dynamic_pointer_cast<QZNewPayVC>(nav->viewControllers().front());
  }

  PublisherApiServer publisher_;
  // Mutable so that the const reports() can lock it.
  mutable std::mutex mutex_;
  std::vector<Report> reports_;
};

TEST_F(PlatformWrapperTest, IsThePublishersPlatformPlugInWithItsKeyVersionAndOneInit) {
  auto wrapper = plugin();
  ASSERT_TRUE(wrapper) << "loaded by name";
  EXPECT_EQ(wrapper->getPlatformKey(), "tovuplay");
  EXPECT_EQ(wrapper->getPlatformSDKVersion(), "2.2");
  const auto inits = reports().size();
  // The plug-in was already initialised in SetUp, so a repeat call must add no report.
  wrapper->initSDK();
  EXPECT_EQ(reports().size(), inits) << "a second init reports nothing";

  wrapper->doPlatformAntiAddiction();
  // Code 8 is taken as the anti-addiction answer, whose result field the test expects to be "2".
  auto answer = waitForReport(8);
  ASSERT_TRUE(answer) << "waited for the anti-addiction report";
  EXPECT_EQ(foundation::memberText(answer->result, "result"), "2");
}

TEST_F(PlatformWrapperTest, ALoginBeforeInitStartsInitWhoseSuccessOpensTheWindow) {
  // This wrapper is built directly rather than loaded, so init has not run on it. The login asked
  // for first must be remembered and run once init succeeds.
  auto fresh = std::make_shared<SPlatformWrapper>();
  ASSERT_FALSE(fresh->initSucceed());
  fresh->doLogin();
  EXPECT_TRUE(fresh->initSucceed());
  EXPECT_TRUE(fresh->didCallLoginMethod());
  EXPECT_TRUE(QZAlterLoginVC::openWindow()) << "init success ran the login asked for before";
}

TEST_F(PlatformWrapperTest, ALoginEndsInTheVerifiedUserOfTheChosenSubAccount) {
  plugin()->doLogin();
  ASSERT_NO_FATAL_FAILURE(logInThroughTheWindow());
  auto verified = waitForReport(2);
  ASSERT_TRUE(verified) << "the publisher verified the channel's login";
  auto sent = publisher_.requests("login");
  // Exactly one verification reached the publisher, so the login was not sent twice.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].field("username"), "player01_1") << "the chosen sub-account";
  EXPECT_FALSE(sent[0].field("sign").empty());
  EXPECT_FALSE(sent[0].field("logintime").empty());
}

TEST_F(PlatformWrapperTest, AnEmptySignGoesToTheVerificationAndOnlyAMissingValueStaysOut) {
  // The server's one-character sign is an empty one once its first character is dropped; this
  // sub-account has no login time at all.
  server.scriptJson("login/iosxiaohao",
                    {{"code", "1"}, {"data", Value::array({Value{{"nickname", "大号"}, {"username", "player01_1"}, {"sign", "A"}}})}});
  // The publisher's own stand-in refuses an empty sign; this one takes the login as it comes.
  publisher_.script("login", Reply::json(PublisherApiServer::envelope(
                                 0, "ok", Value{{"uid", "u1"}, {"puid", "p1"}, {"token", "t"}, {"pfid", "3"},
                                                {"appid", "7"}, {"anti_addiction", 0}})));
  plugin()->doLogin();
  ASSERT_NO_FATAL_FAILURE(logInThroughTheWindow());
  ASSERT_TRUE(waitForReport(2)) << "the publisher verified the channel's login";
  auto sent = publisher_.requests("login");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(foundation::member(sent[0].fields, "username"), Value("player01_1"));
  // A sign present but empty differs from a field left out; these two checks tell the two apart.
  EXPECT_EQ(foundation::member(sent[0].fields, "sign"), Value("")) << "the empty sign goes with the login";
  EXPECT_FALSE(foundation::hasMember(sent[0].fields, "logintime")) << "the missing login time stays out";
}

TEST_F(PlatformWrapperTest, AFailedChannelLoginIsThePublishersLoginFailure) {
  // A channel reply with z "0" is a refused login.
  server.script("login/dologin", Reply::json(Value{{"z", "0"}, {"x", "密码错误"}}));
  plugin()->doLogin();
  auto screen = QZAlterLoginVC::openWindow();
  ASSERT_TRUE(screen) << "the plug-in opened the login window";
  form_ = screen->loginView();
  screen->keyWindow()->layoutIfNeeded();
  ASSERT_NO_FATAL_FAILURE(idle());
  ASSERT_NO_FATAL_FAILURE(logIn("player01", "wrong"));
  ASSERT_NO_FATAL_FAILURE(idle());
  auto failure = waitForReport(3);
  ASSERT_TRUE(failure) << "waited for the login failure's report";
  // The publisher's failure report carries code "11" for the channel's refusal.
  EXPECT_EQ(foundation::memberText(failure->result, "code"), "11");
  // A refused channel login must never reach the publisher's verification.
  EXPECT_TRUE(publisher_.requests("login").empty());
}

// One row: a name for the test, the role's zone name, an optional scripted reply from the channel,
// the expected log suffix, and whether the role ends up stored in UserDefaults.
struct RoleLineCase {
  const char* name;
  std::string zoneName;
  std::optional<Reply> reply;  // nullopt: the channel stand-in answers by itself
  const char* line;
  bool stored;
};
// Makes gtest print a failing case by its name instead of the struct's raw bytes.
void PrintTo(const RoleLineCase& c, std::ostream* os) { *os << c.name; }

class RoleLineTest : public PlatformWrapperTest, public testing::WithParamInterface<RoleLineCase> {};

TEST_P(RoleLineTest, TheRoleGoesToTheChannelAndItsOutcomeIsLogged) {
  const RoleLineCase& c = GetParam();
  if (c.reply) server.script("User/setRole", *c.reply);
  plugin()->setRoleInfo(role(c.zoneName));
  ASSERT_TRUE(testsupport::waitFor([&] { return log_.contains(std::string("TovukanSDK设置角色信息：") + c.line); }))
      << "waited for the log line " << c.line;
  auto stored = foundation::UserDefaults::standard()->objectForKey(QZSettingsKeys::RoleInfo);
  // Presence of a stored role is compared with the row. A refused upload is still expected to
  // store the role; an incomplete one is not.
  EXPECT_EQ(!stored.is_null(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoleLineTest,
    testing::Values(RoleLineCase{"sent", "一区", std::nullopt, "提交成功", true},
                    RoleLineCase{"empty_zone_name", "", std::nullopt, "信息不全", false},
                    RoleLineCase{"refused", "一区", Reply::json(Value{{"code", "0"}, {"msg", "no"}}), "服务连接失败", true}),
    testsupport::CaseName());

// The pay centre opens with the order's own amount: unit price times count.
TEST_F(PlatformWrapperTest, APaymentOpensThePayCentreWithTheOrdersWholeAmount) {
  ASSERT_NO_FATAL_FAILURE(loggedInWithRole());
  auto screen = payAndOpenThePayCentre(payment("6", "3"));
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->order());
  // The amount is unit price times count with two decimals: 6 × 3 = 18 becomes "18.00".
  EXPECT_EQ(screen->order()->money(), "18.00");
  EXPECT_EQ(screen->order()->productName(), "宝石");
  auto orders = publisher_.requests("order");
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].field("amount"), "18.00");
}

// The pay centre's result reaches the publisher as its pay report: coins settle at once, a
// refused coin payment is the publisher's pay failure.
struct CoinCase {
  // The channel's scripted answer to the coin payment (none keeps the default) and the report code
  // expected from it.
  const char* name;
  std::optional<Reply> reply;
  std::int64_t report;
};
void PrintTo(const CoinCase& c, std::ostream* os) { *os << c.name; }

class CoinPaymentTest : public PlatformWrapperTest, public testing::WithParamInterface<CoinCase> {};

TEST_P(CoinPaymentTest, EndsInOnePayReport) {
  const CoinCase& c = GetParam();
  // Scripted before login and payment, so it is in place when the pay button reaches the channel.
  if (c.reply) server.script("Ttbpaynew/ttbnew", *c.reply);
  ASSERT_NO_FATAL_FAILURE(loggedInWithRole());
  auto screen = payAndOpenThePayCentre(payment("6", "1"));
  ASSERT_TRUE(screen);
  screen->setPayStyle(QZNewPayVC::kCoins);
  ASSERT_TRUE(testsupport::tap(testsupport::findViewByOutlet(screen->view(), "payBtn")));
  ASSERT_NO_FATAL_FAILURE(idle());
  auto report = waitForReport(c.report);
  ASSERT_TRUE(report) << "waited for pay report " << c.report;
  if (c.report == 7) {
    // A refused coin payment carries code "21" in the publisher's failure report.
    EXPECT_EQ(foundation::memberText(report->result, "code"), "21");
  }
  std::size_t payReports = 0;
  // Paid (6) and failed (7) reports are counted together, so neither a doubled report nor both
  // outcomes pass.
  for (const auto& r : reports()) payReports += (r.code == 6 || r.code == 7);
  EXPECT_EQ(payReports, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CoinPaymentTest,
    testing::Values(CoinCase{"paid", std::nullopt, 6},
                    CoinCase{"refused", Reply::json(Value{{"z", "0"}, {"c", "余额不足"}}), 7}),
    testsupport::CaseName());

// The wallet's return comes back into the app as an opened URL and travels through the plug-in
// manager and the plug-in to the pay centre.
TEST_F(PlatformWrapperTest, AWalletPaymentReturnsThroughThePlugInsOpenURL) {
  std::string returnURL;
  ui::Application::shared().setURLOpener([&](const std::string& url) {
    // rfind from position 0 only matches at the start: it is a starts-with test, and any other URL
    // is refused.
    if (url.rfind("orvantawallet://pay?", 0) != 0) return false;
    // The wallet answers on the scheme the order named.
    auto from = url.find("fromScheme=");
    if (from == std::string::npos) return false;
    std::string scheme = url.substr(from + 11);
    scheme = scheme.substr(0, scheme.find('&'));
    returnURL = scheme + "://safepay/?resultStatus=9000&memo=ok";
    return true;
  });
  ASSERT_NO_FATAL_FAILURE(loggedInWithRole());
  auto screen = payAndOpenThePayCentre(payment("6", "1"));
  ASSERT_TRUE(screen);
  screen->setPayStyle(QZNewPayVC::kAlipayApp);
  ASSERT_TRUE(testsupport::tap(testsupport::findViewByOutlet(screen->view(), "payBtn")));
  ASSERT_NO_FATAL_FAILURE(idle());
  // A non-empty returnURL proves the pay centre handed a well-formed order URL to the opener.
  ASSERT_FALSE(returnURL.empty()) << "the wallet was handed the order";
  // The return URL enters the way the app would receive it, through the plug-in manager rather
  // than the pay centre directly.
  SPluginManager::getInstance()->applicationOpenURLOptions(ui::Application::shared(), returnURL, Value::object());
  auto notice = testsupport::findViewOfType<QZPayNoticeView>(nullptr);
  ASSERT_TRUE(notice);
  // The paid report is expected only after the player taps 返回游戏 on the notice.
  ASSERT_TRUE(testsupport::tap(testsupport::findViewByText(notice, "返回游戏")));
  EXPECT_TRUE(waitForReport(6)) << "waited for the paid report";
}

TEST_F(PlatformWrapperTest, AnAccountSwitchLogsOutReportsAndOpensTheWindowWithTheStoredName) {
  ASSERT_NO_FATAL_FAILURE(loggedInWithRole());
  plugin()->doAccountSwitch();
  // Code 4 is the switch's logout report.
  ASSERT_TRUE(waitForReport(4)) << "waited for the switch's logout report";
  EXPECT_EQ(ShareVale::sharedInstance()->loginStyle(), 2u);
  EXPECT_TRUE(QZAlterLoginVC::openWindow()) << "the login window opens again";
  ASSERT_NO_FATAL_FAILURE(idle());
  // The switch logs out on the channel exactly once.
  EXPECT_EQ(server.requestCount("login/logout"), 1u);
}

}  // namespace
