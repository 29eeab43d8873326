#pragma once
// A platform plug-in for the app's tests, registered as "SPlatformWrapper" while a test runs:
// it writes down every operation the SDK forwards (with its argument and thread) and answers
// the queries as the test sets them.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Value.h"
#include "publisher-sdk/SPluginPlatform.h"
#include "sandbox/GamePageServer.h"
#include "support/TestSupport.h"

namespace apptest {

struct PluginCall {
  std::string name;  // "doPay:", "doLogin", "applicationWillTerminate", ...
  foundation::Value argument;
  std::thread::id thread;
};

class PluginRecorder {
 public:
  static PluginRecorder& shared();

  void add(PluginCall call);
  std::vector<PluginCall> calls() const;
  std::vector<std::string> names() const;
  std::size_t count(const std::string& name) const;
  // The last call of that name, or nothing.
  std::optional<PluginCall> last(const std::string& name) const;
  // Forgets the calls and every answer below.
  void clear();

  // Answers of the plug-in.
  std::atomic<bool> loggedIn{false};
  void setAutorotate(std::optional<bool> answer);
  std::optional<bool> autorotate() const;
  void setOrientations(std::optional<unsigned> answer);
  std::optional<unsigned> orientations() const;
  // Runs on the calling thread after each call is written down.
  void setReaction(std::function<void(const PluginCall&)> reaction);

 private:
  mutable std::mutex mutex_;
  std::vector<PluginCall> calls_;
  std::optional<bool> autorotate_;
  std::optional<unsigned> orientations_;
  std::function<void(const PluginCall&)> reaction_;
};

// The test plug-in class under the name the SDK loads, for the life of this object.
class ScopedPlatformPlugin {
 public:
  ScopedPlatformPlugin();
  ~ScopedPlatformPlugin();
  ScopedPlatformPlugin(const ScopedPlatformPlugin&) = delete;
  ScopedPlatformPlugin& operator=(const ScopedPlatformPlugin&) = delete;
};

// The user a verified login hands to the page.
foundation::Value sampleUser();

// Fresh SDK singletons, the test plug-in and a loopback game host with the settings that point
// the app at it, around every test of the app shell on the headless web engine.
class AppShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The page the host serves at the game's address.
  virtual std::string gamePage() const { return "<html><body></body></html>"; }

  sandbox::GamePageServer host;
  std::optional<testsupport::ScopedEnv> scheme;
  std::optional<testsupport::ScopedEnv> gameHost;
  ScopedPlatformPlugin pluginClass;
};

}  // namespace apptest
