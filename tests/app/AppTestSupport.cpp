/*
 * Test scaffolding for the app shell: a platform plug-in registered under the plug-in class name
 * that records each call it gets into one shared PluginRecorder, plus the per-test set-up. The
 * recorder keeps the calls and the answers the plug-in gives back (autorotate, orientations, login
 * state) behind one mutex, so the plug-in may run on any thread while tests read copies.
 * AppShellTest::SetUp resets the SDK, the view controller and the recorder, then starts a local
 * host serving the game page and sets the game page's scheme and host to it; TearDown resets the
 * same three.
 */
#include "AppTestSupport.h"

#include "app/ViewController.h"
#include "foundation/ClassRegistry.h"
#include "publisher-sdk/KDSDK.h"
#include "web/Backend.h"

namespace apptest {
namespace {

// The registry name that ScopedPlatformPlugin registers the test plug-in under and removes it
// from.
constexpr const char* kPluginClass = "SPlatformWrapper";

class TestPlatformPlugin : public SPluginPlatform {
 public:
  void initialize() override { note("initialize"); }

  // Answers sampleUser only while the recorder's loggedIn is set, else an empty Value.
  foundation::Value getUser() override {
    return PluginRecorder::shared().loggedIn ? sampleUser() : foundation::Value();
  }
  // An empty optional is no answer, which leaves the caller its default; tests choose these
  // answers through the recorder.
  std::optional<bool> shouldAutorotate() override { return PluginRecorder::shared().autorotate(); }
  std::optional<unsigned> applicationSupportedInterfaceOrientationsForWindow(ui::Application&, ui::Window*) override {
    return PluginRecorder::shared().orientations();
  }

  void doLogin() override { note("doLogin"); }
  void doAccountSwitch() override { note("doAccountSwitch"); }
  void doPay(const foundation::Value& params) override { note("doPay:", params); }
  void doAntiAddictionQuery() override { note("doAntiAddictionQuery"); }
  void doEnterPlatform() override { note("doEnterPlatform"); }
  void onRoleLevelUpgrade(std::uint64_t level) override { note("onRoleLevelUpgrade:", level); }
  void onRoleNameUpdate(const std::string& name) override { note("onRoleNameUpdate:", name); }
  void setRoleInfo(const foundation::Value& params) override { note("setRoleInfo:", params); }

  void applicationDidFinishLaunchingWithOptions(ui::Application&, const foundation::Value& options) override {
    note("applicationDidFinishLaunchingWithOptions", options);
  }
  void applicationWillResignActive(ui::Application&) override { note("applicationWillResignActive"); }
  void applicationDidEnterBackground(ui::Application&) override { note("applicationDidEnterBackground"); }
  void applicationWillEnterForeground(ui::Application&) override { note("applicationWillEnterForeground"); }
  void applicationDidBecomeActive(ui::Application&) override { note("applicationDidBecomeActive"); }
  void applicationWillTerminate(ui::Application&) override { note("applicationWillTerminate"); }
  void applicationOpenURLSourceApplicationAnnotation(ui::Application&, const std::string& url,
                                                     const std::string& source, const foundation::Value& annotation) override {
    // The URL pieces travel as one object Value, so tests can compare them whole.
    note("applicationOpenURLSourceApplicationAnnotation", {{"url", url}, {"source", source}, {"annotation", annotation}});
  }
  void applicationOpenURLOptions(ui::Application&, const std::string& url, const foundation::Value& options) override {
    note("applicationOpenURLOptions", {{"url", url}, {"options", options}});
  }

 private:
  // Each note also records the calling thread's id, so tests can check which thread a plug-in call
  // ran on.
  static void note(const std::string& name, foundation::Value argument = foundation::Value()) {
    PluginRecorder::shared().add({name, std::move(argument), std::this_thread::get_id()});
  }
};

}  // namespace

PluginRecorder& PluginRecorder::shared() {
  static PluginRecorder recorder;
  return recorder;
}

void PluginRecorder::add(PluginCall call) {
  // The reaction is copied under the lock and run only after the lock is released, so a reaction
  // may call back into the recorder without re-entering the held mutex.
  std::function<void(const PluginCall&)> reaction;
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(call);
    reaction = reaction_;
  }
  if (reaction) reaction(call);
}

// Answers a copy, so callers can iterate it while other threads keep adding.
std::vector<PluginCall> PluginRecorder::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<std::string> PluginRecorder::names() const {
  std::vector<std::string> names;
  // names, count and last each work on one snapshot from calls(), so a call added meanwhile shows
  // only in a later query.
  for (const auto& call : calls()) names.push_back(call.name);
  return names;
}

std::size_t PluginRecorder::count(const std::string& name) const {
  std::size_t n = 0;
  for (const auto& call : calls()) n += call.name == name;
  return n;
}

std::optional<PluginCall> PluginRecorder::last(const std::string& name) const {
  auto all = calls();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    // Scans from the newest call, so with repeated names the latest one wins; empty when the name
    // never occurred.
    if (it->name == name) return *it;
  }
  return std::nullopt;
}

// Clears the answers, the reaction and the login state as well as the calls: afterwards the
// plug-in answers nothing and reports no user.
void PluginRecorder::clear() {
  std::lock_guard lock(mutex_);
  calls_.clear();
  autorotate_.reset();
  orientations_.reset();
  reaction_ = nullptr;
  loggedIn = false;
}

void PluginRecorder::setAutorotate(std::optional<bool> answer) {
  std::lock_guard lock(mutex_);
  autorotate_ = answer;
}

std::optional<bool> PluginRecorder::autorotate() const {
  std::lock_guard lock(mutex_);
  return autorotate_;
}

void PluginRecorder::setOrientations(std::optional<unsigned> answer) {
  std::lock_guard lock(mutex_);
  orientations_ = answer;
}

std::optional<unsigned> PluginRecorder::orientations() const {
  std::lock_guard lock(mutex_);
  return orientations_;
}

void PluginRecorder::setReaction(std::function<void(const PluginCall&)> reaction) {
  std::lock_guard lock(mutex_);
  reaction_ = std::move(reaction);
}

ScopedPlatformPlugin::ScopedPlatformPlugin() {
  // The factory makes a fresh TestPlatformPlugin each time it is called; the destructor removes
  // the entry, so the plug-in class exists only for the scope's lifetime.
  foundation::ClassRegistry::add<SPlugin>(kPluginClass, [] { return std::make_shared<TestPlatformPlugin>(); });
}

ScopedPlatformPlugin::~ScopedPlatformPlugin() { foundation::ClassRegistry::remove(kPluginClass); }

foundation::Value sampleUser() {
  return {{"userId", "u-1001"}, {"platformUserId", "1001"}, {"token", "t0k3n"},
          {"platformId", "1"},  {"appId", "1"},             {"extend", foundation::Value::object()}};
}

void AppShellTest::SetUp() {
  web::setBackend(web::Backend::Headless);
  KDSDK::resetForTests();
  ViewController::resetForTests();
  PluginRecorder::shared().clear();
  // ASSERT ends SetUp if the host cannot start, so no test runs without its game page.
  ASSERT_TRUE(host.start());
  host.setDefaultReply("page", sandbox::Reply::text(gamePage(), "text/html"));
  scheme.emplace("ORVANTA_GAME_PAGE_SCHEME", "http");
  gameHost.emplace("ORVANTA_GAME_PAGE_HOST", host.hostAndPort());
}

void AppShellTest::TearDown() {
  KDSDK::resetForTests();
  ViewController::resetForTests();
  PluginRecorder::shared().clear();
}

}  // namespace apptest
