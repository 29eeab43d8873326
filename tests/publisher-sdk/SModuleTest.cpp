// The module callback and its queue of results reported before a callback is set.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "SdkCoreTestSupport.h"
#include "publisher-sdk/SModule.h"
#include "publisher-sdk/SPluginManager.h"
#include "publisher-sdk/SPluginPlatform.h"
#include "publisher-sdk/SPluginShare.h"

namespace {

using foundation::Value;

// One (code, result) pair handed to a callback. The defaulted == lets whole delivery lists be
// compared.
struct Delivery {
  std::int64_t code;
  Value result;
  bool operator==(const Delivery&) const = default;
};

// Records every delivery made to it.
class Receiver {
 public:
  // The returned callback holds this receiver's pointer, so it must not be called after the
  // receiver is gone.
  SModule::Callback callback() {
    return [this](std::int64_t code, const Value& result) { deliveries.push_back({code, result}); };
  }
  std::vector<Delivery> deliveries;
};

// With no callback set, callbackWithAction queues each result as an SCallBackCache. setCallback
// replays them in order and empties the queue, and later results go straight through.
TEST(SModuleTest, ResultsBeforeTheCallbackAreDeliveredInOrderWhenItIsSetBeforeLaterOnes) {
  SModule module(0);
  module.callbackWithAction(3, Value{{"code", "11"}, {"message", "登录失败"}});
  module.callbackWithAction(6, nullptr);
  ASSERT_EQ(module.callBackCaches().size(), 2u);

  Receiver receiver;
  module.setCallback(receiver.callback());
  EXPECT_EQ(receiver.deliveries,
            (std::vector<Delivery>{{3, Value{{"code", "11"}, {"message", "登录失败"}}}, {6, nullptr}}));
  EXPECT_TRUE(module.callBackCaches().empty());

  module.callbackWithAction(8, Value{{"result", "2"}});
  ASSERT_EQ(receiver.deliveries.size(), 3u);
  EXPECT_EQ(receiver.deliveries.back(), (Delivery{8, Value{{"result", "2"}}}));
}

// Clearing the callback sends later results back to the queue. callback() then reports none, and
// the first queued entry keeps its action 4.
TEST(SModuleTest, AnAbsentCallbackQueuesAgainUntilTheNextOneIsSet) {
  SModule module(0);
  Receiver first;
  module.setCallback(first.callback());
  module.callbackWithAction(2, nullptr);
  module.setCallback(nullptr);
  module.callbackWithAction(4, nullptr);
  module.callbackWithAction(5, nullptr);

  EXPECT_EQ(first.deliveries, (std::vector<Delivery>{{2, nullptr}}));
  ASSERT_EQ(module.callBackCaches().size(), 2u);
  EXPECT_EQ(module.callBackCaches()[0]->action(), 4);
  EXPECT_FALSE(module.callback());

  Receiver second;
  module.setCallback(second.callback());
  EXPECT_EQ(second.deliveries, (std::vector<Delivery>{{4, nullptr}, {5, nullptr}}));
}

// setCallBackCaches installs a queue directly. runCallBackCaches with no callback leaves it
// intact, and once it has been emptied by a replay, running it again delivers nothing.
TEST(SModuleTest, ReplayingWithoutACallbackKeepsTheQueue) {
  SModule module(1);
  module.setCallBackCaches({std::make_shared<SCallBackCache>(0, Value{{"socialId", 1}}),
                            std::make_shared<SCallBackCache>(1, nullptr)});
  module.runCallBackCaches();
  EXPECT_EQ(module.callBackCaches().size(), 2u);

  Receiver receiver;
  module.setCallback(receiver.callback());
  EXPECT_EQ(receiver.deliveries, (std::vector<Delivery>{{0, Value{{"socialId", 1}}}, {1, nullptr}}));
  module.runCallBackCaches();  // nothing left: nothing delivered again
  EXPECT_EQ(receiver.deliveries.size(), 2u);
}

// A result reported from inside the callback is not delivered re-entrantly. It runs only after the
// current delivery returns, so begin/end pairs never nest.
TEST(SModuleTest, AResultReportedFromInsideTheCallbackFollowsTheOneBeingDelivered) {
  SModule module(0);
  std::vector<std::string> events;
  module.setCallback([&](std::int64_t code, const Value&) {
    events.push_back("begin " + std::to_string(code));
    if (code == 0) module.callbackWithAction(2, nullptr);
    events.push_back("end " + std::to_string(code));
  });
  module.callbackWithAction(0, nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"begin 0", "end 0", "begin 2", "end 2"}));
}

// setCallback replays at once. The first callback clears itself while handling 1, so 2 and 3 stay
// queued in order for the next callback.
TEST(SModuleTest, ACallbackTakenAwayDuringTheReplayLeavesTheRestQueuedInOrder) {
  SModule module(0);
  for (int code : {1, 2, 3}) module.callbackWithAction(code, nullptr);
  std::vector<std::int64_t> first;
  module.setCallback([&](std::int64_t code, const Value&) {
    first.push_back(code);
    module.setCallback(nullptr);
  });
  EXPECT_EQ(first, (std::vector<std::int64_t>{1}));

  Receiver second;
  module.setCallback(second.callback());
  EXPECT_EQ(second.deliveries, (std::vector<Delivery>{{2, nullptr}, {3, nullptr}}));
}

// The main thread and the page's script thread report at the same time while the host sets its
// callback: every result arrives exactly once, each thread's results in their order, and the
// callback never runs twice at once.
TEST(SModuleTest, ResultsFromTwoThreadsAreEachDeliveredOnceInTheirOrder) {
  // Each thread reports kPerThread results under its own code, 8 or 2, with "n" counting up from
  // 0. Results are then grouped by code to check the order per thread.
  constexpr int kPerThread = 2000;
  SModule module(0);
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::map<std::int64_t, std::vector<std::int64_t>> byThread;  // touched only inside the callback
  auto callback = [&](std::int64_t code, const Value& result) {
    // fetch_add returns the count from before the increment, so a nonzero value means another
    // invocation is still inside.
    if (inside.fetch_add(1) != 0) overlapped = true;
    byThread[code].push_back(result["n"].get<std::int64_t>());
    inside.fetch_sub(1);
  };

  std::atomic<bool> go{false};
  // Both threads spin on "go" so they start reporting together. setCallback then lands mid-stream,
  // splitting each thread's results between the replayed queue and direct delivery, and the
  // per-thread order must hold across that split.
  auto reporter = [&](std::int64_t code) {
    while (!go) std::this_thread::yield();
    for (int n = 0; n < kPerThread; ++n) module.callbackWithAction(code, Value{{"n", n}});
  };
  std::thread script(reporter, 8);
  std::thread main(reporter, 2);
  go = true;
  std::this_thread::yield();
  module.setCallback(callback);
  script.join();
  main.join();

  EXPECT_FALSE(overlapped);
  for (std::int64_t code : {2, 8}) {
    const auto& got = byThread[code];
    ASSERT_EQ(got.size(), static_cast<std::size_t>(kPerThread)) << "code " << code;
    for (int n = 0; n < kPerThread; ++n) ASSERT_EQ(got[n], n) << "code " << code;
  }
  // After both threads finish with a callback set, nothing may remain queued.
  EXPECT_TRUE(module.callBackCaches().empty());
}

TEST(SModuleTest, EachModuleUsesThePlugInOfItsKind) {
  struct Case {
    std::int64_t moduleTag;
    std::int64_t pluginTag;
  };
  // Modules 0 and 1 use plug-in tags 0 and 1. Any other tag, 2 and -1 included, falls back to 0.
  for (auto c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{-1, 0}}) {
    EXPECT_EQ(SModule(c.moduleTag).getPluginTag(), c.pluginTag) << "module " << c.moduleTag;
  }
}

// A platform plug-in that records the operations reached by name.
class NamedCallsPlatform : public SPluginPlatform {
 public:
  // Each override records its name and argument in the shared call log, so the call tests can
  // check what was reached and with what.
  void doLogin() override { sdktest::CallLog::shared().add("doLogin"); }
  void doPay(const Value& params) override { sdktest::CallLog::shared().add("doPay " + params.dump()); }
  void onRoleLevelUpgrade(std::uint64_t level) override {
    sdktest::CallLog::shared().add("onRoleLevelUpgrade " + std::to_string(level));
  }
  void setHoverButtonHidden(bool hidden) override {
    sdktest::CallLog::shared().add(std::string("setHoverButtonHidden ") + (hidden ? "1" : "0"));
  }
};

// A share plug-in that records the contents it is asked to share.
class NamedCallsShare : public SPluginShare {
 public:
  void doShareWithContents(const Value& contents) override {
    sdktest::CallLog::shared().add("doShareWithContents " + contents.dump());
  }
};

using SModuleFunctionTest = sdktest::SdkCoreTest;

// Names ending in ':' take an argument, so "doPay:" is supported and "doPay" is not. getUser and
// initialize answer without being overridden here. The share operation is answered only by module
// 1, and only once a share plug-in is loaded.
TEST_F(SModuleFunctionTest, NamedOperationsAreSupportedOnlyWhenThePlugInAnswersThem) {
  SModule platform(0);
  SModule share(1);
  EXPECT_FALSE(platform.isFunctionSupported("doLogin"));  // no plug-in loaded

  SPluginManager::getInstance()->addPlugin(std::make_shared<NamedCallsPlatform>());
  struct Case {
    SModule* module;
    const char* name;
    bool supported;
  };
  for (auto c : {Case{&platform, "doLogin", true}, Case{&platform, "doPay:", true},
                 Case{&platform, "getUser", true}, Case{&platform, "initialize", true},
                 Case{&platform, "doPay", false}, Case{&platform, "", false},
                 Case{&platform, "doShareWithContents:", false}, Case{&share, "doShareWithContents:", false}}) {
    EXPECT_EQ(c.module->isFunctionSupported(c.name), c.supported) << c.name << " on module " << c.module->tag();
  }

  SPluginManager::getInstance()->addPlugin(std::make_shared<NamedCallsShare>());
  EXPECT_TRUE(share.isFunctionSupported("doShareWithContents:"));
  // A name must match the operation exactly, so a longer selector with an extra part is not
  // supported.
  EXPECT_FALSE(share.isFunctionSupported("doShareWithContents:toSocial:"));
}

// The expected log shows how arguments are handed over. callFunction on an argument-taking name
// passes null, and the text "12" reaches the level parameter as 12. An unknown name runs nothing
// and logs nothing.
TEST_F(SModuleFunctionTest, CallingByNameRunsThePlugInsOperationWithItsArgument) {
  SPluginManager::getInstance()->addPlugin(std::make_shared<NamedCallsPlatform>());
  SPluginManager::getInstance()->addPlugin(std::make_shared<NamedCallsShare>());
  SModule platform(0);
  SModule share(1);

  platform.callFunction("doLogin");
  platform.callFunctionWithParam("doPay:", Value{{"productId", "p1"}});
  platform.callFunction("doPay:");
  platform.callFunctionWithParam("onRoleLevelUpgrade:", "12");
  platform.callFunctionWithParam("setHoverButtonHidden:", true);
  platform.callFunction("noSuchOperation");
  share.callFunctionWithParam("doShareWithContents:", Value{{"text", "t"}});

  EXPECT_EQ(sdktest::CallLog::shared().calls(),
            (std::vector<std::string>{"doLogin", R"(doPay {"productId":"p1"})", "doPay null",
                                      "onRoleLevelUpgrade 12", "setHoverButtonHidden 1",
                                      R"(doShareWithContents {"text":"t"})"}));
}

}  // namespace
