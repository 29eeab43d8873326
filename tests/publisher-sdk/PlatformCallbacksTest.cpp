// The plug-in base's own answers: init, the concrete plug-in's callback operations, statistics
// and the anti-addiction query.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "foundation/RunLoop.h"
#include "publisher-sdk/KDSDK.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SErrorPlatform.h"
#include "publisher-sdk/SRequestCacheManager.h"
#include "support/TestSupport.h"

namespace platformtest {
namespace {

using foundation::Value;
using sandbox::Reply;
using sdktest::CallLog;

using PlatformCallbacksTest = PlatformTest;

// The fixture has already initialised the plug-in. That sent one init request without a uid, since
// nobody was logged in, and built the pay callback URL from the base URL, short name, "pay" and
// the key.
TEST_F(PlatformCallbacksTest, InitialisationSendsInitStatisticsAndReportsInitSuccessOnce) {
  auto init = server_.requests("init");
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(init[0].path, "/orvantakpw/init/testkey");
  EXPECT_FALSE(init[0].fields.contains("uid"));
  EXPECT_TRUE(plugin()->initSucceed());
  EXPECT_EQ(plugin()->payCallbackURL(), server_.baseURL() + "orvantakpw/pay/testkey");
  EXPECT_EQ(plugin()->hoverButtonLocation(), 0u);

  // A second init success is ignored: it reports nothing and starts no login.
  plugin()->doInitSDKSuccess();
  EXPECT_TRUE(reports().empty()) << "a second init success is not reported";
  EXPECT_TRUE(CallLog::shared().calls().empty());
}

// With init marked as not done and a login already requested, doInitSDKSuccess first reports code
// 0 with null and then calls doLogin.
TEST_F(PlatformCallbacksTest, ALoginAskedForBeforeInitRunsRightAfterTheInitReport) {
  plugin()->setInitSucceed(false);
  plugin()->setDidCallLoginMethod(true);
  plugin()->doInitSDKSuccess();
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0].code, 0);
  EXPECT_TRUE(reports()[0].result.is_null());
  EXPECT_EQ(CallLog::shared().calls(), std::vector<std::string>{"doLogin"});
}

// All cases run on one plug-in in order. The report list grows by one per case, so report i must
// match case i. Errors are reported with their code as a string.
TEST_F(PlatformCallbacksTest, EachAnswerOfTheConcretePlugInReportsItsCode) {
  struct Case {
    std::function<void(SBasePluginPlatform&)> answer;
    Report report;
  };
  const std::vector<Case> cases = {
      {[](auto& p) { p.doInitSDKFailure(nullptr); }, {1, nullptr}},
      {[](auto& p) { p.doInitSDKFailure(SErrorPlatform::getInitFailure()); },
       {1, {{"code", "30"}, {"message", "初始化失败"}}}},
      {[](auto& p) { p.doLoginFailure(SErrorPlatform::getLoginFailure()); },
       {3, {{"code", "11"}, {"message", "登录失败"}}}},
      {[](auto& p) { p.onActivateCanceled(); }, {3, {{"code", "-1"}, {"message", "取消激活"}}}},
      {[](auto& p) { p.doAccountSwitchFailure(SErrorPlatform::getAccountSwitchCancel()); },
       {5, {{"code", "14"}, {"message", "账号切换取消"}}}},
      {[](auto& p) { p.doPaySuccess(); }, {6, nullptr}},
      {[](auto& p) { p.doPayFailure(SErrorPlatform::getPayFailure()); },
       {7, {{"code", "21"}, {"message", "支付失败"}}}},
      {[](auto& p) { p.doAntiAddictionQueryFailure(SErrorPlatform::getCustomError()); },
       {9, {{"code", "-1"}, {"message", "其他错误"}}}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    cases[i].answer(*plugin());
    ASSERT_EQ(reports().size(), i + 1);
    EXPECT_EQ(reports()[i].code, cases[i].report.code) << i;
    EXPECT_EQ(reports()[i].result, cases[i].report.result) << i;
  }
  // The init-failure cases at the top of the list leave initSucceed false.
  EXPECT_FALSE(plugin()->initSucceed()) << "an init failure clears the init state";
}

TEST_F(PlatformCallbacksTest, HoverButtonSettingsAreKept) {
  plugin()->setHoverButtonLocation(3);
  plugin()->setHoverButtonHidden(true);
  EXPECT_EQ(plugin()->hoverButtonLocation(), 3u);
  EXPECT_TRUE(plugin()->hoverButtonHidden());
}

// Before login, the caller's uid and roleid are sent as given. After login and a role are set, the
// plug-in's user and role values replace those keys, while the caller's other keys such as extra
// stay.
TEST_F(PlatformCallbacksTest, StatisticsAddTheRoleAndUserKeysOverTheCallersOwn) {
  plugin()->sendStatisticsDataWithLabel("rolenamechange", Value{{"uid", "x"}, {"roleid", "mine"}, {"extra", "1"}});
  ASSERT_TRUE(waitForStatistics("rolenamechange"));
  auto before = server_.requests("rolenamechange");
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0].field("uid"), "x") << "nobody logged in: the caller's keys stay";
  EXPECT_EQ(before[0].field("roleid"), "mine");

  ASSERT_NO_FATAL_FAILURE(logIn());
  plugin()->setRoleInfo(validRole());
  ASSERT_TRUE(waitForStatistics("role"));
  log_.clear();
  plugin()->sendStatisticsDataWithLabel("rolenamechange", Value{{"uid", "x"}, {"roleid", "mine"}, {"extra", "1"}});
  ASSERT_TRUE(waitForStatistics("rolenamechange"));
  auto after = server_.requests("rolenamechange");
  ASSERT_EQ(after.size(), 2u);
  const auto& fields = after[1];
  EXPECT_EQ(fields.field("uid"), "u1");
  EXPECT_EQ(fields.field("puid"), "p1");
  EXPECT_EQ(fields.field("roleid"), "r1");
  EXPECT_EQ(fields.field("rolename"), "勇者");
  EXPECT_EQ(fields.field("psid"), "z9");
  EXPECT_EQ(fields.field("psname"), "一区");
  EXPECT_EQ(fields.field("rolelevel"), "12");
  EXPECT_EQ(fields.field("extra"), "1");
}

// A non-JSON reply counts as a failure. It writes the failure line and queues the request, with
// its URL and params, in the temporary cache. The caller gets no report.
TEST_F(PlatformCallbacksTest, AFailedStatisticsRequestIsLoggedAndQueuedForResending) {
  server_.script("gamelevelchange", Reply::text("not json"));
  plugin()->sendStatisticsDataWithLabel("gamelevelchange", Value{{"k", "v"}});
  ASSERT_TRUE(waitForStatistics("gamelevelchange", false));
  EXPECT_TRUE(log_.contains("KDSDK:Analytics gamelevelchange 提交失败，error is "));
  auto queued = SRequestCacheManager::getInstance()->tempRequestCaches();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0]->url(), server_.baseURL() + "orvantakpw/gamelevelchange/testkey");
  EXPECT_EQ(queued[0]->params().value("k", Value()), "v");
  EXPECT_TRUE(reports().empty()) << "the caller is not told";
}

// A refusal with errno 1 is handled without writing the failure line and without queuing a resend.
TEST_F(PlatformCallbacksTest, ARefusedStatisticsRequestWritesNoSuccessLine) {
  server_.script("gamelevelchange", Reply::json(sandbox::PublisherApiServer::envelope(1, "no")));
  SDataCenter::getInstance()->setDebugEnabled(true);  // the reply is logged as it is handled
  plugin()->sendStatisticsDataWithLabel("gamelevelchange", nullptr);
  // Waiting for the logged response makes sure the refusal was handled before the absence checks
  // below.
  ASSERT_TRUE(testsupport::waitFor([&] { return log_.contains("response={\"errno\":1"); })) << "the refusal was handled";
  SDataCenter::getInstance()->setDebugEnabled(false);
  EXPECT_FALSE(log_.contains("Analytics gamelevelchange"));
  EXPECT_TRUE(SRequestCacheManager::getInstance()->tempRequestCaches().empty());
}

TEST_F(PlatformCallbacksTest, RoleUpdatesFromThePagesThreadChangeTheRoleAndSendTheirStatistics) {
  ASSERT_NO_FATAL_FAILURE(logIn());
  foundation::RunLoopThread script("script");
  // sync returns only after all three updates have run on the script thread.
  script.sync([&] {
    plugin()->setRoleInfo(validRole());
    plugin()->onRoleLevelUpgrade(15);
    plugin()->onRoleNameUpdate("新名");
  });
  // Meanwhile the main thread reads the role for an order.
  EXPECT_EQ(plugin()->getCreatePayOrderParams()["rolename"], "新名");
  ASSERT_TRUE(waitForStatistics("role"));
  ASSERT_TRUE(waitForStatistics("gamelevelchange"));
  ASSERT_TRUE(waitForStatistics("rolenamechange"));
  ASSERT_NE(plugin()->roleInfo(), nullptr);
  EXPECT_EQ(plugin()->roleInfo()->roleLevel(), 15);
  EXPECT_EQ(plugin()->roleInfo()->roleId(), "r1");
  auto level = server_.requests("gamelevelchange");
  ASSERT_EQ(level.size(), 1u);
  EXPECT_EQ(level[0].field("rolelevel"), "15");
  // The level update ran before the name update, so its statistic still carries the role's first
  // name.
  EXPECT_EQ(level[0].field("rolename"), "勇者");
  auto name = server_.requests("rolenamechange");
  ASSERT_EQ(name.size(), 1u);
  EXPECT_EQ(name[0].field("rolename"), "新名");
}

// With no role set, level and name updates only send statistics. They create no role, and the
// level statistic has no rolelevel field.
TEST_F(PlatformCallbacksTest, LevelAndNameUpdatesWithoutARoleOnlySendStatistics) {
  plugin()->onRoleLevelUpgrade(3);
  plugin()->onRoleNameUpdate("x");
  ASSERT_TRUE(waitForStatistics("gamelevelchange"));
  ASSERT_TRUE(waitForStatistics("rolenamechange"));
  EXPECT_EQ(plugin()->roleInfo(), nullptr);
  auto level = server_.requests("gamelevelchange");
  ASSERT_EQ(level.size(), 1u);
  EXPECT_FALSE(level[0].fields.contains("rolelevel"));
}

// Called before any login, the query reports code 9 without asking the channel.
TEST_F(PlatformCallbacksTest, AntiAddictionWithoutALoginFails) {
  plugin()->doAntiAddictionQuery();
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0].code, 9);
  EXPECT_EQ(reports()[0].result, (Value{{"code", "-1"}, {"message", "未登录状态不能调用防沉迷查询"}}));
}

// With anti_addiction 1 in the login data, the channel hook runs, then code 8 with result "2" is
// reported. The certification request, whose is_adult matches that result, must start before the
// report.
TEST_F(PlatformCallbacksTest, AntiAddictionAsksTheChannelWhenTheLoginSaysSoAndSendsCertificationFirst) {
  Value data = userData();
  data["anti_addiction"] = 1;
  ASSERT_NO_FATAL_FAILURE(logIn(data));
  // With debug on, a request writes a log line as it starts; below, that line is ordered against
  // the report line.
  SDataCenter::getInstance()->setDebugEnabled(true);  // requests write a line as they start
  plugin()->doAntiAddictionQuery();
  SDataCenter::getInstance()->setDebugEnabled(false);

  EXPECT_EQ(CallLog::shared().calls(), std::vector<std::string>{"doPlatformAntiAddiction"});
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0].code, 8);
  EXPECT_EQ(reports()[0].result, (Value{{"result", "2"}}));
  auto lines = log_.lines();
  auto sent = std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find("/certification/testkey?") != std::string::npos; });
  auto reported = std::find(lines.begin(), lines.end(), "platform report 8");
  ASSERT_NE(sent, lines.end());
  // Compares positions in the log: the certification request's start line must come before the
  // report line.
  EXPECT_LT(sent, reported) << "the statistics go out before the report";
  ASSERT_TRUE(waitForStatistics("certification"));
  auto certification = server_.requests("certification");
  ASSERT_EQ(certification.size(), 1u);
  EXPECT_EQ(certification[0].field("is_adult"), "2");
  EXPECT_EQ(certification[0].field("uid"), "u1");
}

// Without the login flag, the plug-in answers 8 with "2" itself. It calls nothing on the channel
// and sends no certification request.
TEST_F(PlatformCallbacksTest, AntiAddictionAnswersTwoItselfWhenTheChannelIsNotAsked) {
  ASSERT_NO_FATAL_FAILURE(logIn());
  SDataCenter::getInstance()->setDebugEnabled(true);  // a request would write a line as it starts
  plugin()->doAntiAddictionQuery();
  SDataCenter::getInstance()->setDebugEnabled(false);
  EXPECT_TRUE(CallLog::shared().calls().empty());
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0].code, 8);
  EXPECT_EQ(reports()[0].result, (Value{{"result", "2"}}));
  EXPECT_FALSE(log_.contains("/certification/"));
}

}  // namespace
}  // namespace platformtest
