// Verifying a channel login against the publisher API: the replies, their alerts and what the
// page is told.
#include <gtest/gtest.h>

#include <latch>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "PlatformTestSupport.h"
#include "foundation/ValueText.h"
#include "publisher-sdk/SError.h"
#include "publisher-sdk/SLoginVerify.h"
#include "support/TestSupport.h"
#include "ui/HUD.h"

namespace platformtest {
namespace {

using foundation::Value;
using sandbox::PublisherApiServer;
using sandbox::Reply;
using sdktest::CallLog;

// Sent by every verify(). The success test checks that each entry reaches the login request as a
// form field.
const Value kLoginParams{{"username", "player"}, {"sign", "s1"}, {"logintime", "1700000000"}};

class LoginVerificationTest : public PlatformTest {
 protected:
  // Only starts verification. The reply is handled asynchronously, so tests must then wait for a
  // report or an alert.
  void verify() { plugin()->doLoginVerify(kLoginParams); }
  // Collects the button titles in index order, so they can be compared with the expected list.
  static std::vector<std::string> buttonTitles(const ui::AlertView& alert) {
    std::vector<std::string> titles;
    for (int i = 0; i < alert.numberOfButtons(); ++i) titles.push_back(alert.buttonTitleAtIndex(i));
    return titles;
  }
};

TEST_F(LoginVerificationTest, ASuccessReportsTheUserAndKeepsTheLogin) {
  Value data = userData();
  // The flag in the login data must end up as the verify object's anti-addiction status, checked
  // below.
  data["anti_addiction"] = 1;
  server_.script("login", Reply::json(PublisherApiServer::envelope(0, "ok", data)));
  verify();
  // While the request is pending, a spinner HUD shows a fixed loading text. It is gone by the time
  // the report arrives.
  EXPECT_EQ(ui::HUD::kind(), ui::HUDKind::Spinner);
  EXPECT_EQ(ui::HUD::status(), "加载中···");
  ASSERT_TRUE(waitForReports(1));

  auto report = reports().front();
  // A zero errno reports code 2 with a user dictionary built from userData. getUser then returns
  // that same dictionary.
  EXPECT_EQ(report.code, 2);
  EXPECT_EQ(report.result, (Value{{"userId", "u1"},
                                  {"platformUserId", "p1"},
                                  {"token", "t-123"},
                                  {"platformId", "3"},
                                  {"appId", "7"},
                                  {"extend", {{"a", 1}}}}));
  EXPECT_FALSE(ui::HUD::isVisible());
  EXPECT_EQ(plugin()->getUser(), report.result);
  ASSERT_NE(plugin()->loginVerify(), nullptr);
  EXPECT_EQ(plugin()->loginVerify()->antiAddictionStatus(), 1u);

  auto requests = server_.requests("login");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  // The request path is the app short name, then the endpoint, then the key. The login parameters
  // and vcc go in as form fields.
  EXPECT_EQ(requests[0].path, "/orvantakpw/login/testkey");
  EXPECT_EQ(requests[0].field("username"), "player");
  EXPECT_EQ(requests[0].field("sign"), "s1");
  EXPECT_EQ(requests[0].field("logintime"), "1700000000");
  EXPECT_EQ(requests[0].field("vcc"), "9.9");
}

// Replies answered by an alert, the button the player taps and what the page then hears.
struct AlertCase {
  std::string name;
  Value reply;
  std::string title;
  std::vector<std::string> buttons;
  int tapped;
  // When absent, the test expects no report at all after the tap.
  std::optional<Report> report;  // nothing reported when absent
  std::optional<std::string> openedURL;
};

// Makes gtest print only the case name for a parameter, instead of dumping the whole struct.
void PrintTo(const AlertCase& c, std::ostream* os) { *os << c.name; }

class LoginAlertTest : public LoginVerificationTest, public testing::WithParamInterface<AlertCase> {};

TEST_P(LoginAlertTest, ShowsTheAlertAndReportsWhatItsButtonMeans) {
  const AlertCase& c = GetParam();
  server_.script("login", Reply::json(c.reply));
  verify();
  ASSERT_TRUE(waitForAlert());
  auto alert = testsupport::topAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), c.title);
  // The alert's message is the reply's errmsg. Nothing is reported, and the HUD is hidden, until a
  // button is tapped.
  EXPECT_EQ(alert->message(), foundation::memberText(c.reply, "errmsg"));
  EXPECT_EQ(buttonTitles(*alert), c.buttons);
  EXPECT_FALSE(ui::HUD::isVisible());
  EXPECT_TRUE(reports().empty()) << "nothing is reported before the button";

  ASSERT_TRUE(testsupport::tapAlertButton(c.tapped));
  if (c.report) {
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(reports().front().code, c.report->code);
    EXPECT_EQ(reports().front().result, c.report->result);
  } else {
    EXPECT_TRUE(reports().empty());
  }
  // Stays empty when the case opens nothing, so any unexpected URL open fails the comparison.
  std::vector<std::string> opened;
  if (c.openedURL) opened.push_back(*c.openedURL);
  EXPECT_EQ(ui_->openedURLs(), opened);
}

// Builds an errno 30002 reply that carries user data. isforce decides between a single update
// button and a cancel-plus-update pair, and updateurl is what the update button opens.
Value updateReply(int isforce) {
  Value reply = PublisherApiServer::envelope(30002, "新版本|请更新", PlatformTest::userData());
  reply["isforce"] = isforce;
  reply["updateurl"] = "https://download.test/orvanta";
  return reply;
}

// The user dictionary expected when an optional update is cancelled and the login goes on as a
// success.
const Value kUserResult{{"userId", "u1"},    {"platformUserId", "p1"}, {"token", "t-123"},
                        {"platformId", "3"}, {"appId", "7"},           {"extend", {{"a", 1}}}};

// A forced update opens the page and reports nothing. An optional update opens the page from
// button 1 and succeeds from button 0. Errno 30001 reports code 3 with code "-1". Any other errno
// reports its own number as a string, and the reply's title becomes the alert title.
INSTANTIATE_TEST_SUITE_P(Replies, LoginAlertTest,
                         testing::Values(AlertCase{"ForcedUpdateOpensTheDownloadPageAndReportsNothing",
                                                   updateReply(1),
                                                   "提示",
                                                   {"立即更新"},
                                                   0,
                                                   std::nullopt,
                                                   "https://download.test/orvanta"},
                                         AlertCase{"OptionalUpdateOpensTheDownloadPageOnUpdate",
                                                   updateReply(0),
                                                   "提示",
                                                   {"取消", "立即更新"},
                                                   1,
                                                   std::nullopt,
                                                   "https://download.test/orvanta"},
                                         AlertCase{"OptionalUpdateCancelledGoesOnAsASuccess",
                                                   updateReply(0),
                                                   "提示",
                                                   {"取消", "立即更新"},
                                                   0,
                                                   Report{2, kUserResult},
                                                   std::nullopt},
                                         AlertCase{"RefusalReportsACustomError",
                                                   PublisherApiServer::envelope(30001, "签名错误"),
                                                   "提示",
                                                   {"确定"},
                                                   0,
                                                   Report{3, {{"code", "-1"}, {"message", "签名错误"}}},
                                                   std::nullopt},
                                         AlertCase{"OtherErrnoReportsItsCodeAndMessage",
                                                   Value{{"errno", 40004}, {"errmsg", "账号已封禁"}, {"title", "封号"}},
                                                   "封号",
                                                   {"确定"},
                                                   0,
                                                   Report{3, {{"code", "40004"}, {"message", "账号已封禁"}}},
                                                   std::nullopt}),
                         testsupport::CaseName());

// Two scripted closed connections. The first failure offers a single retry button. The retry fails
// too and is reported as code 3, with the alert's message and no second alert. No user is stored.
TEST_F(LoginVerificationTest, TwoTransportFailuresOfferOneRetryThenReportTheError) {
  server_.script("login", Reply::closed());
  server_.script("login", Reply::closed());
  verify();
  ASSERT_TRUE(waitForAlert());
  auto alert = testsupport::topAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "提示");
  EXPECT_EQ(buttonTitles(*alert), std::vector<std::string>{"重试"});
  EXPECT_FALSE(alert->message().empty());
  EXPECT_TRUE(reports().empty());

  ASSERT_TRUE(testsupport::tapAlertButton(0));
  ASSERT_TRUE(waitForReports(1));
  EXPECT_EQ(testsupport::topAlert(), nullptr) << "a second failure is not offered again";
  auto report = reports().front();
  EXPECT_EQ(report.code, 3);
  EXPECT_NE(report.result.value("code", "0"), "0");
  // The report repeats the text the player already saw in the first alert.
  EXPECT_EQ(report.result.value("message", ""), alert->message());
  EXPECT_EQ(server_.requestCount("login"), 2u);
  EXPECT_EQ(plugin()->user(), nullptr);
}

// Only one closed reply is scripted, so the retried request gets the server's normal login reply
// and reports success.
TEST_F(LoginVerificationTest, ARetryThatSucceedsReportsTheUser) {
  server_.script("login", Reply::closed());
  verify();
  ASSERT_TRUE(waitForAlert());
  ASSERT_TRUE(testsupport::tapAlertButton(0));
  ASSERT_TRUE(waitForReports(1));
  EXPECT_EQ(reports().front().code, 2);
}

TEST_F(LoginVerificationTest, ATimedOutTokenLogsInOnceMoreThenShowsTheFailure) {
  // The default reply makes every login request answer errno 30000, not just the first.
  server_.setDefaultReply("login", Reply::json(PublisherApiServer::envelope(30000, "token timeout")));
  verify();
  // The first timeout asks the plug-in to log in again through doLogin, sets the timeout flag and
  // shows no alert.
  ASSERT_TRUE(testsupport::waitFor([] { return CallLog::shared().calls().size() == 1; })) << "the plug-in was asked to log in again";
  EXPECT_EQ(CallLog::shared().calls(), std::vector<std::string>{"doLogin"});
  EXPECT_TRUE(plugin()->loginVerifyTokenTimeout());
  EXPECT_EQ(testsupport::topAlert(), nullptr);

  // With the flag already set, a second timeout shows an error HUD instead. It neither logs in
  // again nor reports anything.
  verify();
  ASSERT_TRUE(testsupport::waitFor([] { return ui::HUD::kind() == ui::HUDKind::Error; })) << "the failure showed";
  EXPECT_EQ(ui::HUD::status(), "登录验证失败，请检查网络连接或稍后重试(Token timeout)");
  EXPECT_EQ(CallLog::shared().calls().size(), 1u) << "no further login";
  EXPECT_TRUE(reports().empty());
  EXPECT_EQ(testsupport::topAlert(), nullptr);
}

// The latch releases all eight threads together. Exactly one doLogin results, so only one of the
// concurrent timeouts starts the new login.
TEST_F(LoginVerificationTest, TimedOutTokensArrivingTogetherStillLogInOnlyOnceMore) {
  constexpr int kThreads = 8;
  const auto timeout = SError::errorWithCode(30000, "token timeout");
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      start.arrive_and_wait();
      plugin()->onLoginVerifyFailure(timeout);
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(CallLog::shared().calls(), std::vector<std::string>{"doLogin"});
  EXPECT_TRUE(plugin()->loginVerifyTokenTimeout());
  EXPECT_TRUE(reports().empty());
}

// Fills in the login, role, payment and timeout flag first. The account-switch logout must then
// report code 4 with a null result and clear every one of them.
TEST_F(LoginVerificationTest, AnAccountSwitchForgetsTheLoginTheRoleAndThePayment) {
  ASSERT_NO_FATAL_FAILURE(logIn());
  plugin()->setRoleInfo(validRole());
  ASSERT_TRUE(waitForStatistics("role"));
  plugin()->doPay(Value{{"productPrice", "0"}});
  plugin()->setLoginVerifyTokenTimeout(true);
  ASSERT_NE(plugin()->payInfo(), nullptr);

  plugin()->doAccountSwitchLogoutSuccess();
  ASSERT_FALSE(reports().empty());
  EXPECT_EQ(reports().back().code, 4);
  EXPECT_TRUE(reports().back().result.is_null());
  EXPECT_EQ(plugin()->user(), nullptr);
  EXPECT_EQ(plugin()->loginVerify(), nullptr);
  EXPECT_EQ(plugin()->roleInfo(), nullptr);
  EXPECT_EQ(plugin()->payInfo(), nullptr);
  EXPECT_FALSE(plugin()->loginVerifyTokenTimeout());
  EXPECT_TRUE(plugin()->getUser().is_null());
}

}  // namespace
}  // namespace platformtest
