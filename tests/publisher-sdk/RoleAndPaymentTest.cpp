// The role and payment checks, the product defaults, the "order" parameters and what becomes of
// the order the publisher API answers.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "foundation/NamedException.h"
#include "foundation/ValueText.h"
#include "publisher-sdk/KDSDK.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SWebViewController.h"
#include "publisher-sdk/SWindowManager.h"
#include "support/TestSupport.h"
#include "ui/HUD.h"
#include "ui/Window.h"

namespace platformtest {
namespace {

using foundation::Value;
using sandbox::PublisherApiServer;
using sandbox::Reply;
using sdktest::CallLog;

using RoleTest = PlatformTest;

// Applies changes to a copy of base: a null value erases the key, and any other value sets or
// replaces it, e.g. with(role, {{"roleName", nullptr}}) drops roleName.
Value with(Value base, const Value& changes) {
  for (const auto& [key, value] : changes.items()) {
    if (value.is_null())
      base.erase(key);
    else
      base[key] = value;
  }
  return base;
}

TEST_F(RoleTest, ChecksTheRoleShowsTheLastFailureAndSendsItsStatisticsAnyway) {
  struct Case {
    bool loggedIn;
    Value role;
    std::optional<std::string> error;
  };
  const Value role = validRole();
  // Where a role fails several checks, the expected text is the one of the last check, e.g. an
  // empty roleName and an empty zoneName show only the zone name message; a null role expects the
  // isNewRole message. An isNewRole of "(null)" passes.
  const std::vector<Case> cases = {
      {false, role, "还未登录成功?"},
      {true, role, std::nullopt},
      {true, nullptr, "角色信息->是否新角色为空"},
      {true, with(role, {{"roleId", ""}}), "角色信息->角色ID为空"},
      {true, with(role, {{"roleName", nullptr}}), "角色信息->角色名为空"},
      {true, with(role, {{"roleLevel", "0"}, {"roleVipLevel", "-1"}}), "角色信息->角色VIP等级小于0"},
      {true, with(role, {{"roleLevel", "-3"}}), "角色信息->角色等级小于或等于0"},
      {true, with(role, {{"roleName", ""}, {"zoneName", ""}}), "角色信息->区服名为空"},
      {true, with(role, {{"zoneId", ""}}), "角色信息->区服ID为空"},
      {true, with(role, {{"balance", "-0.5"}}), "角色信息->用户游戏币余额不能小于0"},
      {true, with(role, {{"isNewRole", nullptr}}), "角色信息->是否新角色为空"},
      {true, with(role, {{"isNewRole", "2"}}), "角色信息->是否新角色只能传0或1"},
      {true, with(role, {{"isNewRole", "(null)"}}), std::nullopt},
      {true, with(role, {{"isNewRole", "1"}}), std::nullopt},
  };
  bool loggedIn = false;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // Logging in happens once, before the first case that needs it; every later case runs logged
    // in.
    if (c.loggedIn && !loggedIn) {
      ASSERT_NO_FATAL_FAILURE(logIn());
      loggedIn = true;
    }
    // Dismissing the HUD and clearing the log lets each case see only its own error and its own
    // statistics line.
    ui::HUD::dismiss();
    log_.clear();
    plugin()->setRoleInfo(c.role);
    if (c.error) {
      EXPECT_EQ(ui::HUD::kind(), ui::HUDKind::Error) << i;
      EXPECT_EQ(ui::HUD::status(), *c.error) << i;
    } else {
      EXPECT_FALSE(ui::HUD::isVisible()) << i;
    }
    // The role is stored even when a check fails.
    ASSERT_NE(plugin()->roleInfo(), nullptr) << "the role is kept whatever the checks say";
    EXPECT_EQ(plugin()->roleInfo()->roleId(), foundation::optionalMemberText(c.role, "roleId")) << i;

    ASSERT_TRUE(waitForStatistics("role")) << i;
    auto sent = server_.requests("role");
    ASSERT_EQ(sent.size(), i + 1);
    // An empty or missing roleLevel is sent as "0"; isnew is "1" only when isNewRole is the text
    // "1".
    EXPECT_EQ(sent[i].field("level"),
              foundation::memberText(c.role, "roleLevel").empty() ? "0" : foundation::memberText(c.role, "roleLevel"))
        << i;
    EXPECT_EQ(sent[i].field("isnew"), foundation::memberText(c.role, "isNewRole") == "1" ? "1" : "0") << i;
  }
}

TEST_F(RoleTest, WithTheDebugFlagAFailingRoleRaisesInsteadOfSendingStatistics) {
  // The plug-in takes the flag over only in initialize, which sends "init" statistics again; the
  // wait keeps that line out of what follows.
  KDSDK::getInstance()->setDebug(true);
  log_.clear();
  plugin()->initialize();  // takes the debug flag over
  ASSERT_TRUE(waitForStatistics("init"));
  log_.clear();

  try {
    plugin()->setRoleInfo(with(validRole(), {{"zoneName", ""}}));
    ADD_FAILURE() << "no exception";
  } catch (const foundation::NamedException& e) {
    // With the debug flag, the failed check is raised as a NamedException named after setRoleInfo.
    EXPECT_EQ(e.name(), "setRoleInfo");
    EXPECT_EQ(e.reason(), "角色信息->区服名为空");  // the last failing check: nobody is logged in either
  }
  // The role is still stored before the exception is raised.
  ASSERT_NE(plugin()->roleInfo(), nullptr);
  EXPECT_EQ(plugin()->roleInfo()->roleId(), "r1");
  // No statistics request path appears in the log, and no HUD shows the error.
  EXPECT_FALSE(log_.contains("/role/testkey")) << "no statistics request was started";
  EXPECT_FALSE(ui::HUD::isVisible());
  // The flag is set back; TearDown resets the SDK as well.
  KDSDK::getInstance()->setDebug(false);
}

class PaymentTest : public PlatformTest {
 protected:
  // Logs in and reports the role, as the page does before it pays. Asserts: callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  void prepare() {
    ASSERT_NO_FATAL_FAILURE(logIn());
    plugin()->setRoleInfo(validRole());
    ASSERT_TRUE(waitForStatistics("role"));
  }
  // Pays and waits for the order to be created; its request goes to order. Fails when the order
  // does not reach the channel or was not asked for once.
  testing::AssertionResult payAndWaitForOrder(const Value& pay, sandbox::RecordedRequest& order) {
    // The count before the payment lets the check ask for exactly one new order request.
    std::size_t before = server_.requestCount("order");
    std::size_t calls = CallLog::shared().calls().size();
    plugin()->doPay(pay);
    // TestPlatform's doPayByOrder adds a CallLog entry, so a new entry means the order reached the
    // channel.
    if (!testsupport::waitFor([&] { return CallLog::shared().calls().size() > calls; }))
      return testing::AssertionFailure() << "the order did not reach the channel within 10 s";
    auto orders = server_.requests("order");
    if (orders.size() != before + 1)
      return testing::AssertionFailure() << orders.size() - before << " orders were asked for, not 1";
    order = orders.back();
    return testing::AssertionSuccess();
  }
};

Value payment(const Value& changes = Value::object()) {
  // The empty productId, productName, productDesc and coinName leave the defaults to the SDK; the
  // empty zoneId makes the order use the role's zone.
  return with(Value{{"productId", ""},
                    {"productName", ""},
                    {"productDesc", ""},
                    {"productPrice", "6"},
                    {"productCount", "1"},
                    {"productType", "1"},
                    {"coinName", ""},
                    {"coinRate", "10"},
                    {"extendInfo", "ext-1"},
                    {"roleId", "r1"},
                    {"roleName", "勇者"},
                    {"zoneId", ""},
                    {"zoneName", "一区"},
                    {"partyName", "(null)"},
                    {"roleLevel", "12"},
                    {"roleVipLevel", "0"},
                    {"balance", "30"}},
              changes);
}

TEST_F(PaymentTest, APaymentFailingItsChecksReportsTheLastFailureAndMakesNoOrder) {
  struct Case {
    bool loggedIn;
    bool hasRole;
    Value pay;
    std::string error;
  };
  // Cases share state in order: the first has neither role nor login, the next two set the role
  // without logging in, and the rest are logged in. Where several checks fail, the expected text
  // is the listed one: a price of "0" without a login gives the price message, and a null payment
  // gives the coinRate message.
  const std::vector<Case> cases = {
      {false, false, payment(), "角色信息为空，未调用setRoleInfo?"},
      {false, true, payment({{"productPrice", "0"}}), "支付信息中productPrice必须大于0"},
      {false, true, payment(), "未登录状态不能支付"},
      {true, true, payment({{"productCount", "0"}}), "支付信息中productCount必须大于0"},
      {true, true, payment({{"coinRate", "-1"}}), "支付信息中coinRate必须大于0"},
      {true, true, payment({{"productPrice", "-6"}, {"productCount", "(null)"}}), "支付信息中productCount必须大于0"},
      {true, true, nullptr, "支付信息中coinRate必须大于0"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // The login happens once, since the user stays set for later cases.
    if (c.loggedIn && !plugin()->user()) {
      ASSERT_NO_FATAL_FAILURE(logIn());
    }
    if (c.hasRole && !plugin()->roleInfo()) {
      plugin()->setRoleInfo(validRole());
      ASSERT_TRUE(waitForStatistics("role"));
    }
    std::size_t before = reports().size();
    plugin()->doPay(c.pay);
    // The failure is asserted right after doPay with no waiting, so it must be reported at once.
    ASSERT_EQ(reports().size(), before + 1) << i;
    EXPECT_EQ(reports().back().code, 7) << i;
    // The failure is reported with code 7 and a result whose code is the text "21".
    EXPECT_EQ(reports().back().result, (Value{{"code", "21"}, {"message", c.error}})) << i;
    EXPECT_EQ(plugin()->payOrderHandler(), nullptr) << i;
    // The payment is stored even though its checks failed.
    EXPECT_NE(plugin()->payInfo(), nullptr) << "the payment is kept also when it fails";
  }
  EXPECT_EQ(server_.requestCount("order"), 0u);
}

TEST_F(PaymentTest, MissingProductFieldsGetTheirDefaults) {
  struct Case {
    Value changes;
    std::string productId;
    std::string productName;
    std::string coinName;
    std::string productDesc;
    std::string amount;
  };
  // Default productId is shortName, type and the whole part of the total joined by '_'; with price
  // 0.7, count 3 and coinRate 100 the total is 2.1, giving "orvantakpw_0_2", while the name's 209
  // is the float product truncated, and amount is the total to two places, "2.10". Types 6 and 11
  // take the same default names, and type 6 drops the coin name the page gave.
  const std::vector<Case> cases = {
      {Value::object(), "orvantakpw_1_6", "6元月卡", "月卡", "购买6元月卡", "6.00"},
      // 0.7 × 3 × 100 in 32-bit floating point is just below 210.
      {{{"productType", "0"},
        {"productPrice", "0.7"},
        {"productCount", "3"},
        {"coinRate", "100"},
        {"coinName", "元宝"}},
       "orvantakpw_0_2",
       "209元宝",
       "元宝",
       "购买209元宝",
       "2.10"},
      {{{"productType", "0"},
        {"productPrice", "0.1"},
        {"productCount", "3"},
        {"coinRate", "100"},
        {"coinName", "元宝"}},
       "orvantakpw_0_0",
       "30元宝",
       "元宝",
       "购买30元宝",
       "0.30"},
      {{{"productType", "2"}, {"productCount", "2"}}, "orvantakpw_2_12", "12元周卡", "周卡", "购买12元周卡", "12.00"},
      {{{"productType", "5"}, {"productPrice", "30"}},
       "orvantakpw_5_30",
       "30元终身卡",
       "终身卡",
       "购买30元终身卡",
       "30.00"},
      {{{"productType", "6"}, {"coinName", "钻石"}}, "orvantakpw_6_6", "福利", "福利", "购买福利", "6.00"},
      {{{"productType", "11"}}, "orvantakpw_11_6", "福利", "福利", "购买福利", "6.00"},
      {{{"productType", "12"}}, "orvantakpw_12_6", "游戏币", "游戏币", "购买游戏币", "6.00"},
      // A name the page gave keeps its coin name; texts the page left out arrive as "(null)".
      {{{"productId", "p-9"}, {"productName", "礼包"}, {"productDesc", "(null)"}, {"coinName", "(null)"}},
       "p-9",
       "礼包",
       "(null)",
       "(null)",
       "6.00"},
  };
  // One login and one role serve every case, and each case pays once.
  ASSERT_NO_FATAL_FAILURE(prepare());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    sandbox::RecordedRequest order;
    ASSERT_TRUE(payAndWaitForOrder(payment(c.changes), order)) << i;
    // payInfo is the payment stored by the latest doPay.
    auto pay = plugin()->payInfo();
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->productId(), c.productId) << i;
    EXPECT_EQ(pay->productName(), c.productName) << i;
    EXPECT_EQ(pay->coinName(), c.coinName) << i;
    EXPECT_EQ(pay->productDesc(), c.productDesc) << i;
    EXPECT_EQ(order.field("amount"), c.amount) << i;
  }
}

TEST_F(PaymentTest, TheOrderCarriesTheUserTheRoleAndThePayment) {
  ASSERT_NO_FATAL_FAILURE(prepare());
  sandbox::RecordedRequest order;
  ASSERT_TRUE(payAndWaitForOrder(payment({{"productCount", "3"}}), order));
  // The path joins shortName, "order" and the platform key "testkey".
  EXPECT_EQ(order.path, "/orvantakpw/order/testkey");
  EXPECT_EQ(order.field("uid"), "u1");
  EXPECT_EQ(order.field("roleid"), "r1");
  EXPECT_EQ(order.field("rolename"), "勇者");
  EXPECT_EQ(order.field("level"), "12");
  EXPECT_EQ(order.field("psname"), "一区");
  EXPECT_EQ(order.field("psid"), "z9") << "the payment has no zone of its own";
  // The amount is price times count, 6 × 3, to two places: "18.00".
  EXPECT_EQ(order.field("amount"), "18.00");
  EXPECT_EQ(order.field("extinfo"), "ext-1");
  EXPECT_EQ(order.field("paytype"), "1");
  EXPECT_FALSE(order.field("udid").empty()) << "the common parameters are added";

  ASSERT_TRUE(payAndWaitForOrder(payment({{"zoneId", "z2"}}), order));
  // A payment's own zoneId takes over from the role's zone.
  EXPECT_EQ(order.field("psid"), "z2");
  auto calls = CallLog::shared().calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "doPayByOrder SB00000002");
  // TestPlatform's doPayByOrder reports nothing, so the base made no report either.
  EXPECT_TRUE(reports().empty()) << "the channel reports the payment, not the base";
}

// Two quick payments: the first order's reply comes last, and still carries the first payment's
// price and product, not the payment stored most recently.
TEST_F(PaymentTest, EachOrderCarriesThePaymentItWasMadeFor) {
  ASSERT_NO_FATAL_FAILURE(prepare());
  // Scripted replies go out in order: the first, delayed by 0.3 s, answers the first order; the
  // second answers the next.
  server_.script("order", Reply::json(PublisherApiServer::envelope(0, "ok", {{"orderno", "A1"}})).delayed(0.3));
  server_.script("order", Reply::json(PublisherApiServer::envelope(0, "ok", {{"orderno", "B2"}})));
  plugin()->doPay(payment({{"productCount", "3"}, {"productDesc", "first"}}));
  // The stand-in hands out its scripted replies in the order requests arrive: the second payment
  // starts once the first order has arrived, so the first gets the late reply.
  ASSERT_TRUE(testsupport::waitFor([&] { return server_.requestCount("order") == 1; }))
      << "the first order reached the stand-in";
  plugin()->doPay(payment({{"productPrice", "30"}, {"productDesc", "second"}}));
  auto& orders = plugin()->paidOrders;
  ASSERT_TRUE(testsupport::waitFor([&] { return orders.size() == 2; })) << "both orders were paid";
  for (const auto& order : orders) {
    ASSERT_NE(order->payInfo(), nullptr);
    const bool first = order->orderId() == "A1";
    EXPECT_EQ(order->payInfo()->productDesc(), first ? "first" : "second");
    // The first payment totals 6 × 3 = 18.00, the second 30 × 1 = 30.00.
    EXPECT_EQ(order->payInfo()->totalAmountText(), first ? "18.00" : "30.00");
  }
}

TEST_F(PaymentTest, AnOrderWithAWebPayPageOpensItInsteadOfTheChannelsPayCentre) {
  ASSERT_NO_FATAL_FAILURE(prepare());
  const std::string page = server_.baseURL() + "pay-page";
  // Each script makes the next order reply carry a web pay page and the given uow.
  auto scriptOrder = [&](const std::string& uow) {
    server_.script("order", Reply::json(PublisherApiServer::envelope(
                                0, "ok", {{"orderno", "W1"}, {"sdk", {{"wpu", page}, {"uow", uow}}}})));
  };
  scriptOrder("1");
  // With uow "1", the page is opened outside the app, which ScopedUIReset records in openedURLs.
  plugin()->doPay(payment());
  ASSERT_TRUE(testsupport::waitFor([&] { return !ui_->openedURLs().empty(); })) << "the web pay page was opened";
  EXPECT_EQ(ui_->openedURLs(), std::vector<std::string>{page});

  scriptOrder("0");
  // With uow "0", the page opens in the SDK's own web view window instead.
  plugin()->doPay(payment());
  ASSERT_TRUE(testsupport::waitFor([&] { return SWindowManager::getInstance()->window() != nullptr; }))
      << "the SDK's web page window opened";
  auto screen =
      std::dynamic_pointer_cast<SWebViewController>(SWindowManager::getInstance()->window()->rootViewController());
  ASSERT_NE(screen, nullptr) << "the SDK's own web page screen takes it";
  EXPECT_EQ(screen->url(), page);
  EXPECT_EQ(ui_->openedURLs().size(), 1u) << "not opened outside the app";
  // The window is removed so it cannot affect later tests.
  SWindowManager::getInstance()->removeTopWindow();

  // In neither case does the order reach doPayByOrder, so CallLog stays empty.
  EXPECT_TRUE(CallLog::shared().calls().empty()) << "the channel's pay centre is not opened";
  EXPECT_TRUE(reports().empty()) << "no pay result comes from a web pay page";
}

// Order replies that end in an alert, and the pay failure its button reports.
struct RefusalCase {
  std::string name;
  Reply reply;
  std::string title;
  std::string button;
  // A present report must match exactly; when absent, the result's message must equal the alert's
  // and its code must not be "0".
  std::optional<Report> report;  // absent: the transport error's own
};

// Names each case after its name field when gtest prints the parameter.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class OrderRefusalTest : public PaymentTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(OrderRefusalTest, ShowsTheAlertAndReportsAPayFailureFromItsButton) {
  const RefusalCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(prepare());
  server_.script("order", c.reply);
  plugin()->doPay(payment());
  // The alert comes instead of a HUD, and no report is made before its button is tapped.
  ASSERT_TRUE(waitForAlert());
  auto alert = testsupport::topAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), c.title);
  ASSERT_EQ(alert->numberOfButtons(), 1);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), c.button);
  EXPECT_FALSE(ui::HUD::isVisible());
  EXPECT_TRUE(reports().empty());

  // Tapping the only button makes exactly one report, with code 7.
  ASSERT_TRUE(testsupport::tapAlertButton(0));
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0].code, 7);
  if (c.report) {
    EXPECT_EQ(reports()[0].result, c.report->result);
  } else {
    EXPECT_EQ(reports()[0].result.value("message", ""), alert->message());
    EXPECT_NE(reports()[0].result.value("code", "0"), "0");
  }
  EXPECT_TRUE(CallLog::shared().calls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, OrderRefusalTest,
    testing::Values(RefusalCase{"RechargeClosedWithoutMessage", Reply::json(Value{{"errno", 30010}}), "", "继续游戏",
                                Report{7, {{"code", "30010"}, {"message", "充值关闭"}}}},
                    RefusalCase{"RechargeClosedWithMessage",
                                Reply::json(Value{{"errno", 30010}, {"errmsg", "维护中"}, {"title", "公告"}}), "公告",
                                "继续游戏", Report{7, {{"code", "30010"}, {"message", "维护中"}}}},
                    RefusalCase{"OtherRefusal", Reply::json(PublisherApiServer::envelope(40010, "库存不足")), "",
                                "确定", Report{7, {{"code", "40010"}, {"message", "库存不足"}}}},
                    RefusalCase{"TransportFailure", Reply::closed(), "提示", "确定", std::nullopt}),
    testsupport::CaseName());

}  // namespace
}  // namespace platformtest
