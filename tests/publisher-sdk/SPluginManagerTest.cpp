// Loading the plug-ins by class name, and passing the application's events to them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "SdkCoreTestSupport.h"
#include "ui/Application.h"
#include "publisher-sdk/KDSDKPlatform.h"
#include "publisher-sdk/KDSDKShare.h"
#include "publisher-sdk/SModuleManager.h"
#include "publisher-sdk/SPluginManager.h"
#include "publisher-sdk/SPluginPlatform.h"
#include "publisher-sdk/SPluginShare.h"
#include "publisher-sdk/SPluginWrapper.h"

namespace {

using foundation::Value;
using sdktest::CallLog;

// Records every application event under a prefix that names the plug-in.
template <typename Base>
class EventRecorder : public Base {
 public:
  // The prefix is fixed per subclass, so every log entry reads "prefix: event" and a single shared
  // log can show which plug-in saw an event and in what order.
  explicit EventRecorder(std::string prefix) : prefix_(std::move(prefix)) {}

  void initialize() override { record("initialize"); }
  void applicationDidFinishLaunchingWithOptions(ui::Application&, const Value& options) override {
    record("didFinishLaunching " + options.dump());
  }
  void applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application&, const std::string& token) override {
    record("didRegister " + token);
  }
  void applicationDidReceiveRemoteNotification(ui::Application&, const Value& info) override {
    record("remoteNotification " + info.dump());
  }
  void applicationDidReceiveRemoteNotificationFetchCompletionHandler(
      ui::Application&, const Value& info, const SPlugin::FetchCompletionHandler& done) override {
    record("remoteNotificationFetch " + info.dump());
    // The handler runs only when one was passed, and it always gets 1; the event test checks that
    // value to show the caller's handler reached the plug-in.
    if (done) done(1);
  }
  void applicationDidReceiveLocalNotification(ui::Application&, const Value& notification) override {
    record("localNotification " + notification.dump());
  }
  void applicationWillResignActive(ui::Application&) override { record("willResignActive"); }
  void applicationDidEnterBackground(ui::Application&) override { record("didEnterBackground"); }
  void applicationWillEnterForeground(ui::Application&) override { record("willEnterForeground"); }
  void applicationDidBecomeActive(ui::Application&) override { record("didBecomeActive"); }
  void applicationWillTerminate(ui::Application&) override { record("willTerminate"); }
  void applicationOpenURLSourceApplicationAnnotation(ui::Application&, const std::string& url,
                                                     const std::string& source, const Value& annotation) override {
    // The source and the dumped annotation are joined by spaces, so a null annotation shows up as
    // "null" in the expected line.
    record("openURL " + url + " " + source + " " + annotation.dump());
  }
  void applicationOpenURLOptions(ui::Application&, const std::string& url, const Value& options) override {
    record("openURLOptions " + url + " " + options.dump());
  }

 private:
  // Every recorder writes to the one shared CallLog, so the order of entries across plug-ins is
  // the order in which they were called.
  void record(const std::string& what) { CallLog::shared().add(prefix_ + ": " + what); }
  std::string prefix_;
};

class RecordingPlatform : public EventRecorder<SPluginPlatform> {
 public:
  RecordingPlatform() : EventRecorder("platform") {}
};

class RecordingShare : public EventRecorder<SPluginShare> {
 public:
  RecordingShare() : EventRecorder("share") {}
};

// Answers the orientation questions the way the channel's plug-in does.
class OrientedPlatform : public SPluginPlatform {
 public:
  // A fixed answer that the orientation test expects to see unchanged through SPluginWrapper.
  std::optional<unsigned> applicationSupportedInterfaceOrientationsForWindow(ui::Application&, ui::Window*) override {
    return 24u;
  }
  std::optional<bool> shouldAutorotate() override { return false; }
};

// Tags are collected in the manager's own order, so comparing against {0, 1} checks the load
// order, not just which plug-ins are present.
std::vector<std::int64_t> tagsOf(const std::vector<std::shared_ptr<SPlugin>>& plugins) {
  std::vector<std::int64_t> tags;
  for (const auto& p : plugins) tags.push_back(p->tag());
  return tags;
}

ui::Application& anApplication() { return ui::Application::shared(); }

using PluginLoadingTest = sdktest::SdkCoreTest;

TEST_F(PluginLoadingTest, LoadsWhicheverPlugInClassesTheAppContainsPlatformFirst) {
  struct Case {
    const char* what;
    bool platform;
    bool share;
    std::vector<std::int64_t> tags;
  };
  // In these cases the platform plug-in carries tag 0 and the share plug-in tag 1, and the
  // expected lists put the platform first whenever both are present.
  for (const auto& c : {Case{"neither", false, false, {}}, Case{"platform only", true, false, {0}},
                        Case{"share only", false, true, {1}}, Case{"both", true, true, {0, 1}}}) {
    SCOPED_TRACE(c.what);
    // Each case needs a fresh SDK, so the plug-in classes registered for this case are the ones
    // loaded by the next getInstance.
    KDSDK::resetForTests();
    // Held in optionals so that a class is registered only when its case asks for it, and
    // unregistered when the iteration ends.
    std::optional<sdktest::ScopedPluginClass<RecordingShare>> share;
    std::optional<sdktest::ScopedPluginClass<RecordingPlatform>> platform;
    // Registered share first: the load order must not follow the registration order.
    if (c.share) share.emplace("SShareWrapper");
    if (c.platform) platform.emplace("SPlatformWrapper");

    ASSERT_NO_THROW(KDSDK::getInstance());
    EXPECT_EQ(tagsOf(SPluginManager::getInstance()->plugins()), c.tags);
    // Both modules are present in every case, whether or not any plug-in class was found.
    ASSERT_EQ(SModuleManager::getInstance()->modules().size(), 2u);
    EXPECT_EQ(SModuleManager::getInstance()->getModule(0), KDSDKPlatform::getInstance());
    EXPECT_EQ(SModuleManager::getInstance()->getModule(1), KDSDKShare::getInstance());
  }
}

// OrientedPlatform is also an SPluginPlatform and reports the same tag as `first`, so it is
// refused. The null add is ignored, and looking up a tag nobody holds yields null.
TEST_F(PluginLoadingTest, APlugInOrModuleWithATakenTagIsDropped) {
  auto manager = SPluginManager::getInstance();
  auto first = std::make_shared<RecordingPlatform>();
  manager->addPlugin(first);
  manager->addPlugin(std::make_shared<OrientedPlatform>());
  manager->addPlugin(nullptr);
  ASSERT_EQ(manager->plugins().size(), 1u);
  EXPECT_EQ(manager->getPlugin(0), first);
  EXPECT_EQ(manager->getPlugin(1), nullptr);

  auto modules = SModuleManager::getInstance();
  // A second module constructed with tag 0 must be refused in the same way as the plug-in above.
  auto module = std::make_shared<SModule>(0);
  modules->addModule(module);
  modules->addModule(std::make_shared<SModule>(0));
  ASSERT_EQ(modules->modules().size(), 1u);
  EXPECT_EQ(modules->getModule(0), module);
  EXPECT_EQ(modules->getModule(1), nullptr);

  // After unloading, the plug-in list is empty.
  manager->unLoadAllPlugins();
  EXPECT_TRUE(manager->plugins().empty());
}

TEST_F(PluginLoadingTest, EveryApplicationEventReachesEveryPlugInInLoadOrder) {
  // Here the platform is registered first, but the expected log order comes from load order; the
  // loading test shows the two orders are independent.
  sdktest::ScopedPluginClass<RecordingPlatform> platform("SPlatformWrapper");
  sdktest::ScopedPluginClass<RecordingShare> share("SShareWrapper");
  KDSDK::getInstance();
  auto& app = anApplication();

  struct Case {
    std::function<void()> send;
    std::string seen;
  };
  // This stays empty unless some plug-in calls the completion handler that the wrapper passes
  // through.
  std::optional<std::uint64_t> fetched;
  const std::vector<Case> cases = {
      {[&] { SPluginWrapper::applicationDidFinishLaunchingWithOptions(app, Value{{"k", 1}}); },
       R"(didFinishLaunching {"k":1})"},
      {[&] { SPluginWrapper::applicationDidRegisterForRemoteNotificationsWithDeviceToken(app, "tok"); }, "didRegister tok"},
      {[&] { SPluginWrapper::applicationDidReceiveRemoteNotification(app, Value{{"n", 1}}); },
       R"(remoteNotification {"n":1})"},
      {[&] {
         SPluginWrapper::applicationDidReceiveRemoteNotificationFetchCompletionHandler(
             app, Value{{"n", 2}}, [&](std::uint64_t r) { fetched = r; });
       },
       R"(remoteNotificationFetch {"n":2})"},
      {[&] { SPluginWrapper::applicationDidReceiveLocalNotification(app, Value{{"l", 1}}); },
       R"(localNotification {"l":1})"},
      {[&] { SPluginWrapper::applicationWillResignActive(app); }, "willResignActive"},
      {[&] { SPluginWrapper::applicationDidEnterBackground(app); }, "didEnterBackground"},
      {[&] { SPluginWrapper::applicationWillEnterForeground(app); }, "willEnterForeground"},
      {[&] { SPluginWrapper::applicationDidBecomeActive(app); }, "didBecomeActive"},
      {[&] { SPluginWrapper::applicationWillTerminate(app); }, "willTerminate"},
      {[&] { SPluginWrapper::applicationOpenURLSourceApplicationAnnotation(app, "x://r", "src", nullptr); },
       "openURL x://r src null"},
      {[&] { SPluginWrapper::applicationOpenURLOptions(app, "x://o", Value::object()); }, "openURLOptions x://o {}"},
  };
  for (const auto& c : cases) {
    // The log is cleared before each event, so the comparison sees only the entries that event
    // produced.
    CallLog::shared().clear();
    c.send();
    // Exactly two entries are expected: one event reaches every plug-in once, the platform before
    // the share.
    EXPECT_EQ(CallLog::shared().calls(), (std::vector<std::string>{"platform: " + c.seen, "share: " + c.seen}));
  }
  // Both plug-ins call the handler with 1. The later call overwrites the earlier one, so the
  // result is 1 either way.
  EXPECT_EQ(fetched, 1u);
}

// No plug-in classes are registered here, so loading finds nothing to call.
TEST_F(PluginLoadingTest, EventsWithoutPlugInsDoNothingAndQueriesAnswerAbsent) {
  KDSDK::getInstance();
  auto& app = anApplication();
  SPluginWrapper::applicationDidBecomeActive(app);
  SPluginWrapper::applicationOpenURLOptions(app, "x://o", Value::object());
  EXPECT_TRUE(CallLog::shared().calls().empty());
  // With no plug-in to ask, the wrapper gives no answer instead of a default value.
  EXPECT_EQ(SPluginWrapper::applicationSupportedInterfaceOrientationsForWindow(app, nullptr), std::nullopt);
  EXPECT_EQ(SPluginWrapper::shouldAutorotate(), std::nullopt);
}

TEST_F(PluginLoadingTest, OrientationQueriesAnswerWhatThePlatformPlugInAnswers) {
  auto& app = anApplication();
  {
    // RecordingPlatform does not override the orientation queries, so even with a platform loaded
    // the wrapper is expected to answer absent.
    sdktest::ScopedPluginClass<RecordingPlatform> silent("SPlatformWrapper");
    KDSDK::getInstance();
    EXPECT_EQ(SPluginWrapper::applicationSupportedInterfaceOrientationsForWindow(app, nullptr), std::nullopt);
    EXPECT_EQ(SPluginWrapper::shouldAutorotate(), std::nullopt);
  }
  // The scoped class above was unregistered when its block ended. Resetting makes the next
  // getInstance load OrientedPlatform in its place.
  KDSDK::resetForTests();
  sdktest::ScopedPluginClass<OrientedPlatform> oriented("SPlatformWrapper");
  KDSDK::getInstance();
  EXPECT_EQ(SPluginWrapper::applicationSupportedInterfaceOrientationsForWindow(app, nullptr), 24u);
  // The plug-in's false must come through as a present false, not as absent.
  EXPECT_EQ(SPluginWrapper::shouldAutorotate(), false);
}

}  // namespace
