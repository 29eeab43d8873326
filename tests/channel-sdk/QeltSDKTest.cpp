// The channel SDK's entry: role upload, logout, the wallet's return URL and the orientations the
// app may take, against the channel stand-in over real HTTP.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "PostLoginFixture.h"
#include "channel-sdk/core/QZSettingsKeys.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/entry/QeltSDK.h"
#include "channel-sdk/pay/QZPayPlug.h"
#include "channel-sdk/ui-kit/BVOWindowManager.h"
#include "channel-sdk/usercenter/BVOHelperBtn.h"
#include "foundation/Bundle.h"
#include "foundation/DispatchQueue.h"
#include "foundation/TimerSource.h"
#include "foundation/UserDefaults.h"
#include "foundation/ValueText.h"
#include "support/TestSupport.h"
#include "ui/Application.h"

namespace {

using foundation::Value;
using sandbox::Reply;

// The role tests read the stored role back through storedRole, which reads the standard defaults
// under QZSettingsKeys::RoleInfo and is null when nothing was stored.
class QeltSDKTest : public postlogin::PostLoginTest {
 protected:
  Value storedRole() const { return foundation::UserDefaults::standard()->objectForKey(QZSettingsKeys::RoleInfo); }
};

// ---------------------------------------------------------------------------------------------
// Role upload.

struct RoleCase {
  const char* name;
  const char* roleId;
  const char* roleName;
  const char* roleLevel;
  const char* zoneId;
  const char* zoneName;
};
// Prints only the name, so gtest labels each case by name and not by the struct's bytes.
void PrintTo(const RoleCase& c, std::ostream* os) { *os << c.name; }

// The fixture is parameterised over the five required role fields, and each case leaves exactly
// one of them empty.
class IncompleteRoleTest : public QeltSDKTest, public testing::WithParamInterface<RoleCase> {};

TEST_P(IncompleteRoleTest, AnswersTwoAndStoresAndSendsNothing) {
  const RoleCase& c = GetParam();
  std::optional<int> result;
  // The outcome is checked right after the call, without waiting, so an incomplete role is refused
  // before any request is made; ext is "x" in every case, so a filled ext does not save an
  // incomplete role.
  QeltSDK::SetUserInfoDataWithRoleId(c.roleId, c.roleName, c.roleLevel, c.zoneId, c.zoneName, "x",
                                     [&](int r) { result = r; });
  EXPECT_EQ(result, 2);
  EXPECT_TRUE(storedRole().is_null());
  EXPECT_EQ(server.requestCount("User/setRole"), 0u);
}

// The complete case below passes an empty ext and is still stored, so ext is not among the
// required fields.
INSTANTIATE_TEST_SUITE_P(EachField, IncompleteRoleTest,
                         testing::Values(RoleCase{"no_role_id", "", "英雄", "12", "3", "三区"},
                                         RoleCase{"no_role_name", "r9", "", "12", "3", "三区"},
                                         RoleCase{"no_level", "r9", "英雄", "", "3", "三区"},
                                         RoleCase{"no_zone_id", "r9", "英雄", "12", "", "三区"},
                                         RoleCase{"no_zone_name", "r9", "英雄", "12", "3", ""}),
                         testsupport::CaseName());

TEST_F(QeltSDKTest, ACompleteRoleIsStoredThenUploadedAndItsOutcomeReported) {
  std::optional<int> result;
  // The role is stored before the call returns, while its outcome arrives only after the upload,
  // hence waitFor for result but not for storedRole.
  QeltSDK::SetUserInfoDataWithRoleId("r9", "英雄", "12", "3", "三区", "", [&](int r) { result = r; });
  EXPECT_EQ(storedRole(), (Value{{"roleId", "r9"}, {"roleName", "英雄"}, {"roleLevel", "12"},
                                 {"zoneId", "3"}, {"zoneName", "三区"}, {"ext", ""}}));
  ASSERT_TRUE(testsupport::waitFor([&] { return result.has_value(); })) << "waited for the upload's outcome";
  EXPECT_EQ(*result, 1);
  auto sent = server.receivedFields("User/setRole");
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_TRUE(sent[0]) << "the request's body decodes";
  // The request body uses short keys: "c" carries the role id and "x" the zone name.
  EXPECT_EQ(foundation::memberText(*sent[0], "c"), "r9");
  EXPECT_EQ(foundation::memberText(*sent[0], "x"), "三区");

  // The stored role is on disk for the next start.
  EXPECT_EQ(defaultsOnDisk().objectForKey(QZSettingsKeys::RoleInfo), storedRole());

  // Cleared so that the waitFor below waits for the second upload's outcome and not the first
  // one's.
  result.reset();
  // A reply with code "0" makes the callback report 0, where the default reply gave 1.
  server.script("User/setRole", Reply::json(Value{{"code", "0"}, {"msg", "角色错误"}}));
  QeltSDK::SetUserInfoDataWithRoleId("r9", "英雄", "13", "3", "三区", "", [&](int r) { result = r; });
  ASSERT_TRUE(testsupport::waitFor([&] { return result.has_value(); })) << "waited for the refused upload's outcome";
  EXPECT_EQ(*result, 0);
}

// The request reads the stored role: were it sent after the store refused this one, the server
// would get the role before and the game would hear it was submitted.
TEST_F(QeltSDKTest, ARoleTheStoreRefusesIsNeitherSentNorReportedAsSubmitted) {
  // Filling the defaults makes the store fail for the next role.
  ASSERT_NO_FATAL_FAILURE(fillDefaultsToTheLimit());
  std::optional<int> result;
  QeltSDK::SetUserInfoDataWithRoleId("r9", "英雄", "12", "3", "三区", "", [&](int r) { result = r; });
  // The refusal is reported at once as 0, without waiting.
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(storedRole().is_null());
  // idle() lets pending work run first, so a count of zero means the request was never sent, not
  // merely not yet.
  ASSERT_NO_FATAL_FAILURE(idle());
  EXPECT_EQ(server.requestCount("User/setRole"), 0u);
}

// ---------------------------------------------------------------------------------------------
// Logout.

TEST_F(QeltSDKTest, LogoutHidesTheBallStopsItsCountdownTellsTheServerAndKeepsTheNameForNextTime) {
  auto ballWindow = std::make_shared<ui::Window>(ui::Rect(0, 0, 60, 60));
  ballWindow->setHidden(false);
  // Saved under the ball's md5Key and shown, so LoginOut has a visible window to hide.
  BVOWindowManager::saveWindow(ballWindow, BVOHelperBtn::shared()->md5Key());
  int ticks = 0;
  auto timer = foundation::TimerSource::make(foundation::DispatchQueue::main(), [&] { ++ticks; });
  timer->start(10, 10);
  // The countdown is handed to BVOHelperBtn, and LoginOut must both clear it and stop it.
  BVOHelperBtn::shared()->setTimer(timer);

  QeltSDK::LoginOut();
  EXPECT_TRUE(ballWindow->isHidden());
  EXPECT_EQ(BVOHelperBtn::shared()->timer(), nullptr);
  // loginStyle becomes 2 as soon as LoginOut returns, before any reply.
  EXPECT_EQ(ShareVale::sharedInstance()->loginStyle(), 2u);
  // The reply's toast first: it fades out as soon as the clock moves.
  ASSERT_TRUE(testsupport::waitFor([&] { return shows("退出成功"); })) << "waited for the logout's reply";
  EXPECT_EQ(ShareVale::sharedInstance()->userName(), "");
  // Thirty seconds would have let a timer started with 10, 10 fire; a count of 0 shows it was
  // cancelled, not just dropped.
  clock_.advance(30);
  EXPECT_EQ(ticks, 0);
  // Destroys the ball's window so later tests do not find it under the same key.
  BVOWindowManager::destroyWindowForKey(BVOHelperBtn::shared()->md5Key());
}

TEST_F(QeltSDKTest, LogoutWithoutACountdownStillTellsTheServer) {
  // Precondition: no countdown is set, so LoginOut must cope with a null timer.
  ASSERT_EQ(BVOHelperBtn::shared()->timer(), nullptr);
  QeltSDK::LoginOut();
  EXPECT_EQ(ShareVale::sharedInstance()->loginStyle(), 2u);
  ASSERT_NO_FATAL_FAILURE(idle()) << "the logout's exchange";
  EXPECT_EQ(server.requestCount("login/logout"), 1u) << "the server is told";
}

// A logout answered after the player has logged in again must not forget the new account.
TEST_F(QeltSDKTest, ALateLogoutReplyKeepsTheNameOfTheNextLogin) {
  // The reply is delayed by 0.3 s so the next login's name is set before it arrives, and the reply
  // must not clear it.
  server.script("login/logout", Reply::json(Value{{"z", "1"}, {"b", "退出成功"}}).delayed(0.3));
  QeltSDK::LoginOut();
  ShareVale::sharedInstance()->setUserName(std::string("player02"));
  ASSERT_TRUE(testsupport::waitFor([&] { return shows("退出成功"); })) << "waited for the logout's reply";
  EXPECT_EQ(ShareVale::sharedInstance()->userName(), "player02");
}

// ---------------------------------------------------------------------------------------------
// The wallet's return URL.

struct UrlCase {
  const char* name;
  std::string url;  // "%s" stands for the wallet return scheme
  bool reachesTheWalletPlug;
};
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.name; }

class OpenUrlTest : public QeltSDKTest, public testing::WithParamInterface<UrlCase> {};

TEST_P(OpenUrlTest, OnlyTheWalletsReturnReachesTheWalletPlug) {
  const UrlCase& c = GetParam();
  std::string url = c.url;
  // Only the first "%s" is replaced, with QZPayPlug::returnScheme().
  if (auto at = url.find("%s"); at != std::string::npos) url.replace(at, 2, QZPayPlug::returnScheme());
  std::optional<std::string> heard;
  // Each payment takes one result: every way in waits for a result of its own.
  auto waitForResult = [&] {
    heard.reset();
    // The block only records the message; it is set again before each entry point, so one route's
    // result cannot satisfy the next route's check.
    QZPayPlug::sharedInstance()->setBlock(
        [&](unsigned long, const std::string& message, const std::optional<QZPayPlug::Error>&) { heard = message; });
  };
  auto& app = ui::Application::shared();
  waitForResult();
  // All three open-URL entry points get the same URL and must agree on whether the wallet plug
  // hears it.
  QeltSDK::applicationOpenURLOptions(app, url, Value::object());
  EXPECT_EQ(heard.has_value(), c.reachesTheWalletPlug);
  waitForResult();
  QeltSDK::applicationOpenURLSourceApplicationAnnotation(app, url, "wallet", Value());
  EXPECT_EQ(heard.has_value(), c.reachesTheWalletPlug);
  waitForResult();
  QeltSDK::applicationHandleOpenURL(app, url);
  EXPECT_EQ(heard.has_value(), c.reachesTheWalletPlug);
  // Cleared because the block captures heard, a local of this test.
  QZPayPlug::sharedInstance()->setBlock(nullptr);
}

// Only the host safepay under the return scheme reaches the plug, with or without a trailing path;
// another host, a host that only begins with safepay, or another scheme does not.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenUrlTest,
    testing::Values(UrlCase{"wallet_return", "%s://safepay/?resultStatus=9000&memo=ok", true},
                    UrlCase{"wallet_return_without_a_path", "%s://safepay?resultStatus=6001", true},
                    UrlCase{"same_scheme_other_host", "%s://pay/?resultStatus=9000", false},
                    UrlCase{"host_that_only_begins_alike", "%s://safepayer/?resultStatus=9000", false},
                    UrlCase{"other_scheme_same_host", "OtherScheme://safepay/?resultStatus=9000", false},
                    UrlCase{"box_app_link", "tovuBox://open", false}),
    testsupport::CaseName());

// ---------------------------------------------------------------------------------------------
// Orientations.

struct OrientationCase {
  const char* name;
  const char* declared;  // the array's <string> entries, or "" for none
  unsigned mask;
};
void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.name; }

class OrientationTest : public QeltSDKTest, public testing::WithParamInterface<OrientationCase> {};

TEST_P(OrientationTest, TheDeclaredOrientationsGiveTheMask) {
  const OrientationCase& c = GetParam();
  // Writes an Info.plist whose UISupportedInterfaceOrientations array holds the case's entries.
  writeBundleFile("Info.plist", settingstest::plistDictionary(std::string("<key>UISupportedInterfaceOrientations</key>"
                                                                          "<array>") +
                                                              c.declared + "</array>"));
  // Resetting the main bundle makes it read the newly written Info.plist.
  foundation::Bundle::resetMain();
  // The window is null, so the mask depends on the declared orientations alone.
  EXPECT_EQ(QeltSDK::applicationSupportedInterfaceOrientationsForWindow(ui::Application::shared(), nullptr), c.mask);
}

// Declaring nothing gives 24, the same mask as declaring both landscape sides.
INSTANTIATE_TEST_SUITE_P(
    Table, OrientationTest,
    testing::Values(
        OrientationCase{"portrait_and_landscape_left",
                        "<string>UIInterfaceOrientationPortrait</string>"
                        "<string>UIInterfaceOrientationLandscapeLeft</string>",
                        26},
        OrientationCase{"both_landscape_sides",
                        "<string>UIInterfaceOrientationLandscapeLeft</string>"
                        "<string>UIInterfaceOrientationLandscapeRight</string>",
                        24},
        OrientationCase{"upside_down_portrait_only", "<string>UIInterfaceOrientationPortraitUpsideDown</string>", 2},
        OrientationCase{"none_declared", "", 24}),
    testsupport::CaseName());

// Takes the leading integer with its sign: "12abc" gives 12, while text without a leading number,
// and empty text, give 0.
TEST(QeltSDKCodeTest, ACodeTextBecomesItsLeadingInteger) {
  EXPECT_EQ(QeltSDK::codeOf("501"), 501);
  EXPECT_EQ(QeltSDK::codeOf("-9"), -9);
  EXPECT_EQ(QeltSDK::codeOf("12abc"), 12);
  EXPECT_EQ(QeltSDK::codeOf("注销"), 0);
  EXPECT_EQ(QeltSDK::codeOf(""), 0);
}

}  // namespace
