// The login and payment entities: the verified user, the verification and order replies, the
// role and payment requests, and the platform's error values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "publisher-sdk/SErrorPlatform.h"
#include "publisher-sdk/SLoginVerify.h"
#include "publisher-sdk/SPayInfo.h"
#include "publisher-sdk/SPayOrder.h"
#include "publisher-sdk/SRoleInfo.h"

namespace {

using foundation::Value;

// A verification reply's data as the publisher API sends it, with pfid and appid as texts and
// anti_addiction set to 1; the PlatformTest fixture's own userData sends 0 there.
Value userData() {
  return Value{{"uid", "u1"},  {"puid", "p1"},         {"token", "t-123"},   {"pfid", "3"},
               {"appid", "7"}, {"custom", {{"a", 1}}}, {"anti_addiction", 1}};
}

// The page's keys replace the reply's: uid becomes userId, puid platformUserId, pfid platformId,
// appid appId and custom extend, and anti_addiction is left out of the rendering.
TEST(SUserTest, RendersTheVerifiedUserForThePage) {
  SUser user(userData());
  EXPECT_EQ(user.getPropertys(), (Value{{"userId", "u1"},
                                        {"platformUserId", "p1"},
                                        {"token", "t-123"},
                                        {"platformId", "3"},
                                        {"appId", "7"},
                                        {"extend", {{"a", 1}}}}));
  // platformId() and appId() parse the texts "3" and "7" into unsigned numbers.
  EXPECT_EQ(user.platformId(), 3u);
  EXPECT_EQ(user.appId(), 7u);
}

TEST(SUserTest, KeepsNumbersAsTheReplySentThemAndLeavesAbsentValuesOut) {
  // Here uid is a number, pfid is the number 5, appid is missing and custom is null.
  SUser user(Value{{"uid", 42}, {"pfid", 5}, {"custom", nullptr}});
  // The number 42 is rendered as the number it was, pfid 5 becomes the text "5", the missing appid
  // becomes "0", a null custom gives no extend, and the absent puid and token give no key at all.
  EXPECT_EQ(user.getPropertys(), (Value{{"userId", 42}, {"platformId", "5"}, {"appId", "0"}}));
}

// With errno 0, the reply's data yields the user, the sdk object (returned as is by jsonSDK) and
// the activate object, whose status text "2" is read as the number 2.
TEST(SLoginVerifyTest, ASuccessCarriesTheUserAndTheRestOfItsData) {
  Value data = userData();
  data["sdk"] = {{"k", "v"}};
  data["activate"] = {{"status", "2"}, {"title", "T"}, {"ok_btn_text", "OK"}, {"url", "http://a"}};
  SLoginVerify verify(Value{{"errno", 0}, {"errmsg", "ok"}, {"title", "Hi"}, {"data", data}});

  EXPECT_TRUE(verify.success());
  EXPECT_EQ(verify.title(), "Hi");
  // antiAddictionStatus comes from data's anti_addiction, which userData sets to 1.
  EXPECT_EQ(verify.antiAddictionStatus(), 1u);
  ASSERT_NE(verify.user(), nullptr);
  EXPECT_EQ(verify.user()->userId(), "u1");
  EXPECT_EQ(verify.jsonSDK(), (Value{{"k", "v"}}));
  ASSERT_NE(verify.loginActivate(), nullptr);
  EXPECT_EQ(verify.loginActivate()->status(), 2u);
  EXPECT_EQ(verify.loginActivate()->confirmTitle(), "OK");
  // The activate object has no cancel button text, so cancelTitle is absent rather than empty.
  EXPECT_EQ(verify.loginActivate()->cancelTitle(), std::nullopt);
  // No update info is expected for errno 0, and openType is 0 when the reply has no such field.
  EXPECT_EQ(verify.appUpdateInfo(), nullptr);
  EXPECT_EQ(verify.openType(), 0u);
}

TEST(SLoginVerifyTest, ReadsDataOnlyForASuccessOrAnUpdateDemandThatCarriesIt) {
  struct Case {
    Value reply;
    bool hasUser;
    bool hasUpdate;
  };
  // The errno 30002 case expects both a user and update info, and errno may arrive as text;
  // without data, neither is read; errno 30001 ignores its data; a reply with no errno reads its
  // data like errno 0.
  const std::vector<Case> cases = {
      {Value{{"errno", 30001}, {"data", userData()}}, false, false},
      {Value{{"errno", "30002"}, {"errmsg", "new"}, {"data", userData()}}, true, true},
      {Value{{"errno", 30002}, {"errmsg", "new"}}, false, false},
      {Value{{"errno", 0}}, false, false},
      {Value{{"data", userData()}}, true, false},  // no errno counts as success
  };
  for (const auto& c : cases) {
    SLoginVerify verify(c.reply);
    // On failure the reply is dumped, which shows which case broke.
    EXPECT_EQ(verify.user() != nullptr, c.hasUser) << c.reply.dump();
    EXPECT_EQ(verify.appUpdateInfo() != nullptr, c.hasUpdate) << c.reply.dump();
    // None of these replies has a title, so title() stays absent in every case.
    EXPECT_EQ(verify.title(), std::nullopt);
  }
}

TEST(SLoginVerifyTest, NoReplyObjectIsAParseError) {
  // The reply is a string, not an object.
  SLoginVerify verify(Value("not an object"));
  // Such a reply gets code -1 and the message "Parse error", and no user is built.
  EXPECT_EQ(verify.code(), -1);
  EXPECT_EQ(verify.message(), "Parse error");
  EXPECT_EQ(verify.user(), nullptr);
}

TEST(SAppUpdateInfoTest, ReadsTheUpdateFromTheTopLevelOfTheReply) {
  // The update info reads the reply's top-level keys, not its data.
  SAppUpdateInfo forced(Value{{"errno", 30002},
                              {"errmsg", "新版本|修复问题|"},
                              {"vcode", 12},
                              {"vname", "1.2"},
                              {"updateurl", "https://example.test/app"},
                              {"isforce", "1"}});
  // Each '|' in errmsg turns into a newline, the trailing one included.
  EXPECT_EQ(forced.content(), "新版本\n修复问题\n");
  EXPECT_TRUE(forced.isForce());
  // The number vcode 12 is rendered as the text "12", and isforce "1" stays "1".
  EXPECT_EQ(forced.getPropertys(), (Value{{"versionCode", "12"},
                                          {"versionName", "1.2"},
                                          {"content", "新版本\n修复问题\n"},
                                          {"url", "https://example.test/app"},
                                          {"isForce", "1"}}));

  // isforce 2 does not count as forced, and it is rendered as "0"; fields missing from the reply
  // are left out of the rendering.
  SAppUpdateInfo optional(Value{{"isforce", 2}});
  EXPECT_FALSE(optional.isForce());
  EXPECT_EQ(optional.getPropertys(), (Value{{"isForce", "0"}}));
}

TEST(SErrorPlatformTest, GivesTheFixedCodesAndTheirDefaultMessages) {
  struct Case {
    std::shared_ptr<SError> error;
    std::int64_t code;
    std::string message;
  };
  // getPayError shares getPayFailure's code 21 and default message. A default message is used only
  // when no text is passed: getCustomError("") keeps the empty text.
  const std::vector<Case> cases = {
      {SErrorPlatform::getInitFailure(), 30, "初始化失败"},
      {SErrorPlatform::getInitFailure("boom"), 30, "boom"},
      {SErrorPlatform::getLoginFailure(), 11, "登录失败"},
      {SErrorPlatform::getLoginCancel(), 12, "登录取消"},
      {SErrorPlatform::getAccountSwitchFailure(), 13, "账号切换失败"},
      {SErrorPlatform::getAccountSwitchCancel(), 14, "账号切换取消"},
      {SErrorPlatform::getPayFailure(), 21, "支付失败"},
      {SErrorPlatform::getPayCancel(), 22, "支付取消"},
      {SErrorPlatform::getPayError(), 21, "支付失败"},
      {SErrorPlatform::getPayError("no stock"), 21, "no stock"},
      {SErrorPlatform::getCustomError(), -1, "其他错误"},
      {SErrorPlatform::getCustomError(""), -1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error->code(), c.code) << c.message;
    EXPECT_EQ(c.error->message(), c.message);
  }
}

TEST(SRoleInfoTest, ReadsThePagesTextsByTheirRules) {
  // The page sends texts, and the role renders back the same texts.
  const Value params{{"roleId", "r1"},       {"roleName", "勇者"}, {"roleLevel", "12"},
                     {"roleVipLevel", "-1"}, {"zoneId", "z9"},     {"zoneName", "一区"},
                     {"balance", "0.1"},     {"isNewRole", "1"},   {"partyName", "(null)"}};
  SRoleInfo role(params);
  EXPECT_EQ(role.getPropertys(), params);
  // balance parses the text "0.1" into a float.
  EXPECT_FLOAT_EQ(role.balance(), 0.1f);

  // A VIP level beyond the 32-bit range is clamped to 2147483647; isNewRole "(null)" reads as
  // false, and a missing roleId is absent.
  SRoleInfo sparse(Value{{"roleVipLevel", "99999999999"}, {"isNewRole", "(null)"}});
  EXPECT_EQ(sparse.roleId(), std::nullopt);
  EXPECT_EQ(sparse.roleVipLevel(), 2147483647);
  EXPECT_FALSE(sparse.isNewRole());
}

TEST(SPayInfoTest, AddsTheProductFieldsToTheRolesDictionary) {
  SPayInfo pay(Value{{"productId", "p"},
                     {"productName", ""},
                     {"productPrice", "6"},
                     {"productCount", "2"},
                     {"productType", "1"},
                     {"coinRate", "10"},
                     {"coinName", "元宝"},
                     {"extendInfo", "x=1"},
                     {"roleId", "r1"}});
  // The rendering holds the role field roleId next to the product fields; an empty productName
  // stays "", and productDesc, which the input lacks, gets no key.
  Value rendered = pay.getPropertys();
  EXPECT_EQ(rendered["roleId"], "r1");
  EXPECT_EQ(rendered["productId"], "p");
  EXPECT_EQ(rendered["productName"], "");
  EXPECT_EQ(rendered["productPrice"], "6");
  EXPECT_EQ(rendered["productCount"], "2");
  EXPECT_EQ(rendered["productType"], "1");
  EXPECT_EQ(rendered["coinRate"], "10");
  EXPECT_EQ(rendered["coinName"], "元宝");
  EXPECT_EQ(rendered["extendInfo"], "x=1");
  EXPECT_FALSE(rendered.contains("productDesc"));
}

TEST(SPayOrderTest, ReadsTheOrderAndItsWebPayPageFromASuccess) {
  // On success, orderno becomes orderId, the number sid 4 becomes customServerId "4", and the sdk
  // object gives payCode, productId, wpu and uow, where the number 1 becomes "1".
  SPayOrder order(
      Value{{"errno", 0},
            {"data",
             {{"orderno", "ORD-1"},
              {"sid", 4},
              {"sdk", {{"code", "c"}, {"product_id", "pid"}, {"wpu", "https://pay.test/p"}, {"uow", 1}}}}}});
  EXPECT_TRUE(order.success());
  // An order reply with no title gives an empty title, unlike SLoginVerify, whose title stays
  // absent.
  EXPECT_EQ(order.title(), "");
  EXPECT_EQ(order.orderId(), "ORD-1");
  EXPECT_EQ(order.customServerId(), "4");
  EXPECT_EQ(order.payCode(), "c");
  EXPECT_EQ(order.productId(), "pid");
  EXPECT_EQ(order.wpu(), "https://pay.test/p");
  EXPECT_EQ(order.uow(), "1");
}

TEST(SPayOrderTest, ARefusalKeepsOnlyItsEnvelopeAndTitle) {
  // errno 30010 is not a success, so the data, and its orderno with it, is not read.
  SPayOrder order(Value{{"errno", 30010}, {"title", "充值"}, {"data", {{"orderno", "ORD-2"}}}});
  EXPECT_FALSE(order.success());
  EXPECT_EQ(order.code(), 30010);
  // No errmsg means message() is absent, while the top-level title is still read.
  EXPECT_EQ(order.message(), std::nullopt);
  EXPECT_EQ(order.title(), "充值");
  EXPECT_EQ(order.orderId(), std::nullopt);
  EXPECT_TRUE(order.jsonSDK().is_null());
}

}  // namespace
