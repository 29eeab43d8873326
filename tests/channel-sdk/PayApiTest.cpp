// The pay requests against the channel API stand-in over real HTTP (what each sends, every
// reply branch, a server that cannot be reached), and the wallet plug: its hand-over to the
// wallet and the mapping of the wallet's result, reached through the return URL.
#include "channel-sdk/pay/QZPayAPI.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "SettingsTestSupport.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/pay/QZPayPlug.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "net/DeviceInfo.h"
#include "foundation/ValueText.h"
#include "sandbox/ChannelApiServer.h"
#include "support/TestSupport.h"
#include "support/net/NetTestSupport.h"
#include "support/ui/UITestSupport.h"
#include "wallet/PaymentService.h"

namespace {

using foundation::Value;
using sandbox::ChannelApiServer;
using sandbox::Reply;
using Text = QZPayAPI::Text;

// Written into the settings file in SetUp and expected back in the request fields under keys that
// differ by kind: f, j and k for the web pays, j, d and e for coins.
constexpr const char* kGameId = "7001";
constexpr const char* kAppId = "31";
constexpr const char* kAgent = "agent9";

// What a request answered: which callback, with what, and the fields of the model it carried.
struct Report {
  // Callback is "success" or "failed"; message and code stay empty optionals when the callback
  // gave none, so an absent value differs from an empty one.
  std::string callback;  // "success" or "failed"
  Text message;
  Text code;
  // For a success, the model's fields joined with "|"; empty for a failure.
  std::string model;
};
// Compares all four fields, so EXPECT_EQ on whole Reports checks the callback kind, message, code
// and model at once.
bool operator==(const Report& a, const Report& b) {
  return a.callback == b.callback && a.message == b.message && a.code == b.code && a.model == b.model;
}
// Prints "(none)" for an absent message or code so failure output tells it apart from an empty
// string.
std::ostream& operator<<(std::ostream& os, const Report& r) {
  return os << r.callback << " message=" << r.message.value_or("(none)") << " code=" << r.code.value_or("(none)")
            << " model=" << r.model;
}

using Reporter = std::function<void(const Report&)>;
// Adapts a Reporter to the plain failure callback: no code and an empty model.
QZPayAPI::Failed failedTo(Reporter report) {
  return [report](const Text& message) { report({"failed", message, std::nullopt, ""}); };
}
// Keeps the failure's code as well; the coin and voucher payments fail through this kind of
// callback.
QZPayAPI::FailedWithCode failedWithCodeTo(Reporter report) {
  return [report](const Text& message, const Text& code) { report({"failed", message, code, ""}); };
}

// One pay request per kind, sent with the same order. The coupon is left out.
using Send = std::function<void(Reporter)>;

// Arguments in order: total, amount to pay, no coupon, order number, rate, pay way, then the
// remaining order details, which come back in the sent fields (p, b, x, xx, z, d, e, l, y, n).
void sendH5(Reporter r) {
  QZPayAPI::doH5PayWithMoney("6.00", "5.40", std::nullopt, "ORD1", "0.90", "zfb", "r9", "3", "礼包", "", "cp-77",
                             [r](const std::shared_ptr<NotifyServer>& m) {
                               // The success model is reported as url|message|code so the reply
                               // tests can see all three.
                               r({"success", std::nullopt, std::nullopt, m->url() + "|" + m->messge() + "|" + m->code()});
                             },
                             failedTo(r));
}
// The Alipay app request takes its route as an argument, and its success model is only the signed
// order string.
void sendAlipayApp(Reporter r) {
  QZPayAPI::doAlipayAppPayWithMoney(
      "6.00", "5.40", std::nullopt, "ORD1", "0.90", "r9", "3", "礼包", "", "cp-77", "Alipayapp/apppayios",
      [r](const std::shared_ptr<AlipayInfo>& m) { r({"success", std::nullopt, std::nullopt, m->signStr()}); },
      failedTo(r));
}
// No pay way is passed here, yet the sent fields carry z = "wx", so the request sets it itself.
void sendWx(Reporter r) {
  QZPayAPI::doWxPayWithMoney("6.00", "5.40", std::nullopt, "ORD1", "0.90", "r9", "3", "礼包", "", "cp-77",
                             "wxh5/h5pay",
                             [r](const std::shared_ptr<NotifyServer>& m) {
                               r({"success", std::nullopt, std::nullopt, m->url() + "|" + m->messge() + "|" + m->code()});
                             },
                             failedTo(r));
}
// Coins use amounts 60 and 54; the success model is reported as code|message|order id.
void sendPtb(Reporter r) {
  QZPayAPI::doPtbPayWithMoney("60", "54", std::nullopt, "ORD1", "0.90", "r9", "3", "礼包", "", "cp-77",
                              [r](const std::shared_ptr<PtbPay>& m) {
                                r({"success", std::nullopt, std::nullopt, m->code() + "|" + m->mesage() + "|" + m->orderID()});
                              },
                              failedWithCodeTo(r));
}
// The voucher payment takes no order number or rate, and its sent fields have no xx.
void sendDjq(Reporter r) {
  QZPayAPI::doDjqPayWithMoney("6.00", "5.00", std::nullopt, "r9", "3", "礼包", "", "cp-77",
                              [r](const std::shared_ptr<DiscountPayWay>& m) {
                                r({"success", std::nullopt, std::nullopt, m->code() + "|" + m->mesage() + "|" + m->orderID()});
                              },
                              failedWithCodeTo(r));
}
// Both queries hand back plain Values, dumped as text for comparison.
void sendPayWays(Reporter r) {
  QZPayAPI::GetPayWayssuccess([r](const Value& v) { r({"success", std::nullopt, std::nullopt, v.dump()}); },
                              failedTo(r));
}
void sendPtbBalance(Reporter r) {
  QZPayAPI::GetMyPtbMoneyWithsuccess(
      [r](const std::shared_ptr<GetMyPtbResult>& m) { r({"success", std::nullopt, std::nullopt, m->ptb()}); },
      failedTo(r));
}
void sendGameDetail(Reporter r) {
  QZPayAPI::getGameDetailInfosuccess([r](const Value& v) { r({"success", std::nullopt, std::nullopt, v.dump()}); },
                                     failedTo(r));
}

class PayApiTest : public settingstest::ChannelSettingsTest {
 protected:
  void SetUp() override {
    // The server is started first so its host can go into the environment before the settings are
    // loaded.
    ASSERT_TRUE(server.start());
    // Kept in an optional member so the variable is set only once the server has a host, and stays
    // set for the whole test.
    host_.emplace("ORVANTA_CHANNEL_HOST", server.channelHost());
    // The body coder's key is a setting of the app's own bundle; the test's bundle takes it along.
    const char* appBundle = std::getenv("ORVANTA_BUNDLE");
    ASSERT_TRUE(appBundle) << "the test runs with the app's bundle";
    // The base SetUp provides bundleDir(), so it has to run before the app's Settings.plist is
    // copied there.
    ChannelSettingsTest::SetUp();
    std::filesystem::copy_file(std::filesystem::path(appBundle) / "Settings.plist", bundleDir() / "Settings.plist");
    // Reloads so the copied Settings.plist is read.
    foundation::Settings::reload();
    writeQZPlist(std::string("<key>QELT_GAMEID</key><string>") + kGameId + "</string><key>QELT_APPID</key><string>" +
                 kAppId + "</string><key>QELT_AGENT</key><string>" + kAgent + "</string>");
    // The main and sub-account names, sent as c and tr in the web pays and as f and tr in the coin
    // and voucher payments.
    ShareVale::sharedInstance()->setUserName("player01");
    ShareVale::sharedInstance()->setSubUserName("player01_1");
  }

  // Sends, waits for the one answer and lets every exchange end; the answer goes to answer.
  testing::AssertionResult answered(const Send& send, Report& answer) {
    // Counts the answers as well as keeping the last, so a second callback shows up as a non-fatal
    // failure instead of going unseen.
    std::optional<Report> report;
    int answers = 0;
    send([&](const Report& r) {
      report = r;
      ++answers;
    });
    if (!testsupport::waitFor([&] { return report.has_value(); }))
      return testing::AssertionFailure() << "waited for the request's answer";
    // Also waits for the network to go idle, so an exchange still running cannot reach into the
    // next test.
    if (!testsupport::waitForNetworkIdle())
      return testing::AssertionFailure() << "waited for every exchange to end after the answer";
    EXPECT_EQ(answers, 1);
    answer = *report;
    return testing::AssertionSuccess();
  }

  // Lets every exchange started so far end and deliver. It asserts: call it through
  // ASSERT_NO_FATAL_FAILURE.
  void settle() { ASSERT_TRUE(testsupport::waitForNetworkIdle()) << "waited for every exchange started so far to end"; }

  // The fields of the only request the route received (settle first); null unless exactly one
  // came and decoded.
  Value sentFields(const std::string& route) const {
    // An empty Value when no request, more than one, or an undecodable one arrived, so a single
    // comparison catches each of these.
    auto fields = server.receivedFields(route);
    if (fields.size() != 1 || !fields[0]) return Value();
    return *fields[0];
  }

  ChannelApiServer server;
  foundation::LogCapture log_;
  // Resets the UI state and records the URLs opened, which the wallet plug tests read.
  testsupport::ScopedUIReset ui_;

 private:
  std::optional<testsupport::ScopedEnv> host_;
};

// ---------------------------------------------------------------------------------------------
// What each request sends.

struct SentCase {
  // The fields are built from the device id, which is only known when the test runs.
  const char* name;
  const char* route;
  Send send;
  std::function<Value(const std::string& device)> fields;
};
void PrintTo(const SentCase& c, std::ostream* os) { *os << c.name; }

// The web page pay, Alipay app and official WeChat requests share their fields; only "z" differs.
Value webPayFields(const char* z, const std::string& device) {
  // Key order matters here: the test compares the order of the sent keys as well as their values.
  return {{"z", z},          {"p", "6.00"},     {"xx", "0.90"}, {"b", "5.40"},      {"c", "player01"},
          {"d", "r9"},       {"e", "3"},        {"f", kGameId}, {"x", "ORD1"},      {"y", ""},
          {"j", kAppId},     {"k", kAgent},     {"tr", "player01_1"}, {"h", device}, {"l", "礼包"},
          {"n", "cp-77"},    {"os", "ios"}};
}

class PayRequestFieldsTest : public PayApiTest, public testing::WithParamInterface<SentCase> {};

TEST_P(PayRequestFieldsTest, SendsItsFieldsToItsEndpoint) {
  // The answer is ignored; only the request that reached the server is checked.
  GetParam().send([](const Report&) {});
  ASSERT_NO_FATAL_FAILURE(settle());
  ASSERT_EQ(server.requestCount(GetParam().route), 1u) << "one request reached " << GetParam().route;
  Value sent = sentFields(GetParam().route);
  // The same device id the requests send, under h for the web pays and under c for coins and
  // vouchers.
  Value expected = GetParam().fields(net::DeviceInfo::advertisingIdentifier());
  EXPECT_EQ(sent, expected);
  // The fields go out in the order they are set.
  std::vector<std::string> sentKeys, expectedKeys;
  for (auto& [k, v] : sent.items()) sentKeys.push_back(k);
  for (auto& [k, v] : expected.items()) expectedKeys.push_back(k);
  EXPECT_EQ(sentKeys, expectedKeys);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, PayRequestFieldsTest,
    testing::Values(
        SentCase{"web_page_pay_without_coupon", "H5pay/pay", sendH5,
                 [](const std::string& d) { return webPayFields("zfb", d); }},
        SentCase{"alipay_app_as_form_fields", "Alipayapp/apppayios", sendAlipayApp,
                 [](const std::string& d) { return webPayFields("zfb", d); }},
        SentCase{"official_wechat", "wxh5/h5pay", sendWx, [](const std::string& d) { return webPayFields("wx", d); }},
        SentCase{"web_page_pay_with_coupon", "H5pay/pay",
                 [](Reporter) {
                   // Null callbacks, as only the request is checked; with a coupon, cid is sent
                   // right after b, and y carries the description.
                   QZPayAPI::doH5PayWithMoney("6.00", "4.00", "c12", "ORD2", "1.00", "wx", "r9", "3", "礼包", "说明",
                                              "cp-78", nullptr, nullptr);
                 },
                 [](const std::string& d) {
                   return Value{{"z", "wx"},  {"p", "6.00"}, {"xx", "1.00"}, {"b", "4.00"},      {"cid", "c12"},
                                {"c", "player01"}, {"d", "r9"}, {"e", "3"},  {"f", kGameId},     {"x", "ORD2"},
                                {"y", "说明"}, {"j", kAppId}, {"k", kAgent}, {"tr", "player01_1"}, {"h", d},
                                {"l", "礼包"}, {"n", "cp-78"}, {"os", "ios"}};
                 }},
        SentCase{"coins_without_order_number", "Ttbpaynew/ttbnew", sendPtb,
                 [](const std::string& d) {
                   // Coins send the same inputs under other keys: device in c, app id in d, agent
                   // in e, user in f, game id in j.
                   return Value{{"z", "ptb"}, {"p", "60"},  {"xx", "0.90"},  {"b", "54"},  {"c", d},
                                {"d", kAppId}, {"e", kAgent}, {"f", "player01"}, {"x", "r9"}, {"y", "cp-77"},
                                {"j", kGameId}, {"k", "礼包"}, {"tr", "player01_1"}, {"h", "3"}, {"l", ""},
                                {"os", "ios"}};
                 }},
        SentCase{"vouchers", "Ttbpaynew/djqpay", sendDjq,
                 [](const std::string& d) {
                   return Value{{"z", "djq"}, {"p", "6.00"}, {"b", "5.00"},  {"c", d},      {"d", kAppId},
                                {"e", kAgent}, {"f", "player01"}, {"x", "r9"}, {"h", "3"}, {"j", kGameId},
                                {"tr", "player01_1"}, {"k", "礼包"}, {"l", ""}, {"y", "cp-77"}, {"os", "ios"}};
                 }},
        SentCase{"pay_ways", "pay/getPayWayios", sendPayWays,
                 [](const std::string& d) { return Value{{"z", kAppId}, {"b", kGameId}, {"h", d}, {"os", "ios"}}; }},
        SentCase{"pay_records_missing_page_is_empty", "pay/payRecords",
                 [](Reporter) { QZPayAPI::payRecordsWithStatus("2", std::nullopt, nullptr, nullptr); },
                 [](const std::string&) {
                   // A page left unset goes out as an empty d.
                   return Value{{"z", "player01"}, {"b", kAppId}, {"c", "2"}, {"d", ""}};
                 }},
        SentCase{"voucher_balance", "Ttbpay/getDJQ",
                 [](Reporter) { QZPayAPI::GetMyDiscountMoneyWithsuccess(nullptr, nullptr); },
                 [](const std::string&) { return Value{{"z", kAppId}, {"b", "player01"}, {"c", kGameId}}; }},
        SentCase{"service_contacts", "Service/getkefu",
                 [](Reporter) { QZPayAPI::GetServiceQQAndPhonesuccess(nullptr, nullptr); },
                 [](const std::string&) { return Value{{"z", kAppId}}; }},
        SentCase{"game_detail", "d", sendGameDetail,
                 [](const std::string&) { return Value{{"z", kAppId}, {"b", kGameId}}; }}), testsupport::CaseName());

// A payment leaves out the settings never set (no sub-account chosen yet, no app id or channel in
// the settings file); a name stored empty (logged out) is a name and goes.
struct UnsetCase {
  // The keys differ by kind: the web pays send the user as c, app id as j and channel as k; coins
  // and vouchers use f, d and e.
  const char* name;
  const char* route;
  Send send;
  const char* userKey;
  const char* appKey;
  const char* channelKey;
};
void PrintTo(const UnsetCase& c, std::ostream* os) { *os << c.name; }

class PayRequestUnsetSettingsTest : public PayApiTest, public testing::WithParamInterface<UnsetCase> {};

TEST_P(PayRequestUnsetSettingsTest, LeavesThemOutAndSendsAnEmptyName) {
  const UnsetCase& c = GetParam();
  // A settings file with only the game id leaves app id and agent unset.
  writeQZPlist(std::string("<key>QELT_GAMEID</key><string>") + kGameId + "</string>");
  // A fresh shared instance, then an empty user name and no sub-account, so the name must still go
  // out empty while tr is left out.
  ShareVale::distroyInstance();
  ShareVale::sharedInstance()->setUserName(std::string());
  ShareVale::sharedInstance()->setSubUserName(std::nullopt);
  c.send([](const Report&) {});
  ASSERT_TRUE(testsupport::waitFor([&] { return server.requestCount(c.route) == 1; })) << "the payment was sent";
  const auto received = server.receivedFields(c.route);
  ASSERT_EQ(received.size(), 1u);
  ASSERT_TRUE(received[0]) << "its fields decode";
  const Value& sent = *received[0];
  EXPECT_EQ(foundation::member(sent, c.userKey), Value("")) << c.userKey;
  EXPECT_EQ(foundation::member(sent, "os"), Value("ios"));
  // The sub-account, app id and channel keys are absent, not sent as empty values.
  for (const char* key : {"tr", c.appKey, c.channelKey}) EXPECT_FALSE(foundation::hasMember(sent, key)) << key;
  ASSERT_NO_FATAL_FAILURE(settle());
}

INSTANTIATE_TEST_SUITE_P(Payments, PayRequestUnsetSettingsTest,
                         testing::Values(UnsetCase{"web_page_pay", "H5pay/pay", sendH5, "c", "j", "k"},
                                         UnsetCase{"alipay_app", "Alipayapp/apppayios", sendAlipayApp, "c", "j", "k"},
                                         UnsetCase{"official_wechat", "wxh5/h5pay", sendWx, "c", "j", "k"},
                                         UnsetCase{"coins", "Ttbpaynew/ttbnew", sendPtb, "f", "d", "e"},
                                         UnsetCase{"vouchers", "Ttbpaynew/djqpay", sendDjq, "f", "d", "e"}),
                         testsupport::CaseName());

TEST_F(PayApiTest, AQueryWithoutAUserNameSendsItEmpty) {
  ShareVale::sharedInstance()->setUserName(std::nullopt);
  QZPayAPI::GetMyPtbMoneyWithsuccess(nullptr, nullptr);
  ASSERT_NO_FATAL_FAILURE(settle());
  ASSERT_EQ(server.requestCount("Ttbpay/getTTB"), 1u) << "one request reached Ttbpay/getTTB";
  // A query with the user name unset sends it as an empty b.
  EXPECT_EQ(sentFields("Ttbpay/getTTB"), (Value{{"z", kAppId}, {"b", ""}}));
}

// ---------------------------------------------------------------------------------------------
// How each reply is answered.

struct ReplyCase {
  const char* name;
  const char* route;
  // With reply empty the server answers with an HTML text body, which cannot be decoded as a
  // reply.
  std::optional<Value> reply;  // nothing: a body that does not decode
  Send send;
  Report expected;
};
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class PayReplyTest : public PayApiTest, public testing::WithParamInterface<ReplyCase> {};

TEST_P(PayReplyTest, AnswersOneCallbackAsTheReplySays) {
  const auto& c = GetParam();
  if (c.reply) server.scriptJson(c.route, *c.reply);
  else server.script(c.route, Reply::text("not a reply", "text/html"));
  Report answer;
  ASSERT_TRUE(answered(c.send, answer));
  EXPECT_EQ(answer, c.expected);
}

// A failure with neither message nor code, which most undecodable or message-less replies give.
const Report kNoMessage{"failed", std::nullopt, std::nullopt, ""};
Report failed(const char* message, std::optional<std::string> code = std::nullopt) {
  return {"failed", std::string(message), code, ""};
}
Report success(std::string model) { return {"success", std::nullopt, std::nullopt, std::move(model)}; }

// Web and Alipay app pays succeed on z "1" (a number too) and fail with "11" as the message on z
// "11", or with b otherwise. WeChat reads code, data and msg, and an undecodable body fails with
// "服务器错误". Coins and vouchers fail with c as the message and z as the code. Pay ways answers with
// the d of the entry whose z is "2", and treats a numeric code as refused.
INSTANTIATE_TEST_SUITE_P(
    Replies, PayReplyTest,
    testing::Values(
        ReplyCase{"web_page_pay_success", "H5pay/pay", Value{{"z", "1"}, {"b", "下单成功"}, {"c", "http://pay/p1"}},
                  sendH5, success("http://pay/p1|下单成功|")},
        ReplyCase{"web_page_pay_numeric_status", "H5pay/pay", Value{{"z", 1}, {"c", "http://pay/p2"}}, sendH5,
                  success("http://pay/p2||")},
        ReplyCase{"web_page_pay_needs_no_payment", "H5pay/pay", Value{{"z", "11"}, {"b", "其他"}}, sendH5,
                  failed("11")},
        ReplyCase{"web_page_pay_refused", "H5pay/pay", Value{{"z", "0"}, {"b", "订单错误"}}, sendH5,
                  failed("订单错误")},
        ReplyCase{"web_page_pay_status_missing", "H5pay/pay", Value{{"b", "无状态"}}, sendH5, failed("无状态")},
        ReplyCase{"web_page_pay_undecodable", "H5pay/pay", std::nullopt, sendH5, kNoMessage},
        ReplyCase{"web_page_pay_refused_without_message", "H5pay/pay", Value{{"z", "0"}}, sendH5, kNoMessage},
        ReplyCase{"alipay_app_success", "Alipayapp/apppayios", Value{{"z", "1"}, {"c", "order&sign=s"}},
                  sendAlipayApp, success("order&sign=s")},
        ReplyCase{"alipay_app_needs_no_payment", "Alipayapp/apppayios", Value{{"z", "11"}, {"b", "x"}},
                  sendAlipayApp, failed("11")},
        ReplyCase{"alipay_app_refused", "Alipayapp/apppayios", Value{{"z", "abc"}, {"b", "关闭"}}, sendAlipayApp,
                  failed("关闭")},
        ReplyCase{"alipay_app_not_a_dictionary", "Alipayapp/apppayios", Value::array({1}), sendAlipayApp,
                  kNoMessage},
        ReplyCase{"alipay_app_refused_with_a_null_message", "Alipayapp/apppayios", Value{{"z", "0"}, {"b", nullptr}},
                  sendAlipayApp, kNoMessage},
        ReplyCase{"wechat_success", "wxh5/h5pay", Value{{"code", "1"}, {"data", "https://wx/p"}, {"msg", "ok"}},
                  sendWx, success("https://wx/p||")},
        ReplyCase{"wechat_needs_no_payment", "wxh5/h5pay", Value{{"code", 11}, {"msg", "x"}}, sendWx, failed("11")},
        ReplyCase{"wechat_refused", "wxh5/h5pay", Value{{"code", 0}, {"msg", "未开通"}}, sendWx, failed("未开通")},
        ReplyCase{"wechat_undecodable", "wxh5/h5pay", std::nullopt, sendWx, failed("服务器错误")},
        ReplyCase{"wechat_refused_without_message", "wxh5/h5pay", Value{{"code", 0}}, sendWx, kNoMessage},
        ReplyCase{"coins_paid", "Ttbpaynew/ttbnew", Value{{"z", "1"}, {"c", "支付成功"}, {"b", "P100"}}, sendPtb,
                  success("1|支付成功|P100")},
        ReplyCase{"coins_refused", "Ttbpaynew/ttbnew", Value{{"z", "0"}, {"c", "余额不足"}}, sendPtb,
                  failed("余额不足", "0")},
        ReplyCase{"coins_undecodable", "Ttbpaynew/ttbnew", std::nullopt, sendPtb, kNoMessage},
        ReplyCase{"coins_refused_without_message", "Ttbpaynew/ttbnew", Value{{"z", "0"}}, sendPtb,
                  Report{"failed", std::nullopt, "0", ""}},
        ReplyCase{"coins_refused_without_status_or_message", "Ttbpaynew/ttbnew", Value::object(), sendPtb, kNoMessage},
        ReplyCase{"vouchers_paid", "Ttbpaynew/djqpay", Value{{"z", "1"}, {"c", "ok"}, {"b", "D7"}}, sendDjq,
                  success("1|ok|D7")},
        ReplyCase{"vouchers_refused", "Ttbpaynew/djqpay", Value{{"z", "3"}, {"c", "代金券不足"}}, sendDjq,
                  failed("代金券不足", "3")},
        ReplyCase{"vouchers_refused_with_a_list_for_a_message", "Ttbpaynew/djqpay", Value{{"z", "3"}, {"c", Value::array()}},
                  sendDjq, Report{"failed", std::nullopt, "3", ""}},
        ReplyCase{"pay_ways_first_way_two", "pay/getPayWayios",
                  Value{{"code", "1"}, {"data", Value::array({{{"z", "1"}, {"d", "a"}}, {{"z", "2"}, {"d", "b"}}})}},
                  sendPayWays, success("\"b\"")},
        ReplyCase{"pay_ways_refused", "pay/getPayWayios", Value{{"code", 1}, {"msg", "数字不算"}}, sendPayWays,
                  failed("数字不算")},
        ReplyCase{"coin_balance", "Ttbpay/getTTB", Value{{"z", "1"}, {"b", "88"}}, sendPtbBalance, success("88")},
        ReplyCase{"coin_balance_refused", "Ttbpay/getTTB", Value{{"z", "0"}, {"c", "未登录"}}, sendPtbBalance,
                  failed("未登录")},
        ReplyCase{"coin_balance_refused_without_message", "Ttbpay/getTTB", Value{{"z", "0"}}, sendPtbBalance,
                  kNoMessage},
        ReplyCase{"game_detail_data_unchanged", "d", Value{{"code", "1"}, {"data", {{"name", "g"}}}}, sendGameDetail,
                  success(R"({"name":"g"})")}), testsupport::CaseName());

TEST_F(PayApiTest, PayWaysWithoutWayTwoAnswerNothing) {
  // No entry has z "2"; the request is confirmed to arrive, so zero answers means neither callback
  // ran.
  server.scriptJson("pay/getPayWayios",
                    Value{{"code", "1"}, {"data", Value::array({{{"z", "1"}, {"d", "a"}}, {{"z", "5"}, {"d", "c"}}})}});
  int answers = 0;
  sendPayWays([&](const Report&) { ++answers; });
  ASSERT_NO_FATAL_FAILURE(settle());
  ASSERT_EQ(server.requestCount("pay/getPayWayios"), 1u) << "the pay ways request reached the stand-in";
  EXPECT_EQ(answers, 0);
}

// The coin request logs the whole reply, its message included, after the "平台币 = " prefix.
TEST_F(PayApiTest, TheCoinRequestLogsTheWholeReply) {
  server.scriptJson("Ttbpaynew/ttbnew", Value{{"z", "0"}, {"c", "余额不足"}});
  Report answer;
  ASSERT_TRUE(answered(sendPtb, answer));
  EXPECT_TRUE(log_.contains("平台币 = "));
  EXPECT_TRUE(log_.contains("余额不足"));
}

// Left unscripted, the server answers on its own: coins come back paid, and the Alipay order
// string starts with order number, amount to pay (5.40), subject, then sign; rfind(prefix, 0) == 0
// tests "starts with".
TEST_F(PayApiTest, TheStandInSettlesCoinsAndSignsWalletOrders) {
  Report coins;
  ASSERT_TRUE(answered(sendPtb, coins));
  EXPECT_EQ(coins.callback, "success");
  EXPECT_EQ(coins.model.rfind("1|支付成功|", 0), 0u) << coins.model;
  Report order;
  ASSERT_TRUE(answered(sendAlipayApp, order));
  EXPECT_EQ(order.callback, "success");
  EXPECT_EQ(order.model.rfind("out_trade_no=ORD1&total_amount=5.40&subject=礼包&sign=", 0), 0u) << order.model;
}

// ---------------------------------------------------------------------------------------------
// A server that cannot be reached.

struct OfflineCase {
  const char* name;
  Send send;
  Report expected;
};
void PrintTo(const OfflineCase& c, std::ostream* os) { *os << c.name; }

class PayOfflineTest : public PayApiTest, public testing::WithParamInterface<OfflineCase> {};

TEST_P(PayOfflineTest, ReportsTheServerUnreachable) {
  // Stopping the server makes the connection fail. Pays fail with "服务器错误", coins and vouchers add
  // code "501", and a query fails with "无法连接服务器".
  server.stop();
  Report answer;
  ASSERT_TRUE(answered(GetParam().send, answer));
  EXPECT_EQ(answer, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Offline, PayOfflineTest,
                         testing::Values(OfflineCase{"web_page_pay", sendH5, failed("服务器错误")},
                                         OfflineCase{"alipay_app", sendAlipayApp, failed("服务器错误")},
                                         OfflineCase{"wechat", sendWx, failed("服务器错误")},
                                         OfflineCase{"coins", sendPtb, failed("服务器错误", "501")},
                                         OfflineCase{"vouchers", sendDjq, failed("服务器错误", "501")},
                                         OfflineCase{"a_query", sendPayWays, failed("无法连接服务器")}), testsupport::CaseName());

TEST_F(PayApiTest, TheEmptyOperationsAnswerNothing) {
  int answers = 0;
  // Neither operation calls back or sends anything; requestCount() without a route counts every
  // request.
  QZPayAPI::getGiffCodeForInfoid("1", [&](const Value&) { ++answers; }, [&](const Text&) { ++answers; });
  QZPayAPI::GetGamePresentHtmlsuccess([&](const Value&) { ++answers; }, [&](const Text&) { ++answers; });
  ASSERT_NO_FATAL_FAILURE(settle());
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(server.requestCount(), 0u);
}

// ---------------------------------------------------------------------------------------------
// The wallet plug.

struct WalletResult {
  // 99 stays when the callback never ran; calls counts how often it did.
  unsigned long payWay = 99;
  std::string message;
  std::optional<QZPayPlug::Error> error;
  int calls = 0;
};

class QZPayPlugTest : public PayApiTest {
 protected:
  void SetUp() override {
    PayApiTest::SetUp();
    // The plug is shared, so each test gives it the same signed order and the Alipay app pay way
    // before paying.
    plug = QZPayPlug::sharedInstance();
    auto order = std::make_shared<AlipayInfo>();
    order->setSignStr("out_trade_no=ORD1&sign=abc");
    plug->setAlipayInfo(order);
    plug->setPayWay(QZPayPlug::kAlipayApp);
  }
  void TearDown() override {
    // Clears the callback, which holds a reference to a WalletResult local to the test, so the
    // shared plug does not keep it past the test.
    plug->setBlock(nullptr);
    PayApiTest::TearDown();
  }
  QZPayPlug::Block recordInto(WalletResult& result) {
    // Captures result by reference: the WalletResult must outlive every call, hence the clearing
    // in TearDown.
    return [&result](unsigned long payWay, const std::string& message, const std::optional<QZPayPlug::Error>& error) {
      result.payWay = payWay;
      result.message = message;
      result.error = error;
      ++result.calls;
    };
  }
  // The wallet returns to the app, as the channel SDK entry hands the URL on.
  void walletReturns(const std::string& query) {
    // The return URL's scheme ends in the game id; the parsed query goes to the plug through
    // setAlipayResultDic, which is what reaches the callback.
    wallet::PaymentService::defaultService()->processOrderWithPaymentResult(
        "QeltAliPayScheme7001://safepay/?" + query, [](const Value& dic) { QZPayPlug::sharedInstance()->setAlipayResultDic(dic); });
  }

  std::shared_ptr<QZPayPlug> plug;
};

TEST_F(QZPayPlugTest, PayingHandsTheSignedOrderToTheWalletWithTheGamesReturnScheme) {
  WalletResult result;
  plug->doPay(recordInto(result));
  // doPay opens the wallet's URL with the signed order and the return scheme, and reports nothing
  // until the wallet returns.
  ASSERT_EQ(ui_.openedURLs().size(), 1u);
  EXPECT_EQ(ui_.openedURLs()[0],
            wallet::PaymentService::walletURL("out_trade_no=ORD1&sign=abc", "QeltAliPayScheme7001"));
  EXPECT_EQ(result.calls, 0) << "the outcome waits for the wallet's return";
}

TEST_F(QZPayPlugTest, AnotherPayWayKeepsTheCallbackAndStartsNothing) {
  WalletResult result;
  // With another pay way nothing opens, yet the callback is kept, and a later wallet return calls
  // it with that pay way (1).
  plug->setPayWay(1);
  plug->doPay(recordInto(result));
  EXPECT_TRUE(ui_.openedURLs().empty());
  walletReturns("resultStatus=9000");
  EXPECT_EQ(result.calls, 1);
  EXPECT_EQ(result.payWay, 1u);
}

TEST_F(QZPayPlugTest, TheWalletsResultDecidesTheOutcome) {
  struct Case {
    std::string query;
    std::string message;
    std::optional<std::string> domain;  // nothing: no error
    std::int64_t code;
    std::string memo;
  };
  // 9000 succeeds with no error; 6001 is a cancel; any other status, or none (code 0), fails with
  // domain "支付失败". The memo arrives URL-encoded and is expected decoded as ErrorInfo.
  const std::vector<Case> cases = {
      {"resultStatus=9000&memo=", "充值成功", std::nullopt, 0, ""},
      {"resultStatus=6001&memo=%E7%94%A8%E6%88%B7%E4%B8%AD%E9%80%94%E5%8F%96%E6%B6%88", "取消充值",
       "支付失败,用户取消支付", 6001, "用户中途取消"},
      {"resultStatus=4000&memo=%E7%B3%BB%E7%BB%9F%E5%BC%82%E5%B8%B8", "充值失败", "支付失败", 4000, "系统异常"},
      {"resultStatus=6002", "充值失败", "支付失败", 6002, ""},
      {"memo=x", "充值失败", "支付失败", 0, "x"},
  };
  for (const auto& c : cases) {
    WalletResult result;
    // A new doPay each round, since a payment answers only once.
    plug->doPay(recordInto(result));
    walletReturns(c.query);
    SCOPED_TRACE(c.query);
    ASSERT_EQ(result.calls, 1);
    // The Alipay app payment set in SetUp reports pay way 0.
    EXPECT_EQ(result.payWay, 0u);
    EXPECT_EQ(result.message, c.message);
    ASSERT_EQ(result.error.has_value(), c.domain.has_value());
    if (c.domain) {
      EXPECT_EQ(result.error->domain, *c.domain);
      EXPECT_EQ(result.error->code, c.code);
      EXPECT_EQ(result.error->userInfo, (Value{{"ErrorInfo", c.memo}}));
    }
  }
}

TEST_F(QZPayPlugTest, APaymentEndsInOneResultAndTheNextPaymentInItsOwn) {
  WalletResult result;
  plug->doPay(recordInto(result));
  walletReturns("resultStatus=4000");
  // The second return is only stored and logged as already handled; a new doPay opens a new result
  // that the next return answers.
  walletReturns("resultStatus=9000");
  EXPECT_EQ(result.calls, 1) << "a second return cannot change the result the player saw";
  EXPECT_EQ(result.message, "充值失败");
  EXPECT_EQ(foundation::memberText(plug->alipayResultDic(), "resultStatus"), "9000") << "still stored";
  EXPECT_TRUE(plug->block()) << "the callback is kept";
  EXPECT_TRUE(log_.contains("钱包结果已处理，忽略 = "));

  WalletResult next;
  plug->doPay(recordInto(next));
  walletReturns("resultStatus=9000");
  EXPECT_EQ(next.calls, 1);
  EXPECT_EQ(next.message, "充值成功");
  EXPECT_EQ(result.calls, 1);
}

TEST_F(QZPayPlugTest, AResultWithoutACallbackIsOnlyStored) {
  // With no callback, the dictionary is still stored, keys and values as parsed from the query.
  plug->setBlock(nullptr);
  walletReturns("resultStatus=9000&memo=ok");
  EXPECT_EQ(plug->alipayResultDic(), (Value{{"resultStatus", "9000"}, {"memo", "ok"}}));
}

TEST_F(QZPayPlugTest, AWalletNobodyTakesEndsThePaymentAsFailedAtOnce) {
  WalletResult result;
  // An opener that refuses the URL makes doPay fail at once with code 6002 and log the callback.
  ui::Application::shared().setURLOpener([](const std::string&) { return false; });
  plug->doPay(recordInto(result));
  EXPECT_TRUE(log_.contains("回调 = "));
  ASSERT_EQ(result.calls, 1);
  EXPECT_EQ(result.message, "充值失败");
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->domain, "支付失败");
  EXPECT_EQ(result.error->code, 6002);
  // A return that comes after all changes nothing.
  walletReturns("resultStatus=9000");
  EXPECT_EQ(result.calls, 1);
}

}  // namespace
