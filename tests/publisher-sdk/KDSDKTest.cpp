// The start-up facade and the forwarding of the module operations to the loaded plug-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "SdkCoreTestSupport.h"
#include "foundation/Log.h"
#include "foundation/NamedException.h"
#include "publisher-sdk/KDSDKPlatform.h"
#include "publisher-sdk/KDSDKShare.h"
#include "publisher-sdk/SAppInfo.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SModuleManager.h"
#include "publisher-sdk/SPluginManager.h"
#include "publisher-sdk/SPluginPlatform.h"
#include "publisher-sdk/SPluginShare.h"
#include "ui/Color.h"

namespace {

using foundation::Value;
using sdktest::CallLog;

// A platform plug-in that records each operation with its argument and answers the queries
// from what the test sets.
class ForwardingPlatform : public SPluginPlatform {
 public:
  // Every instance reads these static answers. The test never holds the plug-in object the SDK
  // creates, so it steers the queries through class state instead. SetUp resets both, so answers
  // set in one test do not leak into the next.
  static inline Value user = nullptr;
  static inline bool userCenter = false;

  // Records the debug flag as the data centre holds it when initialize runs. The init test uses
  // this to check that a setDebug call made before initWithParams is already visible to the
  // plug-ins.
  void initialize() override {
    CallLog::shared().add(std::string("platform initialize debug=") +
                          (SDataCenter::getInstance()->debugEnabled() ? "1" : "0"));
  }
  void doLogin() override { CallLog::shared().add("doLogin"); }
  void doAccountSwitch() override { CallLog::shared().add("doAccountSwitch"); }
  void doPay(const Value& params) override { CallLog::shared().add("doPay " + params.dump()); }
  void doAntiAddictionQuery() override { CallLog::shared().add("doAntiAddictionQuery"); }
  void doEnterPlatform() override { CallLog::shared().add("doEnterPlatform"); }
  void onRoleLevelUpgrade(std::uint64_t level) override {
    CallLog::shared().add("onRoleLevelUpgrade " + std::to_string(level));
  }
  void onRoleNameUpdate(const std::string& name) override { CallLog::shared().add("onRoleNameUpdate " + name); }
  void setRoleInfo(const Value& params) override { CallLog::shared().add("setRoleInfo " + params.dump()); }
  void setHoverButtonLocation(std::uint64_t location) override {
    CallLog::shared().add("setHoverButtonLocation " + std::to_string(location));
  }
  void setHoverButtonHidden(bool hidden) override {
    CallLog::shared().add(std::string("setHoverButtonHidden ") + (hidden ? "1" : "0"));
  }
  // Returns the static user unchanged. The query test sets it to a plain string to check that
  // isLogined looks at the kind of value and not only at whether it is null.
  Value getUser() override {
    CallLog::shared().add("getUser");
    return user;
  }
  bool hasPlatformUserCenter() override {
    CallLog::shared().add("hasPlatformUserCenter");
    return userCenter;
  }
};

// Share plug-in that logs each share call with its contents and social ids as dumped JSON, so the
// forwarding test can compare exact strings.
class ForwardingShare : public SPluginShare {
 public:
  void initialize() override { CallLog::shared().add("share initialize"); }
  void doShareWithContents(const Value& contents) override {
    CallLog::shared().add("doShareWithContents " + contents.dump());
  }
  void doShareWithContentsToSocial(const Value& contents, std::uint64_t social) override {
    CallLog::shared().add("doShareWithContentsToSocial " + contents.dump() + " " + std::to_string(social));
  }
  void doShareWithContentsToSocials(const Value& contents, const std::vector<std::uint64_t>& socials) override {
    // Value(socials) turns the id vector into a JSON array, so {0, 5} is logged as [0,5].
    CallLog::shared().add("doShareWithContentsToSocials " + contents.dump() + " " + Value(socials).dump());
  }
};

// The base fixture's SetUp runs first. This one then clears the forwarding platform's static user
// and user-centre answers, so every test starts logged out.
class KDSDKTest : public sdktest::SdkCoreTest {
 protected:
  void SetUp() override {
    SdkCoreTest::SetUp();
    ForwardingPlatform::user = nullptr;
    ForwardingPlatform::userCenter = false;
  }
};

// Runs op and answers the named exception it raised (empty name when none).
foundation::NamedException raised(const std::function<void()>& op) {
  // Catches only NamedException, so any other exception escapes and fails the test. The {"", ""}
  // return lets callers read an empty name() as "nothing was raised".
  try {
    op();
  } catch (const foundation::NamedException& e) {
    return e;
  }
  return {"", ""};
}

// No plug-in class is registered here. The facade must still construct, and every module call,
// queries included, must throw a NamedException named getPlugin with a non-empty reason.
TEST_F(KDSDKTest, WithoutPlugInsTheSdkStartsAndEveryModuleOperationRaisesGetPlugin) {
  ASSERT_NO_THROW(KDSDK::getInstance());
  auto platform = KDSDKPlatform::getInstance();
  auto share = KDSDKShare::getInstance();
  const std::vector<std::function<void()>> operations = {
      [&] { platform->doLogin(); },
      [&] { platform->doPay(Value::object()); },
      [&] { platform->isLogined(); },
      [&] { platform->hasPlatformUserEnter(); },
      [&] { share->doShareWithContents(Value::object()); },
      [&] { share->doShareWithContentsToSocials(Value::object(), {1, 2}); },
  };
  // The index in each failure message shows which lambda in the list misbehaved.
  for (std::size_t i = 0; i < operations.size(); ++i) {
    auto e = raised(operations[i]);
    EXPECT_EQ(e.name(), "getPlugin") << "operation " << i;
    EXPECT_FALSE(e.reason().empty()) << "operation " << i;
  }
  // The platform and share modules give different reasons, so the text tells which kind of plug-in
  // is missing.
  EXPECT_NE(raised([&] { platform->doLogin(); }).reason(), raised([&] { share->doShareWithContents({}); }).reason());
}

// Only the share class is registered, for the lifetime of this scope. Platform calls still throw
// getPlugin, while the share call throws nothing, which raised reports as an empty name.
TEST_F(KDSDKTest, ModulesRaiseGetPluginWhenOnlyTheOtherKindOfPlugInIsLoaded) {
  sdktest::ScopedPluginClass<ForwardingShare> share("SShareWrapper");
  KDSDK::getInstance();
  EXPECT_EQ(raised([] { KDSDKPlatform::getInstance()->doLogin(); }).name(), "getPlugin");
  EXPECT_EQ(raised([] { KDSDKShare::getInstance()->doShareWithContents(Value::object()); }).name(), "");
}

TEST_F(KDSDKTest, InitWithoutParametersRaisesInitAndChangesNothing) {
  sdktest::ScopedPluginClass<ForwardingPlatform> platform("SPlatformWrapper");
  // Null, an empty object and an array are all rejected alike, each with the name init and the
  // same fixed reason.
  for (const Value& params : {Value(nullptr), Value::object(), Value::array({1})}) {
    auto e = raised([&] { KDSDK::getInstance()->initWithParams(params); });
    EXPECT_EQ(e.name(), "init") << params.dump();
    EXPECT_EQ(e.reason(), "初始化参数为空") << params.dump();
  }
  // After the rejections no app info is stored and the call log is empty. So the check runs before
  // any plug-in's initialize is reached.
  EXPECT_EQ(SDataCenter::getInstance()->appInfo(), nullptr);
  EXPECT_TRUE(CallLog::shared().calls().empty());
}

// Share is registered before platform, yet the expected log starts with the platform. The
// initialise order therefore comes from the SDK's own load order, not from registration order.
TEST_F(KDSDKTest, InitStoresTheAppInfoAndInitialisesThePlugInsInLoadOrderWithTheFinalDebugFlag) {
  sdktest::ScopedPluginClass<ForwardingShare> share("SShareWrapper");
  sdktest::ScopedPluginClass<ForwardingPlatform> platform("SPlatformWrapper");
  auto sdk = KDSDK::getInstance();
  sdk->setDebug(true);
  // direction is passed as the string "1" and comes back from SAppInfo as the unsigned number 1.
  sdk->initWithParams(Value{{"name", "Orvanta"}, {"shortName", "orvantakpw"}, {"direction", "1"}});

  auto info = SDataCenter::getInstance()->appInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->name(), "Orvanta");
  EXPECT_EQ(info->shortName(), "orvantakpw");
  EXPECT_EQ(info->direction(), 1u);
  // "debug=1" shows that the setDebug(true) call made before initWithParams reached the data
  // centre before the platform plug-in initialised.
  EXPECT_EQ(CallLog::shared().calls(), (std::vector<std::string>{"platform initialize debug=1", "share initialize"}));
}

// Each facade setter writes straight through to SDataCenter. The version answer is the fixed
// string "2.6".
TEST_F(KDSDKTest, SettersReachTheSettingsStore) {
  auto sdk = KDSDK::getInstance();
  EXPECT_EQ(sdk->getSDKVersion(), "2.6");
  sdk->setApiURL("https://fixed.test/");
  EXPECT_EQ(SDataCenter::getInstance()->getApiURL(), "https://fixed.test/");
  sdk->setCertificateColor(ui::Color::fromRGB255(10, 20, 30));
  EXPECT_EQ(SDataCenter::getInstance()->certificationColor(), ui::Color::fromRGB255(10, 20, 30));
  // The flag is set and then cleared, so setDebug(false) must actually turn it off rather than
  // only ever turning it on.
  sdk->setDebug(true);
  EXPECT_TRUE(SDataCenter::getInstance()->debugEnabled());
  sdk->setDebug(false);
  EXPECT_FALSE(SDataCenter::getInstance()->debugEnabled());
}

// isLogined and hasPlatformUserEnter have no hook of their own. They show up in the log as getUser
// and hasPlatformUserCenter.
TEST_F(KDSDKTest, EveryPlatformOperationIsForwardedWithItsArgument) {
  sdktest::ScopedPluginClass<ForwardingPlatform> platform("SPlatformWrapper");
  KDSDK::getInstance();
  auto module = KDSDKPlatform::getInstance();
  struct Case {
    std::function<void()> call;
    std::string seen;
  };
  const std::vector<Case> cases = {
      {[&] { module->doLogin(); }, "doLogin"},
      {[&] { module->doAccountSwitch(); }, "doAccountSwitch"},
      {[&] { module->doPay(Value{{"productId", "p"}}); }, R"(doPay {"productId":"p"})"},
      {[&] { module->doAntiAddictionQuery(); }, "doAntiAddictionQuery"},
      {[&] { module->doEnterPlatform(); }, "doEnterPlatform"},
      {[&] { module->onRoleLevelUpgrade(42); }, "onRoleLevelUpgrade 42"},
      {[&] { module->onRoleNameUpdate("新名字"); }, "onRoleNameUpdate 新名字"},
      {[&] { module->setRoleInfo(Value{{"roleId", "r"}}); }, R"(setRoleInfo {"roleId":"r"})"},
      {[&] { module->setHoverButtonLocation(3); }, "setHoverButtonLocation 3"},
      {[&] { module->setHoverButtonHidden(true); }, "setHoverButtonHidden 1"},
      {[&] { module->getUser(); }, "getUser"},
      {[&] { module->isLogined(); }, "getUser"},
      {[&] { module->hasPlatformUserCenter(); }, "hasPlatformUserCenter"},
      {[&] { module->hasPlatformUserEnter(); }, "hasPlatformUserCenter"},
  };
  for (const auto& c : cases) {
    CallLog::shared().clear();
    c.call();
    // The log is cleared before each case and must then hold exactly one entry. A module that
    // forwarded twice, or also called another hook, fails here.
    EXPECT_EQ(CallLog::shared().calls(), std::vector<std::string>{c.seen});
  }
}

TEST_F(KDSDKTest, QueriesAnswerWhatThePlugInAnswers) {
  sdktest::ScopedPluginClass<ForwardingPlatform> platform("SPlatformWrapper");
  KDSDK::getInstance();
  auto module = KDSDKPlatform::getInstance();
  // SetUp left the user null and the user centre false, so both queries start false.
  EXPECT_FALSE(module->isLogined());
  EXPECT_FALSE(module->hasPlatformUserEnter());

  ForwardingPlatform::user = Value{{"userId", "u1"}};
  ForwardingPlatform::userCenter = true;
  // isLogined turns true once getUser returns an object. hasPlatformUserEnter simply mirrors
  // hasPlatformUserCenter.
  EXPECT_TRUE(module->isLogined());
  EXPECT_EQ(module->getUser(), (Value{{"userId", "u1"}}));
  EXPECT_TRUE(module->hasPlatformUserCenter());
  EXPECT_TRUE(module->hasPlatformUserEnter());

  // A string is not an object, so isLogined is false even though the user is no longer null.
  ForwardingPlatform::user = "not a dictionary";
  EXPECT_FALSE(module->isLogined());
}

TEST_F(KDSDKTest, ShareOperationsAreForwardedToTheSharePlugIn) {
  sdktest::ScopedPluginClass<ForwardingShare> share("SShareWrapper");
  KDSDK::getInstance();
  auto module = KDSDKShare::getInstance();
  module->doShareWithContents(Value{{"text", "t"}});
  module->doShareWithContentsToSocial(Value{{"text", "t"}}, 4);
  module->doShareWithContentsToSocials(Value{{"text", "t"}}, {0, 5});
  // The contents and social ids arrive unchanged, and the log keeps the order of the three calls.
  EXPECT_EQ(CallLog::shared().calls(),
            (std::vector<std::string>{R"(doShareWithContents {"text":"t"})", R"(doShareWithContentsToSocial {"text":"t"} 4)",
                                      R"(doShareWithContentsToSocials {"text":"t"} [0,5])"}));
}

// The page host calls the facade from the main thread and the page's script thread at once.
TEST_F(KDSDKTest, OperationsFromTwoThreadsAllReachThePlugIn) {
  sdktest::ScopedPluginClass<ForwardingPlatform> platform("SPlatformWrapper");
  constexpr int kCalls = 500;
  KDSDK::getInstance();
  // Each thread looks up the module on every call. Only the counts are checked, because the
  // interleaving of the two threads varies from run to run.
  std::thread script([] {
    for (int i = 0; i < kCalls; ++i) KDSDKPlatform::getInstance()->doAntiAddictionQuery();
  });
  for (int i = 0; i < kCalls; ++i) KDSDKPlatform::getInstance()->doLogin();
  script.join();
  auto calls = CallLog::shared().calls();
  // If either thread lost a call, its count would fall short of kCalls (500).
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "doLogin"), kCalls);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "doAntiAddictionQuery"), kCalls);
}

TEST_F(KDSDKTest, TheSdkIsCreatedOnceWhicheverThreadAsksFirst) {
  sdktest::ScopedPluginClass<ForwardingPlatform> platform("SPlatformWrapper");
  std::shared_ptr<KDSDK> fromScript;
  // Both threads race to create the SDK first. Whichever wins, both must receive the same pointer.
  std::thread script([&] { fromScript = KDSDK::getInstance(); });
  auto fromMain = KDSDK::getInstance();
  script.join();
  EXPECT_EQ(fromMain, fromScript);
  // The managers hold exactly one plug-in and two modules, so the slower call loaded no second
  // set.
  EXPECT_EQ(SPluginManager::getInstance()->plugins().size(), 1u);
  EXPECT_EQ(SModuleManager::getInstance()->modules().size(), 2u);
}

// The base hooks only write their debug line, and only while the debug flag is on.
TEST_F(KDSDKTest, BaseHooksWriteTheirDebugLinesOnlyInDebugMode) {
  // The base classes are built directly, without the SDK, to exercise their default hook bodies.
  SPluginPlatform platform;
  SPluginShare share;
  struct Case {
    std::function<void()> call;
    std::string line;
  };
  const std::vector<Case> cases = {
      {[&] { platform.doLogin(); }, "KDSDK:SPluginPlatform::doLogin"},
      {[&] { platform.doAccountSwitch(); }, "KDSDK:SPluginPlatform::doAccountSwitch"},
      {[&] { platform.doPay(Value{{"productId", "p"}}); }, R"(KDSDK:SPluginPlatform::doPay params={"productId":"p"})"},
      {[&] { platform.doAntiAddictionQuery(); }, "KDSDK:SPluginPlatform::doAntiAddictionQuery"},
      {[&] { platform.doEnterPlatform(); }, "KDSDK:SPluginPlatform::doEnterPlatform"},
      {[&] { platform.onRoleLevelUpgrade(9); }, "KDSDK:SPluginPlatform::onRoleLevelUpgrade newRoleLevel=9"},
      {[&] { platform.onRoleNameUpdate("n"); }, "KDSDK:SPluginPlatform::onRoleNameUpdate newRoleName=n"},
      {[&] { platform.setRoleInfo(Value{{"roleId", "r"}}); }, R"(KDSDK:SPluginPlatform::setRoleInfo params={"roleId":"r"})"},
      {[&] { platform.setHoverButtonLocation(2); }, "KDSDK:SPluginPlatform::setHoverButtonLocation location=2"},
      {[&] { platform.setHoverButtonHidden(true); }, "KDSDK:SPluginPlatform::setHoverButtonHidden isHidden=1"},
      {[&] { share.doShareWithContents(Value{{"text", "t"}}); }, R"(KDSDK:SPluginShare::doShareWithContents contents={"text":"t"})"},
      {[&] { share.doShareWithContentsToSocial(Value{{"text", "t"}}, 4); },
       R"(KDSDK:SPluginShare::doShareWithContentsToSocial contents={"text":"t"}  social=4)"},
      {[&] { share.doShareWithContentsToSocials(Value{{"text", "t"}}, {1, 3}); },
       R"(KDSDK:SPluginShare::doShareWithContentsToSocials contents={"text":"t"}  socials=[1,3])"},
  };
  // Each case gets a fresh capture and runs twice: once with debug off, expecting no line, then
  // once with debug on, expecting exactly its line. Note the two spaces before the social part in
  // the share lines.
  for (const auto& c : cases) {
    foundation::LogCapture capture;
    // Turned off again at the start of every case, because the previous case ended with debug on.
    SDataCenter::getInstance()->setDebugEnabled(false);
    c.call();
    EXPECT_TRUE(capture.lines().empty()) << c.line;
    SDataCenter::getInstance()->setDebugEnabled(true);
    c.call();
    EXPECT_EQ(capture.lines(), std::vector<std::string>{c.line});
  }
  // Base defaults: no platform key, a null user and no user centre. The tags tell the platform
  // base (0) from the share base (1).
  EXPECT_EQ(platform.getPlatformKey(), std::nullopt);
  EXPECT_EQ(platform.getUser(), nullptr);
  EXPECT_FALSE(platform.hasPlatformUserCenter());
  EXPECT_EQ(platform.tag(), 0);
  EXPECT_EQ(share.tag(), 1);
}

}  // namespace
