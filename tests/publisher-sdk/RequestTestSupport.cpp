#include "RequestTestSupport.h"

#include <chrono>
#include <thread>

#include "foundation/UserDefaults.h"
#include "publisher-sdk/KDSDK.h"
#include "publisher-sdk/SAppInfo.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SPluginManager.h"
#include "publisher-sdk/SRequestCacheManager.h"
#include "support/TestSupport.h"

namespace requesttest {

void RequestTest::SetUp() {
  KDSDK::resetForTests();
  SRequestCacheManager::resetInstanceForTests();
  // The clear goes through a fresh manager, so it reaches the queue that was stored, not only a
  // singleton's memory.
  std::make_shared<SRequestCacheManager>()->clear();  // no stored queue from another test
  ASSERT_TRUE(server.start());
  auto dataCenter = SDataCenter::getInstance();
  dataCenter->setApiURL(server.baseURL());
  dataCenter->setAppInfo(std::make_shared<SAppInfo>(
      foundation::Value{{"name", "Orvanta"}, {"shortName", shortName}, {"direction", "1"}}));
  platform = std::make_shared<TestPlatform>();
  SPluginManager::getInstance()->addPlugin(platform);
}

void RequestTest::TearDown() {
  KDSDK::resetForTests();
  SRequestCacheManager::resetInstanceForTests();
  std::make_shared<SRequestCacheManager>()->clear();  // no stored queue from another test
}

SRequest::Success RequestTest::recordSuccess(const std::shared_ptr<Outcome>& outcome) {
  // Capturing the shared_ptr keeps the Outcome alive for a report that comes after run returned.
  return [outcome](const std::shared_ptr<SRequest>& request, const foundation::Value& reply) {
    // reports counts every call, so a request that reports twice shows 2.
    ++outcome->reports;
    outcome->reportedRequest = request;
    outcome->reply = reply;
  };
}

SRequest::Failure RequestTest::recordFailure(const std::shared_ptr<Outcome>& outcome) {
  return [outcome](const std::shared_ptr<SRequest>& request, const std::shared_ptr<SError>& error) {
    ++outcome->reports;
    outcome->reportedRequest = request;
    outcome->error = error;
  };
}

testing::AssertionResult RequestTest::run(const std::function<void(SRequest::Success, SRequest::Failure)>& start,
                                          Outcome* out) {
  auto outcome = std::make_shared<Outcome>();
  start(recordSuccess(outcome), recordFailure(outcome));
  if (!testsupport::waitFor([&] { return outcome->done(); }))
    return testing::AssertionFailure() << "the request reported neither success nor failure within 10 s";
  // out is written only when a report came.
  if (out) *out = *outcome;
  return testing::AssertionSuccess();
}

bool RequestTest::waitOffLoop(const std::function<bool()>& pred) {
  // Polls every millisecond with a 10-second deadline; the thread sleeps instead of running the
  // loop.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace requesttest
