#pragma once
// A fixture for the request layer: the publisher API stand-in on loopback as the API base, the
// app info of this game and a platform plug-in whose answers a test can change.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"
#include "publisher-sdk/SError.h"
#include "publisher-sdk/SPluginPlatform.h"
#include "publisher-sdk/SRequest.h"
#include "sandbox/PublisherApiServer.h"

namespace requesttest {

class TestPlatform : public SPluginPlatform {
 public:
  std::optional<std::string> getPlatformKey() override { return key; }
  std::optional<std::string> getPlatformSDKVersion() override { return version; }
  foundation::Value getPlatformSDKParams() override { return sdkParams; }
  foundation::Value getCustomRequestParams() override { return customParams; }

  std::optional<std::string> key = "testkey";
  std::optional<std::string> version = "3.1";
  foundation::Value sdkParams;
  foundation::Value customParams;
};

// What one request reported.
struct Outcome {
  int reports = 0;
  std::shared_ptr<SRequest> reportedRequest;
  std::optional<foundation::Value> reply;
  std::shared_ptr<SError> error;
  bool done() const { return reports > 0; }
};

class RequestTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Callbacks that record into outcome, which they share: a report may still come after the test
  // stopped waiting for it.
  SRequest::Success recordSuccess(const std::shared_ptr<Outcome>& outcome);
  SRequest::Failure recordFailure(const std::shared_ptr<Outcome>& outcome);
  // Starts a request with recording callbacks and runs the main loop until it reports; what it
  // reported goes to out. Fails when no report comes: ASSERT_TRUE(run(start, &outcome)).
  testing::AssertionResult run(const std::function<void(SRequest::Success, SRequest::Failure)>& start,
                               Outcome* out = nullptr);
  // Waits on real time without running the main run loop, so no reply can be handled; false
  // when 10 seconds pass first.
  static bool waitOffLoop(const std::function<bool()>& pred);

  std::string shortName = "orvantakpw";
  sandbox::PublisherApiServer server;
  std::shared_ptr<TestPlatform> platform;
};

}  // namespace requesttest
