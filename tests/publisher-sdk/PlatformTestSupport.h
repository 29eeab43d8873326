#pragma once
// A platform plug-in built on the plug-in base, loaded under the channel plug-in's class name,
// and a fixture that starts the SDK against the publisher API stand-in over real HTTP and
// records what the platform module reports.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "SdkCoreTestSupport.h"
#include "foundation/Log.h"
#include "foundation/Value.h"
#include "publisher-sdk/SBasePluginPlatform.h"
#include "sandbox/PublisherApiServer.h"
#include "support/ui/UITestSupport.h"

namespace platformtest {

// Starts at once, records the hooks it is asked for (in sdktest::CallLog) and answers the
// anti-addiction hook with 2, as the channel's plug-in does.
class TestPlatform : public SBasePluginPlatform {
 public:
  std::optional<std::string> getPlatformKey() override { return "testkey"; }
  std::optional<std::string> getPlatformSDKVersion() override { return "9.9"; }
  void initSDK() override;
  void doLogin() override;
  void doPayByOrder(const std::shared_ptr<SPayOrder>& payOrder) override;
  void doPlatformAntiAddiction() override;

  // Every order handed over for payment, in the order they came.
  std::vector<std::shared_ptr<SPayOrder>> paidOrders;
};

// One report of the platform module.
struct Report {
  std::int64_t code;
  foundation::Value result;
};

class PlatformTest : public testing::Test {
 public:
  // A role that passes every check.
  static foundation::Value validRole();
  // The "data" of a verification reply.
  static foundation::Value userData();

 protected:
  void SetUp() override;
  void TearDown() override;

  std::shared_ptr<TestPlatform> plugin() const;
  std::vector<Report> reports() const;
  // Each runs the main run loop until what it names happened, and fails, saying what it waited
  // for, when time runs out first: ASSERT_TRUE(waitForReports(1)).
  // n reports came.
  testing::AssertionResult waitForReports(std::size_t n);
  // The statistics reply for label was handled.
  testing::AssertionResult waitForStatistics(const std::string& label, bool success = true);
  // An alert shows.
  testing::AssertionResult waitForAlert();
  // Verifies a login whose reply carries data, and waits for its report. Asserts: callers wrap
  // it in ASSERT_NO_FATAL_FAILURE.
  void logIn(foundation::Value data = userData());

  sandbox::PublisherApiServer server_;
  foundation::LogCapture log_;
  std::unique_ptr<testsupport::ScopedUIReset> ui_;

 private:
  sdktest::ScopedPluginClass<TestPlatform> pluginClass_{"SPlatformWrapper"};
  mutable std::mutex mutex_;
  std::vector<Report> reports_;
};

}  // namespace platformtest
