// The account requests against the channel API stand-in over real HTTP: what each sends, how
// each reply (and the lack of one) is reported, the toasts, and the remembered accounts.
#include "channel-sdk/api/QZLoginAPI.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "SettingsTestSupport.h"
#include "channel-sdk/api/BVOSubNameModel.h"
#include "channel-sdk/core/QZPasswordStore.h"
#include "channel-sdk/core/QZSettingsKeys.h"
#include "channel-sdk/core/ShareVale.h"
#include "foundation/Clock.h"
#include "foundation/Keychain.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "foundation/UserDefaults.h"
#include "net/DeviceInfo.h"
#include "sandbox/ChannelApiServer.h"
#include "support/KeychainTestSupport.h"
#include "support/TestSupport.h"
#include "support/net/NetTestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

using foundation::Value;
using sandbox::ChannelApiServer;
using sandbox::Reply;

// Written into QZ.plist in SetUp and expected back in the request fields.
constexpr const char* kGameId = "7001";
constexpr const char* kAppId = "31";
constexpr const char* kAgent = "agent9";

// A reply body that is no coded (or gzip, or JSON) text at all.
Reply garbage() { return Reply::text("not a reply", "text/html"); }

// What a request reported: which callback, and with what.
struct Report {
  // Compared as text so the callbacks' different shapes fit one record. Callbacks with no code
  // argument leave code empty, or fill it with what their test packs there.
  std::string callback;  // "success" or "failed"
  std::string message;
  std::string code;
};

// The three fields are checked separately, so a failure names the one that differs.
void expectReport(const Report& got, const Report& expected) {
  EXPECT_EQ(got.callback, expected.callback);
  EXPECT_EQ(got.message, expected.message);
  EXPECT_EQ(got.code, expected.code);
}

class AccountApiTest : public settingstest::ChannelSettingsTest {
 protected:
  void SetUp() override {
    // The server starts first, because its host is what the environment override points the
    // channel requests at.
    ASSERT_TRUE(server.start());
    host_.emplace("ORVANTA_CHANNEL_HOST", server.channelHost());
    // With a keychain, the password service is named after the process and the test. Items from
    // other runs and other tests never meet.
    if (foundation::Keychain::isAvailable()) {
      const auto* test = testing::UnitTest::GetInstance()->current_test_info();
      QZPasswordStore::setServiceForTests("orvanta-test-" + std::to_string(getpid()) + "-" +
                                          test->test_suite_name() + "." + test->name());
    }
    // The body coder's key is a setting of the app's own bundle; the test's bundle takes it along.
    const char* appBundle = std::getenv("ORVANTA_BUNDLE");
    // The request body coder needs the key from the app's own settings, so a run without the app's
    // bundle stops here.
    ASSERT_TRUE(appBundle) << "the test runs with the app's bundle";
    std::filesystem::path appSettings = std::filesystem::path(appBundle) / "Settings.plist";
    // The base SetUp creates the test bundle. Only then can the app's settings be copied into it
    // and reloaded.
    ChannelSettingsTest::SetUp();
    std::filesystem::copy_file(appSettings, bundleDir() / "Settings.plist");
    foundation::Settings::reload();
    // QZ.plist supplies the game id, app id and agent that most requests carry.
    writeQZPlist(std::string("<key>QELT_GAMEID</key><string>") + kGameId + "</string><key>QELT_APPID</key><string>" +
                 kAppId + "</string><key>QELT_AGENT</key><string>" + kAgent + "</string>");
    // A key window of known size, so toasts have somewhere to appear and toastShows can find them.
    ui::Screen::main()->setBounds(ui::Rect(0, 0, 400, 300));
    window_ = std::make_shared<ui::Window>(ui::Screen::main()->bounds());
    window_->makeKeyAndVisible();
  }

  void TearDown() override {
    // The keychain items some tests write are removed under every name used below, then the
    // service override is cleared, before the base teardown.
    QZPasswordStore::removePasswordForKey(QZSettingsKeys::Password);
    for (const char* name : {"player01", "older", "oldest", "kept"})
      QZPasswordStore::removePasswordForKey(QZPasswordStore::rememberedAccountKey(name));
    QZPasswordStore::setServiceForTests(std::nullopt);
    ChannelSettingsTest::TearDown();
  }

  static std::shared_ptr<ShareVale> vale() { return ShareVale::sharedInstance(); }
  static std::shared_ptr<foundation::UserDefaults> defaults() { return foundation::UserDefaults::standard(); }

  // Stops the stand-in, so requests meet a closed port.
  void goOffline() { server.stop(); }

  // The fields of the only request the route received (settle first); null unless exactly one
  // came and decoded.
  Value sentFields(const std::string& route) const {
    // Returns null when the route received no request, more than one, or one whose body did not
    // decode.
    auto fields = server.receivedFields(route);
    if (fields.size() != 1 || !fields[0]) return Value();
    return *fields[0];
  }

  // Lets every exchange started so far end and deliver what it delivers (after the route,
  // when given, has been answered: some exchanges start only after a step of their own). It
  // asserts: call it through ASSERT_NO_FATAL_FAILURE.
  void settle(const std::optional<std::string>& receivedRoute) {
    // Some exchanges start only after an earlier answer, so settle waits for the route's answer
    // before checking for network idle.
    if (receivedRoute) {
      ASSERT_TRUE(testsupport::waitFor([&] { return server.answeredCount(*receivedRoute) > 0; }))
          << "waited for the stand-in's reply to " << *receivedRoute;
    }
    // Network idle means every exchange started so far has ended and delivered its callbacks.
    ASSERT_TRUE(testsupport::waitForNetworkIdle()) << "waited for every exchange started so far to end";
  }

  // Runs the main run loop until the request's callback has reported.
  static testing::AssertionResult reported(const std::optional<Report>& report) {
    // waitFor runs the main run loop, which is where the request callbacks arrive.
    if (testsupport::waitFor([&] { return report.has_value(); })) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "waited for the request's callback";
  }

  // Looks through the window's views for one showing the text; toasts stay because the clock is
  // manual.
  bool toastShows(const std::string& text) const { return testsupport::findViewByText(window_, text) != nullptr; }
  // Any subview of the window counts as a toast.
  bool noToast() const { return window_->subviews().empty(); }

  // The remembered accounts as stored in the standard defaults; null when there are none.
  Value accounts() const { return defaults()->objectForKey(QZSettingsKeys::Accounts); }

  // Declared first among the members, so it is destroyed last, after the window and the
  // environment override.
  ChannelApiServer server;
  foundation::LogCapture log_;

 private:
  std::optional<testsupport::ScopedEnv> host_;
  testsupport::ScopedUIReset reset_;
  // Toasts time out only when this clock is advanced, and no test advances it, so a shown toast
  // can still be found.
  foundation::ScopedManualClock clock_;  // toasts stay until the clock moves
  std::shared_ptr<ui::Window> window_;
};

// ---------------------------------------------------------------------------------------------
// What each request sends.

struct SentCase {
  const char* name;
  const char* route;
  std::function<void()> send;
  // The expected fields, given the device id and the system version.
  std::function<Value(const std::string& device, const std::string& version)> fields;
};
// Lets gtest print the case's name in failure messages instead of its raw bytes.
void PrintTo(const SentCase& c, std::ostream* os) { *os << c.name; }

class RequestFieldsTest : public AccountApiTest, public testing::WithParamInterface<SentCase> {};

TEST_P(RequestFieldsTest, SendsItsFieldsToItsEndpoint) {
  // The names and the stored role give the requests that read them something to send.
  vale()->setUserName("player01");
  vale()->setSubUserName("player01_1");
  defaults()->setObject(QZSettingsKeys::RoleInfo, Value{{"roleId", "r9"},
                                                        {"roleName", "英雄"},
                                                        {"roleLevel", "12"},
                                                        {"zoneId", "3"},
                                                        {"zoneName", "三区"},
                                                        {"ext", ""}});
  GetParam().send();
  // Built from the same device id and version the request reads, so only the field mapping is
  // tested.
  Value expected = GetParam().fields(net::DeviceInfo::advertisingIdentifier(), vale()->version());
  // The route must have been answered and the network idle before the received requests are
  // counted.
  ASSERT_NO_FATAL_FAILURE(settle(GetParam().route));
  const auto sent = server.requests(GetParam().route);
  // Exactly one request, so sentFields below is not null because of a repeated send.
  ASSERT_EQ(sent.size(), 1u) << "one request reached " << GetParam().route;
  EXPECT_EQ(sentFields(GetParam().route), expected);
  EXPECT_EQ(sent[0].method, "POST");
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RequestFieldsTest,
    testing::Values(
        SentCase{"login", "login/dologin", [] { QZLoginAPI::LonginWithUsername("player01", "pw", nullptr, nullptr); },
                 [](const std::string& device, const std::string&) {
                   // Login, account registration and phone registration send the text "3" under c.
                   // The registrations add h, the version.
                   return Value{{"z", "player01"}, {"b", "pw"},   {"c", "3"},   {"d", kGameId},
                                {"e", device},     {"f", kAgent}, {"x", kAppId}};
                 }},
        SentCase{"account_registration", "login/register",
                 [] { QZLoginAPI::registerNewWithUsername("newbie", "pw2", nullptr, nullptr); },
                 [](const std::string& device, const std::string& version) {
                   return Value{{"z", "newbie"}, {"b", "pw2"},   {"c", "3"},    {"d", kGameId},
                                {"e", device},   {"f", kAgent}, {"x", kAppId}, {"h", version}};
                 }},
        SentCase{"sms_code_kind_is_a_number", "login/yzm",
                 [] { QZLoginAPI::getAuthCodeWithPhoneNumber("13800000000", nullptr, nullptr); },
                 [](const std::string&, const std::string&) {
                   // The only numeric field in these cases: c is the JSON number 4, not the text
                   // "4".
                   return Value{{"z", kAppId}, {"b", "13800000000"}, {"c", 4}};
                 }},
        SentCase{"phone_registration", "login/phoneRegister",
                 [] { QZLoginAPI::registerNewWithPhoneNumber("13800000000", "5678", "pw3", nullptr, nullptr); },
                 [](const std::string& device, const std::string& version) {
                   return Value{{"z", "13800000000"}, {"i", "5678"},  {"b", "pw3"},  {"c", "3"},    {"d", kGameId},
                                {"e", device},        {"f", kAgent}, {"x", kAppId}, {"h", version}};
                 }},
        SentCase{"real_name", "login/idcheck",
                 [] { QZLoginAPI::postRealNameToServerWithRealName("张三", "110101199001011234", nullptr, nullptr); },
                 [](const std::string&, const std::string&) {
                   // i carries the signed-in user name set above, not the id number.
                   return Value{{"r", "张三"}, {"i", "player01"}, {"id", "110101199001011234"}};
                 }},
        SentCase{"notice_as_form_fields", "Sdkmsg/indexios", [] { QZLoginAPI::GetNoticeWithSuccess(nullptr, nullptr); },
                 [](const std::string&, const std::string&) {
                   // The notice sends the user name, the agent and the game id.
                   return Value{{"z", "player01"}, {"b", kAgent}, {"c", kGameId}};
                 }},
        SentCase{"logout", "login/logout", [] { QZLoginAPI::LonginOutSendToService(); },
                 [](const std::string& device, const std::string& version) {
                   // Logout sends the "3" under b, and sends the device under d.
                   return Value{{"z", "player01"}, {"b", "3"},       {"c", kGameId}, {"e", kAgent},
                                {"f", kAppId},     {"h", version}, {"d", device}};
                 }},
        SentCase{"role_from_the_stored_role", "User/setRole",
                 [] { QZLoginAPI::SetRoleInfoWithInfosuccess(nullptr, nullptr); },
                 [](const std::string&, const std::string&) {
                   // The role's fields come from the stored RoleInfo in the order roleId,
                   // roleName, roleLevel, zoneId, zoneName and ext. ext is the empty h. xh is the
                   // sub-account name.
                   return Value{{"z", "player01"}, {"b", kGameId}, {"c", "r9"},   {"d", "英雄"}, {"e", "12"},
                                {"f", "3"},        {"x", "三区"},  {"h", ""},     {"i", kAppId}, {"xh", "player01_1"}};
                 }},
        SentCase{"sub_account_list", "login/iosxiaohao",
                 [] { QZLoginAPI::getSubNameListWithUserName("player01", nullptr, nullptr); },
                 [](const std::string&, const std::string&) {
                   return Value{{"z", "player01"}, {"c", kGameId}, {"e", kAgent}, {"f", kAppId}};
                 }},
        SentCase{"online_time", "login/setTime", [] { QZLoginAPI::doUploadUserOlineTime(); },
                 [](const std::string&, const std::string&) { return Value{{"n", "player01"}, {"g", kGameId}}; }}), testsupport::CaseName());

// With nothing signed in, no stored role and no settings file, every request still carries its
// fields as empty texts, except the online-time upload, which leaves missing values out.
TEST_F(AccountApiTest, MissingValuesGoOutEmptyExceptInTheOnlineTimeUpload) {
  // With QZ.plist gone there is no game id, app id or agent. Destroying the shared ShareVale drops
  // the user name too.
  std::filesystem::remove(bundleDir() / "QZ.plist");
  ShareVale::distroyInstance();

  QZLoginAPI::SetRoleInfoWithInfosuccess(nullptr, nullptr);
  ASSERT_NO_FATAL_FAILURE(settle("User/setRole"));
  // Every one of the role upload's ten keys is still sent, each as an empty text.
  EXPECT_EQ(sentFields("User/setRole"), (Value{{"z", ""}, {"b", ""}, {"c", ""}, {"d", ""}, {"e", ""}, {"f", ""},
                                               {"x", ""}, {"h", ""}, {"i", ""}, {"xh", ""}}));
  QZLoginAPI::GetNoticeWithSuccess(nullptr, nullptr);
  ASSERT_NO_FATAL_FAILURE(settle("Sdkmsg/indexios"));
  EXPECT_EQ(sentFields("Sdkmsg/indexios"), (Value{{"z", ""}, {"b", ""}, {"c", ""}}));

  QZLoginAPI::doUploadUserOlineTime();
  ASSERT_NO_FATAL_FAILURE(settle("login/setTime"));
  // The online-time upload leaves out what it lacks, so its fields are an empty object.
  EXPECT_EQ(sentFields("login/setTime"), Value::object());

  // A logout stores an empty name: that one is there, and goes out as such.
  vale()->setUserName(std::string());
  // Forgetting the earlier request keeps sentFields at exactly one.
  server.clearRequests();
  QZLoginAPI::doUploadUserOlineTime();
  ASSERT_NO_FATAL_FAILURE(settle("login/setTime"));
  EXPECT_EQ(sentFields("login/setTime"), (Value{{"n", ""}}));
}

// ---------------------------------------------------------------------------------------------
// Login.

struct LoginCase {
  const char* name;
  // A case without a reply stops the server, so the request meets a closed port.
  std::optional<Reply> reply;  // nullopt: the stand-in is not there
  Report report;
  bool toast;
};
void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.name; }

class LoginReplyTest : public AccountApiTest, public testing::WithParamInterface<LoginCase> {};

TEST_P(LoginReplyTest, ReportsTheOutcome) {
  const LoginCase& c = GetParam();
  if (c.reply) server.script("login/dologin", *c.reply);
  else goOffline();
  std::optional<Report> report;
  std::shared_ptr<LoginResult> result;
  QZLoginAPI::LonginWithUsername(
      "player01", "pw",
      [&](const std::shared_ptr<LoginResult>& r) {
        result = r;
        // The success report uses the result's message and code; code is not packed here.
        report = Report{"success", r->mesage(), r->code()};
      },
      [&](const std::string& message, const std::string& code) { report = Report{"failed", message, code}; });
  ASSERT_TRUE(reported(report));
  expectReport(*report, c.report);
  // The no-connection toast shows only when the reply does not decode or no server answers; a
  // refusal shows none.
  EXPECT_EQ(toastShows(QZLoginAPI::kNoConnection), c.toast);
  if (c.report.callback == "failed") {
    // A failed login hands no result to the success callback and adds nothing to the accounts.
    EXPECT_FALSE(result);
    EXPECT_TRUE(accounts().is_null()) << "a failed login remembers nothing";
  }
}

// A reply that does not decode and no server at all are reported the same way, with code "501" and
// the toast. A reply without z is a refusal with an empty code.
INSTANTIATE_TEST_SUITE_P(
    Replies, LoginReplyTest,
    testing::Values(
        LoginCase{"success", ChannelApiServer::codedReply({{"z", "1"}, {"b", "player01"}, {"x", "欢迎"}}),
                  {"success", "欢迎", "1"}, false},
        LoginCase{"refused", ChannelApiServer::codedReply({{"z", "0"}, {"x", "密码错误"}}), {"failed", "密码错误", "0"},
                  false},
        LoginCase{"refused_without_status", ChannelApiServer::codedReply({{"x", "维护中"}}), {"failed", "维护中", ""},
                  false},
        LoginCase{"reply_does_not_decode", garbage(), {"failed", "无法连接服务器", "501"}, true},
        LoginCase{"no_server", std::nullopt, {"failed", "无法连接服务器", "501"}, true}), testsupport::CaseName());

TEST_F(AccountApiTest, LoginSuccessCarriesTheWholeReply) {
  // Plain JSON here, with frz given as a number.
  server.scriptJson("login/dologin", {{"z", "1"},
                                      {"b", "player01"},
                                      {"c", "pw"},
                                      {"d", "sig"},
                                      {"e", "1700000000"},
                                      {"sid", "s1"},
                                      {"rz", "1"},
                                      {"isck", "0"},
                                      {"frz", 1},
                                      {"nrz", "2"},
                                      {"lmit", "1700003600000"}});
  std::shared_ptr<LoginResult> result;
  QZLoginAPI::LonginWithUsername("player01", "pw", [&](const std::shared_ptr<LoginResult>& r) { result = r; },
                                 nullptr);
  ASSERT_TRUE(testsupport::waitFor([&] { return result != nullptr; })) << "waited for the login's success";
  EXPECT_EQ(result->userName(), "player01");
  EXPECT_EQ(result->urserPwd(), "pw");
  EXPECT_EQ(result->sign(), "sig");
  EXPECT_EQ(result->sinceTime(), "1700000000");
  EXPECT_EQ(result->sid(), "s1");
  EXPECT_EQ(result->rz(), "1");
  // frz as the number 1 still makes isMustRZ true.
  EXPECT_TRUE(result->isMustRZ());
  EXPECT_EQ(result->rzStatus(), "2");
  // The remaining fields are passed through as text from the matching reply keys.
  EXPECT_EQ(result->lmitTime(), "1700003600000");
  // The account is remembered before the caller hears of the success.
  EXPECT_EQ(accounts(), (Value::array({Value::array({"player01"})})));
}

// ---------------------------------------------------------------------------------------------
// Registrations and the SMS code.

enum class RegistrationKind { Account, Phone, SmsCode };

struct RegistrationCase {
  const char* name;
  RegistrationKind kind;
  std::optional<Reply> reply;
  Report report;
};
void PrintTo(const RegistrationCase& c, std::ostream* os) { *os << c.name; }

class RegistrationReplyTest : public AccountApiTest, public testing::WithParamInterface<RegistrationCase> {};

TEST_P(RegistrationReplyTest, ReportsTheOutcome) {
  const RegistrationCase& c = GetParam();
  // The route that the chosen kind's request goes to.
  const char* route = c.kind == RegistrationKind::Account ? "login/register"
                      : c.kind == RegistrationKind::Phone ? "login/phoneRegister"
                                                          : "login/yzm";
  if (c.reply) server.script(route, *c.reply);
  else goOffline();
  std::optional<Report> report;
  auto success = [&](const std::shared_ptr<RegisterResult>& r) {
    // Code, user name and password are packed into one text, so a single comparison checks all
    // three.
    report = Report{"success", r->mesage(), r->code() + "|" + r->userName() + "|" + r->userPwd()};
  };
  // Registration failures give only a message, so the code stays empty.
  auto failed = [&](const std::string& message) { report = Report{"failed", message, ""}; };
  switch (c.kind) {
    case RegistrationKind::Account: QZLoginAPI::registerNewWithUsername("newbie", "pw", success, failed); break;
    case RegistrationKind::Phone:
      QZLoginAPI::registerNewWithPhoneNumber("13800000000", "5678", "pw", success, failed);
      break;
    case RegistrationKind::SmsCode: QZLoginAPI::getAuthCodeWithPhoneNumber("13800000000", success, failed); break;
  }
  ASSERT_TRUE(reported(report));
  expectReport(*report, c.report);
  // No registration outcome shows a toast, not even a missing server.
  EXPECT_TRUE(noToast()) << "the registration screens show their own messages";
}

// A successful answer shared by both registrations and the SMS request.
Reply registered() { return ChannelApiServer::codedReply({{"z", "1"}, {"b", "newbie"}, {"c", "pw"}, {"d", "注册成功"}}); }
Reply refused() { return ChannelApiServer::codedReply({{"z", "0"}, {"d", "用户名已存在"}}); }

// A reply that does not decode fails with an empty message, while a missing server fails with a
// fixed message text. Any z other than "1", here "2", is a refusal.
INSTANTIATE_TEST_SUITE_P(
    Replies, RegistrationReplyTest,
    testing::Values(
        RegistrationCase{"account_success", RegistrationKind::Account, registered(),
                         {"success", "注册成功", "1|newbie|pw"}},
        RegistrationCase{"account_refused", RegistrationKind::Account, refused(), {"failed", "用户名已存在", ""}},
        RegistrationCase{"account_reply_does_not_decode", RegistrationKind::Account, garbage(), {"failed", "", ""}},
        RegistrationCase{"account_no_server", RegistrationKind::Account, std::nullopt,
                         {"failed", "无法链接服务器", ""}},
        RegistrationCase{"phone_success", RegistrationKind::Phone, registered(), {"success", "注册成功", "1|newbie|pw"}},
        RegistrationCase{"phone_refused_without_message", RegistrationKind::Phone,
                         ChannelApiServer::codedReply({{"z", "2"}}), {"failed", "", ""}},
        RegistrationCase{"phone_reply_does_not_decode", RegistrationKind::Phone, garbage(), {"failed", "", ""}},
        RegistrationCase{"phone_no_server", RegistrationKind::Phone, std::nullopt, {"failed", "无法链接服务器", ""}},
        // The SMS code's result carries the message alone.
        RegistrationCase{"sms_success", RegistrationKind::SmsCode, registered(), {"success", "注册成功", "||"}},
        RegistrationCase{"sms_refused", RegistrationKind::SmsCode, refused(), {"failed", "用户名已存在", ""}},
        RegistrationCase{"sms_reply_does_not_decode", RegistrationKind::SmsCode, garbage(), {"failed", "", ""}},
        RegistrationCase{"sms_no_server", RegistrationKind::SmsCode, std::nullopt, {"failed", "无法链接服务器", ""}}), testsupport::CaseName());

// ---------------------------------------------------------------------------------------------
// Real-name upload.

struct RealNameCase {
  const char* name;
  std::optional<Reply> reply;
  Report report;
  bool toast;
};
void PrintTo(const RealNameCase& c, std::ostream* os) { *os << c.name; }

class RealNameReplyTest : public AccountApiTest, public testing::WithParamInterface<RealNameCase> {};

TEST_P(RealNameReplyTest, ReportsTheOutcome) {
  const RealNameCase& c = GetParam();
  if (c.reply) server.script("login/idcheck", *c.reply);
  else goOffline();
  std::optional<Report> report;
  QZLoginAPI::postRealNameToServerWithRealName(
      "张三", "110101199001011234",
      [&](const std::shared_ptr<rzResult>& r) {
        // rzStatus comes from nrz. isMustRZ comes from frz, where "1" yields true.
        report = Report{"success", r->mesage(), r->rzStatus() + "|" + (r->isMustRZ() ? "minor" : "adult")};
      },
      [&](const std::string& message) { report = Report{"failed", message, ""}; });
  ASSERT_TRUE(reported(report));
  expectReport(*report, c.report);
  // As with login, the toast shows only when the reply does not decode or no server answers.
  EXPECT_EQ(toastShows(QZLoginAPI::kNoConnection), c.toast);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, RealNameReplyTest,
    testing::Values(
        RealNameCase{"success",
                     ChannelApiServer::codedReply({{"z", "1"}, {"b", "认证成功"}, {"frz", "1"}, {"nrz", "2"}}),
                     {"success", "认证成功", "2|minor"}, false},
        RealNameCase{"refused", ChannelApiServer::codedReply({{"z", "0"}, {"b", "身份证号有误"}}),
                     {"failed", "身份证号有误", ""}, false},
        RealNameCase{"reply_does_not_decode", garbage(), {"failed", "无法连接服务器", ""}, true},
        RealNameCase{"no_server", std::nullopt, {"failed", "无法连接服务器", ""}, true}), testsupport::CaseName());

// ---------------------------------------------------------------------------------------------
// Notice.

struct NoticeCase {
  const char* name;
  std::optional<Reply> reply;
  Report report;
};
void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class NoticeReplyTest : public AccountApiTest, public testing::WithParamInterface<NoticeCase> {};

TEST_P(NoticeReplyTest, ReportsTheOutcome) {
  const NoticeCase& c = GetParam();
  if (c.reply) server.script("Sdkmsg/indexios", *c.reply);
  else goOffline();
  std::optional<Report> report;
  QZLoginAPI::GetNoticeWithSuccess(
      [&](const std::shared_ptr<GetNotice>& n) { report = Report{"success", n->content(), n->noticeId()}; },
      [&](const std::string& message, const std::string& code) { report = Report{"failed", message, code}; });
  ASSERT_TRUE(reported(report));
  expectReport(*report, c.report);
  // The notice never shows a toast.
  EXPECT_TRUE(noToast());
}

// Only a code of the text "1" counts as success: the number 1 is refused, and its code is still
// reported as "1". Every refusal gets the same failure message. A reply that is not JSON and a
// missing server report "501".
INSTANTIATE_TEST_SUITE_P(
    Replies, NoticeReplyTest,
    testing::Values(
        NoticeCase{"success",
                   Reply::json({{"code", "1"}, {"data", {{"id", "9"}, {"content", "停服维护"}, {"status", 1}}}}),
                   {"success", "停服维护", "9"}},
        NoticeCase{"status_as_a_number_is_refused", Reply::json({{"code", 1}, {"data", {{"id", "9"}}}}),
                   {"failed", "获取失败", "1"}},
        NoticeCase{"refused", Reply::json({{"code", "0"}, {"msg", "无公告"}}), {"failed", "获取失败", "0"}},
        NoticeCase{"no_status", Reply::json(Value::object()), {"failed", "获取失败", ""}},
        NoticeCase{"reply_not_json", Reply::text("<html>", "text/html"), {"failed", "无法链接服务器", "501"}},
        NoticeCase{"no_server", std::nullopt, {"failed", "无法链接服务器", "501"}}), testsupport::CaseName());

// ---------------------------------------------------------------------------------------------
// Logout.

struct LogoutCase {
  const char* name;
  std::optional<Reply> reply;
  bool answered;
};
void PrintTo(const LogoutCase& c, std::ostream* os) { *os << c.name; }

class LogoutReplyTest : public AccountApiTest, public testing::WithParamInterface<LogoutCase> {};

TEST_P(LogoutReplyTest, AnyAnswerEndsTheStoredSignIn) {
  const LogoutCase& c = GetParam();
  vale()->setUserName("player01");
  vale()->setPassWord("pw");
  vale()->setSid("s1");
  // Only the offline case closes the port; every scripted reply counts as an answer below.
  if (c.reply) server.script("login/logout", *c.reply);
  else goOffline();
  QZLoginAPI::LonginOutSendToService();
  // Offline there is no route that gets answered, so only network idle is waited for.
  ASSERT_NO_FATAL_FAILURE(settle(c.reply ? std::optional<std::string>("login/logout") : std::nullopt));
  // Any answer clears the user name, even the 500 status or a body that does not decode. Without
  // an answer the user name stays.
  EXPECT_EQ(vale()->userName(), c.answered ? "" : "player01");
  // The name is cleared by storing an empty text, so the key remains in the defaults.
  EXPECT_TRUE(defaults()->hasKey(QZSettingsKeys::UserName));
  EXPECT_EQ(toastShows("退出成功"), c.answered);
  // The rest of the account stays.
  EXPECT_EQ(vale()->sid(), "s1");
  // The password is kept in the keychain, so it can only be read back where a keychain exists.
  if (foundation::Keychain::isAvailable()) {
    EXPECT_EQ(vale()->passWord(), "pw");
  }
}

INSTANTIATE_TEST_SUITE_P(Replies, LogoutReplyTest,
                         testing::Values(LogoutCase{"success", ChannelApiServer::codedReply({{"z", "1"}}), true},
                                         LogoutCase{"error_reply", ChannelApiServer::codedReply({{"z", "0"}}, 500),
                                                    true},
                                         LogoutCase{"reply_does_not_decode", garbage(), true},
                                         LogoutCase{"no_server", std::nullopt, false}), testsupport::CaseName());

// ---------------------------------------------------------------------------------------------
// Role upload.

struct RoleCase {
  const char* name;
  std::optional<Reply> reply;
  Report report;
};
void PrintTo(const RoleCase& c, std::ostream* os) { *os << c.name; }

class RoleReplyTest : public AccountApiTest, public testing::WithParamInterface<RoleCase> {};

TEST_P(RoleReplyTest, ReportsTheOutcome) {
  const RoleCase& c = GetParam();
  if (c.reply) server.script("User/setRole", *c.reply);
  else goOffline();
  std::optional<Report> report;
  // The success callback takes no result, so its report is empty.
  QZLoginAPI::SetRoleInfoWithInfosuccess([&] { report = Report{"success", "", ""}; },
                                         [&](const std::string& message) { report = Report{"failed", message, ""}; });
  ASSERT_TRUE(reported(report));
  expectReport(*report, c.report);
  EXPECT_TRUE(noToast());
}

// code may be the text "1" or the number 1. Without code, even with z "1", the upload fails with
// the same message as a refusal.
INSTANTIATE_TEST_SUITE_P(
    Replies, RoleReplyTest,
    testing::Values(RoleCase{"status_text", ChannelApiServer::codedReply({{"code", "1"}}), {"success", "", ""}},
                    RoleCase{"status_number", ChannelApiServer::codedReply({{"code", 1}}), {"success", "", ""}},
                    RoleCase{"refused", ChannelApiServer::codedReply({{"code", "0"}}), {"failed", "信息错误", ""}},
                    RoleCase{"no_status", ChannelApiServer::codedReply({{"z", "1"}}), {"failed", "信息错误", ""}},
                    RoleCase{"reply_does_not_decode", garbage(), {"failed", "无法链接服务器", ""}},
                    RoleCase{"no_server", std::nullopt, {"failed", "无法链接服务器", ""}}), testsupport::CaseName());

// The role upload starts on the page's script thread; its callback still comes on the main one.
TEST_F(AccountApiTest, RoleUploadStartedOffTheMainThreadAnswersOnIt) {
  server.scriptJson("User/setRole", {{"code", "1"}});
  std::optional<std::thread::id> answeredOn;
  // The thread only starts the upload and ends. The callback has to be delivered through the main
  // run loop.
  std::thread script([&] {
    QZLoginAPI::SetRoleInfoWithInfosuccess([&] { answeredOn = std::this_thread::get_id(); }, nullptr);
  });
  // Joined before waiting, so the starting thread is gone before any callback could run.
  script.join();
  ASSERT_TRUE(testsupport::waitFor([&] { return answeredOn.has_value(); })) << "waited for the role upload's callback";
  // The callback ran on the test's thread, the one whose run loop waitFor turned.
  EXPECT_EQ(*answeredOn, std::this_thread::get_id());
}

// ---------------------------------------------------------------------------------------------
// Sub-account list.

TEST_F(AccountApiTest, SubAccountListReadsEveryElementInOrder) {
  // The second element's members have the wrong types, which checks how each field converts.
  // Unknown keys such as extra are ignored.
  server.scriptJson("login/iosxiaohao",
                    {{"code", "1"},
                     {"data", Value::array({Value{{"nickname", "大号"}, {"username", "player01_1"}, {"sign", "xabc"},
                                                  {"login_time", "1700000000"}, {"extra", true}},
                                            Value{{"nickname", 7}, {"username", nullptr}, {"sign", 1234},
                                                  {"login_time", 1700000001}}})}});
  std::optional<std::vector<std::shared_ptr<BVOSubNameModel>>> list;
  QZLoginAPI::getSubNameListWithUserName("player01", [&](const auto& l) { list = l; }, nullptr);
  ASSERT_TRUE(testsupport::waitFor([&] { return list.has_value(); })) << "waited for the sub-account list";
  ASSERT_EQ(list->size(), 2u);
  const auto& first = *(*list)[0];
  EXPECT_EQ(first.nickname(), "大号");
  EXPECT_EQ(first.username(), "player01_1");
  // The signature loses its first character: "xabc" becomes "abc".
  EXPECT_EQ(first.sign(), "abc");
  EXPECT_EQ(first.login_time(), "1700000000");
  const auto& second = *(*list)[1];
  // A numeric nickname or login time becomes text, while a null user name and a numeric signature
  // become none.
  EXPECT_EQ(second.nickname(), "7");
  EXPECT_EQ(second.username(), std::nullopt) << "null is no user name";
  EXPECT_EQ(second.sign(), std::nullopt) << "a signature that is no text is none";
  EXPECT_EQ(second.login_time(), "1700000001");
}

struct SubListCase {
  const char* name;
  std::optional<Reply> reply;
  bool reported;
};
void PrintTo(const SubListCase& c, std::ostream* os) { *os << c.name; }

class SubListReplyTest : public AccountApiTest, public testing::WithParamInterface<SubListCase> {};

TEST_P(SubListReplyTest, OnlyASuccessIsReported) {
  const SubListCase& c = GetParam();
  if (c.reply) server.script("login/iosxiaohao", *c.reply);
  else goOffline();
  int successes = 0;
  int failures = 0;
  // Starts away from 0, so a success that reports an empty list is told apart from no success at
  // all.
  std::size_t count = 99;
  QZLoginAPI::getSubNameListWithUserName(
      "player01",
      [&](const auto& l) {
        ++successes;
        count = l.size();
      },
      [&](const std::string&) { ++failures; });
  if (c.reply) {
    ASSERT_NO_FATAL_FAILURE(settle("login/iosxiaohao"));
  } else {
    // Offline no route is answered and no callback comes, so the failure's log line is the only
    // sign to wait for.
    ASSERT_TRUE(testsupport::waitFor([&] { return log_.contains("请求失败"); })) << "waited for the failure's log line";
  }
  // Network idle ensures no late callback arrives after the counts below are read.
  ASSERT_NO_FATAL_FAILURE(settle(std::nullopt));
  EXPECT_EQ(successes, c.reported ? 1 : 0);
  // The failure callback is never called, whatever the outcome.
  EXPECT_EQ(failures, 0);
  if (c.reported) {
    EXPECT_EQ(count, 0u);
  }
}

// data given as an object gives success with an empty list. A numeric code counts as no success,
// as does a refusal.
INSTANTIATE_TEST_SUITE_P(
    Replies, SubListReplyTest,
    testing::Values(
        SubListCase{"data_not_a_list_is_an_empty_list",
                    ChannelApiServer::gzipReply({{"code", "1"}, {"data", {{"username", "a"}}}}), true},
        SubListCase{"refused", ChannelApiServer::gzipReply({{"code", "0"}, {"data", Value::array()}}), false},
        SubListCase{"status_as_a_number", ChannelApiServer::gzipReply({{"code", 1}, {"data", Value::array()}}), false},
        SubListCase{"reply_does_not_decode", garbage(), false},
        SubListCase{"no_server", std::nullopt, false}), testsupport::CaseName());

TEST(SubNameModelTest, SignatureDropsItsFirstCharacter) {
  // An empty signature (also one of a single character) is a signature; no text is none.
  struct Case {
    Value sign;
    std::optional<std::string> expected;
  };
  // Characters, not bytes, are dropped: a multi-byte first character goes whole. A single
  // character leaves an empty signature, and an empty signature stays empty. Null, an array and a
  // number give none.
  for (const Case& c : {Case{"abcd", "bcd"}, Case{"a", ""}, Case{"", ""}, Case{"签名ab", "名ab"},
                        Case{nullptr, std::nullopt}, Case{Value::array({"ab"}), std::nullopt}, Case{12, std::nullopt}}) {
    auto model = BVOSubNameModel::initWithDictionary({{"sign", c.sign}});
    EXPECT_EQ(model->sign(), c.expected) << c.sign.dump();
  }
  // A dictionary without the key gives no signature either.
  EXPECT_EQ(BVOSubNameModel::initWithDictionary(Value::object())->sign(), std::nullopt) << "no signature at all";
  // Input that is not a dictionary still gives a model, one with no user name.
  EXPECT_EQ(BVOSubNameModel::initWithDictionary(Value("not a dictionary"))->username(), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Online time.

TEST_F(AccountApiTest, OnlineTimeUploadIgnoresEveryOutcome) {
  vale()->setUserName("player01");
  // A 500 answer and a body that does not decode are both met without a callback to report to.
  for (const Reply& reply : {ChannelApiServer::codedReply({{"z", "0"}}, 500), garbage()}) {
    // Each pass starts with no received requests before it sends its own upload.
    server.clearRequests();
    server.script("login/setTime", reply);
    QZLoginAPI::doUploadUserOlineTime();
    ASSERT_NO_FATAL_FAILURE(settle("login/setTime"));
  }
  goOffline();
  QZLoginAPI::doUploadUserOlineTime();
  ASSERT_NO_FATAL_FAILURE(settle(std::nullopt));
  // None of the outcomes, offline included, shows a toast or touches the stored user name.
  EXPECT_TRUE(noToast());
  EXPECT_EQ(vale()->userName(), "player01");
}

// ---------------------------------------------------------------------------------------------
// Remembered accounts. These need the keychain; ./test provides one.

class RememberedAccountsTest : public AccountApiTest {
 protected:
  void SetUp() override {
    // Skips the test when there is no keychain, before the base SetUp runs.
    ORVANTA_REQUIRE_KEYCHAIN();
    AccountApiTest::SetUp();
  }

  void logIn(const std::string& name, const std::string& password) {
    // The scripted success names the account being logged in, so the list entry is that name.
    server.scriptJson("login/dologin", {{"z", "1"}, {"b", name}, {"c", password}});
    bool done = false;
    QZLoginAPI::LonginWithUsername(
        name, password, [&](const auto&) { done = true; }, [&](const auto&, const auto&) { done = true; });
    ASSERT_TRUE(testsupport::waitFor([&] { return done; })) << "waited for " << name << "'s login to report";
  }

  static std::optional<std::string> rememberedPassword(const std::string& name) {
    // Remembered passwords live in the keychain under a key built from the account name.
    return QZPasswordStore::passwordForKey(QZPasswordStore::rememberedAccountKey(name));
  }
};

TEST_F(RememberedAccountsTest, LoginKeepsTheNameInTheListAndThePasswordInTheKeychain) {
  ASSERT_NO_FATAL_FAILURE(logIn("player01", "秘密pw"));
  EXPECT_EQ(accounts(), (Value::array({Value::array({"player01"})})));
  EXPECT_EQ(rememberedPassword("player01"), "秘密pw");
  // The password must appear nowhere in the defaults file on disk.
  EXPECT_EQ(defaultsFileText().find("秘密pw"), std::string::npos);
  // What was written to disk matches the list in memory.
  EXPECT_EQ(defaultsOnDisk().objectForKey(QZSettingsKeys::Accounts), accounts());
}

TEST_F(RememberedAccountsTest, LoggingInAgainMovesTheEntryToTheEnd) {
  ASSERT_NO_FATAL_FAILURE(logIn("oldest", "p1"));
  ASSERT_NO_FATAL_FAILURE(logIn("player01", "p2"));
  ASSERT_NO_FATAL_FAILURE(logIn("older", "p3"));
  ASSERT_NO_FATAL_FAILURE(logIn("player01", "p4"));
  // A second login with the same name removes the earlier entry and appends one at the end, so the
  // list has no duplicates.
  EXPECT_EQ(accounts(), (Value::array({Value::array({"oldest"}), Value::array({"older"}), Value::array({"player01"})})));
  // The keychain holds the password of the latest login for that name.
  EXPECT_EQ(rememberedPassword("player01"), "p4");
}

TEST_F(RememberedAccountsTest, EntriesOfEarlierVersionsMoveTheirPasswordsToTheKeychain) {
  QZPasswordStore::setPassword("newer", QZPasswordStore::rememberedAccountKey("kept"));
  // Entries may carry their password as a second element. An entry without one has nothing to
  // move.
  defaults()->setObject(QZSettingsKeys::Accounts, Value::array({Value::array({"oldest", "op"}), Value::array({"kept", "stale"}),
                                                                Value::array({"older"})}));
  ASSERT_NO_FATAL_FAILURE(logIn("player01", "pp"));
  // After the login, each entry holds only its name, in the old order, with the new account at the
  // end.
  EXPECT_EQ(accounts(), (Value::array({Value::array({"oldest"}), Value::array({"kept"}), Value::array({"older"}),
                                       Value::array({"player01"})})));
  EXPECT_EQ(rememberedPassword("oldest"), "op");
  // kept's entry password is discarded because the keychain already has an item for that name.
  EXPECT_EQ(rememberedPassword("kept"), "newer") << "the keychain's own item wins";
  EXPECT_EQ(rememberedPassword("older"), std::nullopt);
  // No password from the old entries or from the new login is left in the defaults file.
  for (const char* password : {"op", "stale", "pp"}) EXPECT_EQ(defaultsFileText().find(password), std::string::npos);
}

TEST_F(RememberedAccountsTest, RefusedLoginLeavesTheListAlone) {
  Value before = Value::array({Value::array({"oldest"})});
  defaults()->setObject(QZSettingsKeys::Accounts, before);
  // A refusal that still names a user and a password must not be remembered.
  server.scriptJson("login/dologin", {{"z", "0"}, {"b", "player01"}, {"c", "pw"}, {"x", "密码错误"}});
  std::optional<Report> report;
  QZLoginAPI::LonginWithUsername("player01", "pw", nullptr,
                                 [&](const std::string& m, const std::string& c) { report = Report{"failed", m, c}; });
  ASSERT_TRUE(reported(report));
  EXPECT_EQ(report->code, "0");
  // The stored list is left exactly as it was, and no keychain item is written.
  EXPECT_EQ(accounts(), before);
  EXPECT_EQ(rememberedPassword("player01"), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// The stand-in's own answers let a whole sign-in run without scripting.

TEST_F(AccountApiTest, StandInAnswersTheAccountFlowOnItsOwn) {
  std::shared_ptr<LoginResult> login;
  // With nothing scripted, the server's canned answers drive every step of this test.
  QZLoginAPI::LonginWithUsername("player01", "pw", [&](const auto& r) { login = r; }, nullptr);
  ASSERT_TRUE(testsupport::waitFor([&] { return login != nullptr; })) << "waited for the login";
  EXPECT_EQ(login->userName(), "player01");
  EXPECT_FALSE(login->sign().empty());
  EXPECT_FALSE(login->sid().empty());
  // Later requests, the sub-account list and the logout among them, read this name.
  vale()->setUserName(login->userName());

  std::optional<Report> failedLogin;
  // An empty password is refused by the canned answer with code "0".
  QZLoginAPI::LonginWithUsername("player01", "", nullptr,
                                 [&](const auto& m, const auto& c) { failedLogin = Report{"failed", m, c}; });
  ASSERT_TRUE(reported(failedLogin)) << "the login without a password";
  EXPECT_EQ(failedLogin->code, "0");

  std::optional<std::string> registered;
  QZLoginAPI::registerNewWithUsername("newbie", "pw", [&](const auto& r) { registered = r->userName(); }, nullptr);
  ASSERT_TRUE(testsupport::waitFor([&] { return registered.has_value(); })) << "waited for the registration";
  EXPECT_EQ(*registered, "newbie");

  std::optional<std::string> sms;
  QZLoginAPI::getAuthCodeWithPhoneNumber("13800000000", [&](const auto& r) { sms = r->mesage(); }, nullptr);
  ASSERT_TRUE(testsupport::waitFor([&] { return sms.has_value(); })) << "waited for the SMS code";

  std::optional<std::string> phone;
  QZLoginAPI::registerNewWithPhoneNumber("13800000000", "1234", "pw", [&](const auto& r) { phone = r->userName(); },
                                         nullptr);
  ASSERT_TRUE(testsupport::waitFor([&] { return phone.has_value(); })) << "waited for the phone registration";

  bool realName = false;
  QZLoginAPI::postRealNameToServerWithRealName("张三", "110101199001011234", [&](const auto&) { realName = true; },
                                               nullptr);
  ASSERT_TRUE(testsupport::waitFor([&] { return realName; })) << "waited for the real-name upload";

  std::shared_ptr<GetNotice> notice;
  QZLoginAPI::GetNoticeWithSuccess([&](const auto& n) { notice = n; }, nullptr);
  ASSERT_TRUE(testsupport::waitFor([&] { return notice != nullptr; })) << "waited for the notice";
  EXPECT_FALSE(notice->noticeId().empty());

  bool role = false;
  QZLoginAPI::SetRoleInfoWithInfosuccess([&] { role = true; }, nullptr);
  ASSERT_TRUE(testsupport::waitFor([&] { return role; })) << "waited for the role upload";

  std::optional<std::vector<std::shared_ptr<BVOSubNameModel>>> subs;
  QZLoginAPI::getSubNameListWithUserName("player01", [&](const auto& l) { subs = l; }, nullptr);
  ASSERT_TRUE(testsupport::waitFor([&] { return subs.has_value(); })) << "waited for the sub-account list";
  ASSERT_EQ(subs->size(), 1u);
  EXPECT_FALSE((*subs)[0]->username().value_or("").empty());
  // The canned signature is 33 characters, so 32 remain after the first is dropped.
  EXPECT_EQ((*subs)[0]->sign().value_or("").size(), 32u) << "the leading character is dropped";

  // The canned answer for adding a sub-account is called directly, with no HTTP request and no
  // client call.
  auto added = ChannelApiServer::cannedReplies().at("login/iosaddxiaohao")({{"z", "player01"}, {"x", "二号"}});
  EXPECT_EQ(added["code"], "1");
  EXPECT_EQ(added["data"].size(), 2u);

  QZLoginAPI::doUploadUserOlineTime();
  QZLoginAPI::LonginOutSendToService();
  // The logout's answer clears the stored user name and shows its toast.
  ASSERT_TRUE(testsupport::waitFor([&] { return vale()->userName().empty(); })) << "waited for the logout's reply";
  EXPECT_TRUE(toastShows("退出成功"));
  // The online-time upload started above must also be answered and done before the test ends.
  ASSERT_NO_FATAL_FAILURE(settle("login/setTime"));
}

}  // namespace
