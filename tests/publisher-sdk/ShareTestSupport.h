#pragma once
// A share network of the tests' own, registered under a network's class name, and a fixture that
// starts the SDK with a "share" configuration of the test's choosing and records what the share
// module reports.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "SdkCoreTestSupport.h"
#include "foundation/ClassRegistry.h"
#include "foundation/Log.h"
#include "foundation/Value.h"
#include "publisher-sdk/SBaseShare.h"
#include "publisher-sdk/SShareWrapper.h"
#include "support/TestSupport.h"

namespace sharetest {

// Keeps the contents of a share and records it in sdktest::CallLog as
// "<social> share to <target>"; it reports when the test tells it to (as a network does once
// its app returns). A configuration entry with "broken" true fails its setup.
class TestNetwork : public SBaseShare {
 public:
  bool initWithSocial(std::uint64_t social, const foundation::Value& params) override;
  void doShareWithContentsToSocial(const foundation::Value& contents, std::uint64_t toSocial) override;
  void applicationOpenURLSourceApplicationAnnotation(ui::Application& application, const std::string& url,
                                                     const std::string& sourceApplication,
                                                     const foundation::Value& annotation) override;
  void applicationOpenURLOptions(ui::Application& application, const std::string& url,
                                 const foundation::Value& options) override;
};

// Puts TestNetwork in the app under a network's class name for the life of this object.
class ScopedNetworkClass {
 public:
  explicit ScopedNetworkClass(std::string name);
  ~ScopedNetworkClass();
  ScopedNetworkClass(const ScopedNetworkClass&) = delete;
  ScopedNetworkClass& operator=(const ScopedNetworkClass&) = delete;

 private:
  std::string name_;
};

// One report of the share module.
struct Report {
  std::int64_t code;
  foundation::Value result;
  bool operator==(const Report&) const = default;
};

void PrintTo(const Report& report, std::ostream* os);

class ShareTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the SDK parameters with this "share" item (none when null), creates the SDK, which
  // loads its plug-ins by name, and initialises them; the share plug-in goes to wrapper. Fails
  // when there is none: ASSERT_TRUE(start(share, wrapper)).
  testing::AssertionResult start(const foundation::Value& share, std::shared_ptr<SShareWrapper>& wrapper);
  std::vector<Report> reports() const { return reports_; }
  void clearReports() { reports_.clear(); }

  foundation::LogCapture log_;

 private:
  testsupport::TempDir bundle_;
  std::optional<testsupport::ScopedEnv> env_;
  std::vector<Report> reports_;
};

}  // namespace sharetest
