// The share plug-in: its networks from the configuration, the routing of a share to the network
// of its target, and the share results that reach the share module.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ShareTestSupport.h"
#include "publisher-sdk/KDSDKShare.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SPluginPlatform.h"
#include "publisher-sdk/SPluginWrapper.h"
#include "publisher-sdk/SShareError.h"
#include "ui/Application.h"

namespace {

using foundation::Value;
using sdktest::CallLog;
using sharetest::Report;
using sharetest::ScopedNetworkClass;

// A platform plug-in whose key the test chooses.
class KeyedPlatform : public SPluginPlatform {
 public:
  // The key is static because the registry's factory creates the plug-in itself; the test sets the
  // key before that happens.
  static inline std::string key;
  std::optional<std::string> getPlatformKey() override { return key; }
};

// This is the report the share module gives when no network is configured; its code is the string
// "11".
const Value kNoNetwork{{"code", "11"}, {"message", "未配置分享参数"}};

// Socials are listed in the wrapper's instance order, which lets tests compare that order with the
// configuration.
std::vector<std::uint64_t> socialsOf(const std::vector<std::shared_ptr<SBaseShare>>& instances) {
  std::vector<std::uint64_t> socials;
  for (const auto& instance : instances) socials.push_back(instance->social());
  return socials;
}

class ShareWrapperTest : public sharetest::ShareTest {};

TEST_F(ShareWrapperTest, TheSdkLoadsTheSharePlugInByName) {
  std::shared_ptr<SShareWrapper> wrapper;
  ASSERT_TRUE(start(nullptr, wrapper));
  EXPECT_EQ(wrapper->tag(), 1);
  EXPECT_EQ(KDSDKShare::getInstance()->getPlugin(), wrapper);
}

// getSupportedSocials hands out a copy: clearing it leaves the next call still returning four
// entries.
TEST_F(ShareWrapperTest, TheSupportedNetworksAreAFreshListInTheirOrder) {
  std::shared_ptr<SShareWrapper> wrapper;
  ASSERT_TRUE(start(nullptr, wrapper));
  auto socials = wrapper->getSupportedSocials();
  EXPECT_EQ(socials, Value::parse(R"([{"socialId":0,"className":"SShareWechat"},{"socialId":1,"className":"SShareQQ"},
                                      {"socialId":2,"className":"SShareSina"},{"socialId":3,"className":"SShareFacebook"}])"));
  socials.clear();
  EXPECT_EQ(wrapper->getSupportedSocials().size(), 4u);
}

// The one entry for social 1 serves targets 2 and 3 only. Targets 0, 1, 4, 5, 6 and 1000 find no
// network, log nothing and report nothing. The last share went to 3, so toSocial ends at 3.
TEST_F(ShareWrapperTest, OneConfiguredNetworkServesItsTwoTargetsAndNoOthers) {
  ScopedNetworkClass qq("SShareQQ");
  const Value entry{{"socialId", 1}, {"appId", "q1"}};
  std::shared_ptr<SShareWrapper> wrapper;
  ASSERT_TRUE(start(Value::array({entry}), wrapper));
  ASSERT_EQ(socialsOf(wrapper->getShareInstances()), std::vector<std::uint64_t>{1});
  EXPECT_EQ(wrapper->getShareInstances()[0]->params(), entry);

  struct Case {
    std::uint64_t target;
    std::vector<std::string> calls;
  };
  for (const auto& c : {Case{2, {"1 share to 2"}}, Case{3, {"1 share to 3"}}, Case{0, {}}, Case{1, {}}, Case{4, {}},
                        Case{5, {}}, Case{6, {}}, Case{1000, {}}}) {
    SCOPED_TRACE(c.target);
    CallLog::shared().clear();
    wrapper->doShareWithContentsToSocial(Value{{"text", "hello"}}, c.target);
    EXPECT_EQ(CallLog::shared().calls(), c.calls);
    EXPECT_EQ(wrapper->getShareInstance(c.target) != nullptr, !c.calls.empty());
  }
  EXPECT_TRUE(reports().empty()) << "a target without a network reports nothing";
  EXPECT_EQ(wrapper->getShareInstances()[0]->shareText(), "hello");
  EXPECT_EQ(wrapper->getShareInstances()[0]->toSocial(), 3u);
}

TEST_F(ShareWrapperTest, EveryTargetReachesTheNetworkThatServesIt) {
  ScopedNetworkClass wechat("SShareWechat");
  ScopedNetworkClass qq("SShareQQ");
  ScopedNetworkClass sina("SShareSina");
  ScopedNetworkClass facebook("SShareFacebook");
  std::shared_ptr<SShareWrapper> wrapper;
  // Instances follow the configuration order 3, 2, 1, 0, but routing goes by target. The calls
  // show 0 and 1 going to network 0, 2 and 3 to network 1, 4 to network 2, 5 to network 3, and 6
  // to none.
  ASSERT_TRUE(start(Value::parse(R"([{"socialId":3},{"socialId":2},{"socialId":1},{"socialId":0}])"), wrapper));
  EXPECT_EQ(socialsOf(wrapper->getShareInstances()), (std::vector<std::uint64_t>{3, 2, 1, 0}));
  for (std::uint64_t target = 0; target <= 6; ++target)
    KDSDKShare::getInstance()->doShareWithContentsToSocial(Value{{"link_url", "https://game.test/"}}, target);
  EXPECT_EQ(CallLog::shared().calls(),
            (std::vector<std::string>{"0 share to 0", "0 share to 1", "1 share to 2", "1 share to 3", "2 share to 4",
                                      "3 share to 5"}));
}

TEST_F(ShareWrapperTest, ANetworkListedTwiceIsSetUpOnceWithItsFirstEntry) {
  ScopedNetworkClass qq("SShareQQ");
  const Value first{{"socialId", 1}, {"appId", "first"}};
  std::shared_ptr<SShareWrapper> wrapper;
  // The second entry gives socialId as the string "1" and still counts as the same network, so
  // only the first entry is kept. Adding social 1 again returns true but adds nothing.
  ASSERT_TRUE(start(Value::array({first, Value{{"socialId", "1"}, {"appId", "second"}}}), wrapper));
  ASSERT_EQ(wrapper->getShareInstances().size(), 1u);
  EXPECT_EQ(wrapper->getShareInstances()[0]->params(), first);
  EXPECT_TRUE(wrapper->addShareInstanceWithSocial(Value{{"socialId", 1}, {"className", "SShareQQ"}}, nullptr));
  EXPECT_EQ(wrapper->getShareInstances().size(), 1u);
}

TEST_F(ShareWrapperTest, NetworksWithoutAClassOrThatFailToSetUpAreLoggedAndLeftOut) {
  ScopedNetworkClass qq("SShareQQ");
  ScopedNetworkClass sina("SShareSina");
  std::shared_ptr<SShareWrapper> wrapper;
  // Social 0 has no class and is logged as unsupported; 2 fails setup and is logged; 1 is kept.
  // The entry for 9 and the non-map entry are left out without a log line. Target 4 then has no
  // network, and adding Facebook fails because no class is registered for it.
  ASSERT_TRUE(start(Value::parse(R"([{"socialId":0},{"socialId":2,"broken":true},{"socialId":1},{"socialId":9},
                                        "not a map"])"), wrapper));
  EXPECT_EQ(socialsOf(wrapper->getShareInstances()), std::vector<std::uint64_t>{1});
  EXPECT_EQ(log_.lines(), (std::vector<std::string>{
                              "KDSDK:不支持id=0的分享",
                              "KDSDK:分享平台SShareSina初始化失败，未导入对应的Framework或初始化参数有误",
                          }));
  wrapper->doShareWithContentsToSocial(Value{{"text", "t"}}, 4);
  EXPECT_TRUE(CallLog::shared().calls().empty());
  EXPECT_FALSE(wrapper->addShareInstanceWithSocial(Value{{"socialId", 3}, {"className", "SShareFacebook"}}, nullptr));
}

TEST_F(ShareWrapperTest, WithoutConfigurationOnlyADemoAppTriesEveryNetwork) {
  struct Case {
    const char* what;
    std::optional<std::string> platformKey;  // none: no platform plug-in
    Value share;
    std::vector<std::uint64_t> socials;
    std::vector<std::string> lines;
  };
  const std::vector<std::string> demoLines = {"KDSDK:不支持id=0的分享", "KDSDK:不支持id=2的分享",
                                              "KDSDK:不支持id=3的分享"};
  const std::vector<std::string> warning = {"KDSDK:未配置分享参数(未使用分享模块请忽略此警告)"};
  // A demo key with no list, or an empty list, tries networks 0 to 3 with null params; only QQ is
  // registered, so the others are logged as unsupported. Any other key, no platform plug-in, or a
  // map instead of a list logs the single warning.
  for (const auto& c : {Case{"demo", "demo", nullptr, {1}, demoLines},
                        Case{"demo, empty list", "demo", Value::array(), {1}, demoLines},
                        Case{"other key", "testkey", nullptr, {}, warning},
                        Case{"no platform plug-in", std::nullopt, nullptr, {}, warning},
                        Case{"a map instead of a list", "testkey", Value{{"socialId", 1}}, {}, warning}}) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh SDK, environment and call log through TearDown and SetUp. log_ lives
    // across cases, so it is cleared by hand.
    TearDown();
    SetUp();
    log_.clear();
    ScopedNetworkClass qq("SShareQQ");
    std::optional<sdktest::ScopedPluginClass<KeyedPlatform>> platform;
    // The platform plug-in is registered under SPlatformWrapper only when the case names a key.
    if (c.platformKey) {
      KeyedPlatform::key = *c.platformKey;
      platform.emplace("SPlatformWrapper");
    }
    std::shared_ptr<SShareWrapper> wrapper;
    ASSERT_TRUE(start(c.share, wrapper));
    ASSERT_EQ(socialsOf(wrapper->getShareInstances()), c.socials);
    EXPECT_EQ(wrapper->isDemo(), c.platformKey == "demo");
    if (!c.socials.empty()) {
      EXPECT_TRUE(wrapper->getShareInstances()[0]->params().is_null());
    }
    EXPECT_EQ(log_.lines(), c.lines);
  }
}

TEST_F(ShareWrapperTest, WithoutNetworksEveryShareReportsThatSharingIsNotConfigured) {
  std::shared_ptr<SShareWrapper> wrapper;
  ASSERT_TRUE(start(nullptr, wrapper));
  auto module = KDSDKShare::getInstance();
  module->doShareWithContents(Value{{"text", "t"}});
  module->doShareWithContentsToSocial(Value{{"text", "t"}}, 2);
  module->doShareWithContentsToSocials(Value{{"text", "t"}}, {0, 2});
  EXPECT_FALSE(wrapper->isValid());
  // There are four reports: one for the untargeted share, one for target 2, and one for each of
  // the two targets 0 and 2.
  EXPECT_EQ(reports(), (std::vector<Report>(4, Report{1, kNoNetwork})));
}

TEST_F(ShareWrapperTest, SharesWithoutOneTargetCheckTheNetworksButShareNothing) {
  ScopedNetworkClass qq("SShareQQ");
  std::shared_ptr<SShareWrapper> wrapper;
  ASSERT_TRUE(start(Value::parse(R"([{"socialId":1}])"), wrapper));
  // With a network configured, these calls neither share nor report anything, as the empty call
  // log and reports show.
  wrapper->doShareWithContents(Value{{"text", "t"}});
  wrapper->doShareWithContentsToSocials(Value{{"text", "t"}}, {2, 3});
  EXPECT_TRUE(wrapper->isValid());
  EXPECT_TRUE(CallLog::shared().calls().empty());
  EXPECT_TRUE(reports().empty());
}

TEST_F(ShareWrapperTest, TheAppsReturnReachesEveryNetworkInOrder) {
  ScopedNetworkClass wechat("SShareWechat");
  ScopedNetworkClass qq("SShareQQ");
  std::shared_ptr<SShareWrapper> wrapper;
  ASSERT_TRUE(start(Value::parse(R"([{"socialId":1},{"socialId":0}])"), wrapper));
  auto& app = ui::Application::shared();
  // Each return callback reaches every network in configuration order, 1 then 0, before the next
  // callback is delivered.
  SPluginWrapper::applicationOpenURLOptions(app, "qq://back", Value::object());
  SPluginWrapper::applicationOpenURLSourceApplicationAnnotation(app, "wx://back", "other.app", nullptr);
  EXPECT_EQ(CallLog::shared().calls(),
            (std::vector<std::string>{"1 openURLOptions qq://back", "0 openURLOptions qq://back",
                                      "1 openURL wx://back other.app", "0 openURL wx://back other.app"}));
}

TEST_F(ShareWrapperTest, AShareResultCarriesTheNetworkTheTargetAndTheExtension) {
  ScopedNetworkClass qq("SShareQQ");
  std::shared_ptr<SShareWrapper> wrapper;
  ASSERT_TRUE(start(Value::parse(R"([{"socialId":1}])"), wrapper));
  struct Case {
    const char* what;
    Value contents;
    bool debug;
    std::function<void(SBaseShare&)> report;
    Report expected;
  };
  const Value withExtend{{"text", "t"}, {"extend", "role=7"}};
  const Value plain{{"text", "t"}};
  // The network's own map gains social_id, socialId, toSocialId, extend when the contents have
  // one, and debug "1" in debug mode. Those keys override the network's own, except debug, which
  // keeps "mine" when debug is off. A failure starts from the error's code and message.
  const std::vector<Case> cases = {
      {"success", withExtend, false, [](SBaseShare& n) { n.doShareSuccess(Value{{"postId", "p9"}}); },
       {0, Value{{"postId", "p9"}, {"social_id", 1}, {"socialId", 1}, {"toSocialId", 3}, {"extend", "role=7"}}}},
      {"success in debug", withExtend, true, [](SBaseShare& n) { n.doShareSuccess(Value{{"postId", "p9"}}); },
       {0, Value{{"postId", "p9"}, {"social_id", 1}, {"socialId", 1}, {"toSocialId", 3}, {"extend", "role=7"},
                 {"debug", "1"}}}},
      {"success without a map or extension", plain, false, [](SBaseShare& n) { n.doShareSuccess(nullptr); },
       {0, Value{{"social_id", 1}, {"socialId", 1}, {"toSocialId", 3}}}},
      {"cancel", withExtend, false, [](SBaseShare& n) { n.doShareFailure(SShareError::getShareCancel()); },
       {1, Value{{"code", "10"}, {"message", "分享取消"}, {"social_id", 1}, {"socialId", 1}, {"toSocialId", 3},
                 {"extend", "role=7"}}}},
      {"failure in debug", plain, true, [](SBaseShare& n) { n.doShareFailure(SShareError::getShareFailure()); },
       {1, Value{{"code", "11"}, {"message", "分享失败"}, {"social_id", 1}, {"socialId", 1}, {"toSocialId", 3},
                 {"debug", "1"}}}},
      {"failure without an error", plain, false, [](SBaseShare& n) { n.doShareFailure(nullptr); },
       {1, Value{{"social_id", 1}, {"socialId", 1}, {"toSocialId", 3}}}},
      {"keys of the network's own map are set over", plain, false,
       [](SBaseShare& n) { n.doShareSuccess(Value{{"socialId", "mine"}, {"debug", "mine"}}); },
       {0, Value{{"socialId", 1}, {"debug", "mine"}, {"social_id", 1}, {"toSocialId", 3}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clearReports();
    // SDataCenter is a singleton, so the debug flag is set for each case explicitly.
    SDataCenter::getInstance()->setDebugEnabled(c.debug);
    wrapper->doShareWithContentsToSocial(c.contents, 3);
    auto network = wrapper->getShareInstance(3);
    ASSERT_NE(network, nullptr) << "a network serves target 3";
    c.report(*network);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0], c.expected);
    EXPECT_TRUE(reports()[0].result["socialId"].is_number()) << "ids go as numbers";
    // After the report, the contents are cleared, but the social and target ids stay.
    EXPECT_FALSE(network->hasText()) << "the contents are forgotten after the report";
    EXPECT_EQ(network->shareText(), std::nullopt);
    EXPECT_EQ(network->shareExtend(), std::nullopt);
    EXPECT_EQ(network->social(), 1u);
    EXPECT_EQ(network->toSocial(), 3u);
  }
}

// With no message or nullopt, getShareFailure falls back to its default message; a message that is
// given replaces it.
TEST(SShareErrorTest, ShareErrorsHaveTheirCodesAndMessages) {
  struct Case {
    std::shared_ptr<SError> error;
    Value form;
  };
  for (const auto& c : {Case{SShareError::getShareCancel(), Value{{"code", "10"}, {"message", "分享取消"}}},
                        Case{SShareError::getShareFailure(), Value{{"code", "11"}, {"message", "分享失败"}}},
                        Case{SShareError::getShareFailure(std::nullopt), Value{{"code", "11"}, {"message", "分享失败"}}},
                        Case{SShareError::getShareFailure("网络不可用"), Value{{"code", "11"}, {"message", "网络不可用"}}}}) {
    EXPECT_EQ(c.error->getPropertys(), c.form);
  }
}

}  // namespace
