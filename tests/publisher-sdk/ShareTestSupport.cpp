/*
 * Implements the test share network, its scoped class registration and the share fixture.
 * TestNetwork lets SBaseShare do the real work of setting up and storing contents, then writes
 * each call it receives into sdktest::CallLog. ScopedNetworkClass puts TestNetwork into
 * foundation::ClassRegistry under a network's class name. ShareTest points ORVANTA_BUNDLE at a
 * temporary folder and resets the main bundle so that folder is read. start then writes
 * sdkParams.json into that folder before it creates the SDK and initialises its plug-ins, so the
 * configuration is in place before the plug-ins are initialised.
 */
#include "ShareTestSupport.h"

#include <filesystem>
#include <fstream>

#include "foundation/Bundle.h"
#include "foundation/ValueText.h"
#include "publisher-sdk/KDSDK.h"
#include "publisher-sdk/KDSDKShare.h"
#include "publisher-sdk/SPluginManager.h"

namespace sharetest {

using foundation::Value;
using sdktest::CallLog;

// The base setup runs and stores the parameters, but the result depends only on the entry's
// "broken" key: when it is true, the wrapper sees a failed setup.
bool TestNetwork::initWithSocial(std::uint64_t social, const Value& params) {
  SBaseShare::initWithSocial(social, params);
  return !foundation::boolValue(foundation::member(params, "broken"));
}

void TestNetwork::doShareWithContentsToSocial(const Value& contents, std::uint64_t toSocial) {
  SBaseShare::doShareWithContentsToSocial(contents, toSocial);
  // This is logged after the base call, so the contents are already stored; network 1 sharing to
  // target 2 gives "1 share to 2".
  CallLog::shared().add(std::to_string(social()) + " share to " + std::to_string(toSocial));
}

void TestNetwork::applicationOpenURLSourceApplicationAnnotation(ui::Application&, const std::string& url,
                                                                const std::string& sourceApplication,
                                                                const Value&) {
  CallLog::shared().add(std::to_string(social()) + " openURL " + url + " " + sourceApplication);
}

void TestNetwork::applicationOpenURLOptions(ui::Application&, const std::string& url, const Value&) {
  CallLog::shared().add(std::to_string(social()) + " openURLOptions " + url);
}

ScopedNetworkClass::ScopedNetworkClass(std::string name) : name_(std::move(name)) {
  foundation::ClassRegistry::add<SBaseShare>(name_, [] { return std::make_shared<TestNetwork>(); });
}

ScopedNetworkClass::~ScopedNetworkClass() { foundation::ClassRegistry::remove(name_); }

void PrintTo(const Report& report, std::ostream* os) { *os << report.code << " " << report.result.dump(); }

void ShareTest::SetUp() {
  KDSDK::resetForTests();
  CallLog::shared().clear();
  // The variable must be set before resetMain, so the next main-bundle lookup reads the temporary
  // folder; TearDown drops the variable and resets again, so later tests do not see this folder.
  env_.emplace("ORVANTA_BUNDLE", bundle_.path().string());
  foundation::Bundle::resetMain();
}

void ShareTest::TearDown() {
  KDSDK::resetForTests();
  env_.reset();
  foundation::Bundle::resetMain();
}

testing::AssertionResult ShareTest::start(const Value& share, std::shared_ptr<SShareWrapper>& wrapper) {
  // The "platform" map is always written, and "share" is written only when the test passes a
  // non-null value.
  Value params{{"platform", Value::object()}};
  if (!share.is_null()) params["share"] = share;
  auto folder = bundle_.path() / "SResources.bundle";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "sdkParams.json") << params.dump();

  KDSDK::getInstance();
  // The callback is set before the plug-ins are initialised, and it appends each code and result
  // to reports_ in the order they arrive.
  KDSDKShare::getInstance()->setCallback(
      [this](std::int64_t code, const Value& result) { reports_.push_back({code, result}); });
  SPluginManager::getInstance()->initialize();
  // Tag 1 is the share plug-in's slot; the cast gives null when that slot holds no SShareWrapper,
  // which start turns into a failure.
  wrapper = std::dynamic_pointer_cast<SShareWrapper>(SPluginManager::getInstance()->getPlugin(1));
  if (!wrapper) return testing::AssertionFailure() << "the SDK loaded no share plug-in";
  return testing::AssertionSuccess();
}

}  // namespace sharetest
