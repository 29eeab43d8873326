#pragma once
// Test plug-ins and a fixture for the SDK core: each test starts and ends with fresh SDK
// singletons and registers the plug-in classes it wants for its own duration.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/ClassRegistry.h"
#include "publisher-sdk/KDSDK.h"
#include "publisher-sdk/SPlugin.h"

namespace sdktest {

// Registers T under a plug-in class name (base SPlugin) for the life of this object.
template <typename T>
class ScopedPluginClass {
 public:
  explicit ScopedPluginClass(std::string name) : name_(std::move(name)) {
    foundation::ClassRegistry::add<SPlugin>(name_, [] { return std::make_shared<T>(); });
  }
  ~ScopedPluginClass() { foundation::ClassRegistry::remove(name_); }
  ScopedPluginClass(const ScopedPluginClass&) = delete;
  ScopedPluginClass& operator=(const ScopedPluginClass&) = delete;

 private:
  std::string name_;
};

// Takes a plug-in class that the SDK itself contains out of the app for the life of this object,
// so a test starts from an app without it.
class ScopedMissingPluginClass {
 public:
  explicit ScopedMissingPluginClass(std::string name) : name_(std::move(name)) {
    foundation::ClassRegistry::add<SPlugin>(name_, [] { return std::shared_ptr<SPlugin>(); });
  }
  ~ScopedMissingPluginClass() { foundation::ClassRegistry::remove(name_); }
  ScopedMissingPluginClass(const ScopedMissingPluginClass&) = delete;
  ScopedMissingPluginClass& operator=(const ScopedMissingPluginClass&) = delete;

 private:
  std::string name_;
};

// What the test plug-ins were asked to do, in order, from any thread.
class CallLog {
 public:
  static CallLog& shared();
  void add(std::string call);
  std::vector<std::string> calls() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};

// Fresh SDK singletons and an empty call log around every test, in an app that contains only
// the plug-in classes the test registers (the SDK's own share plug-in is taken out).
class SdkCoreTest : public testing::Test {
 protected:
  void SetUp() override {
    KDSDK::resetForTests();
    CallLog::shared().clear();
  }
  void TearDown() override { KDSDK::resetForTests(); }

 private:
  ScopedMissingPluginClass withoutSharePlugin_{"SShareWrapper"};
};

}  // namespace sdktest
