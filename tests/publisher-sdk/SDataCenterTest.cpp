// The settings store: the SDK parameters file, the API base by marketing area and the request
// language.
#include <gtest/gtest.h>

#include <fstream>
#include <list>
#include <optional>

#include "SdkCoreTestSupport.h"
#include "foundation/Bundle.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "publisher-sdk/SAppInfo.h"
#include "publisher-sdk/SDataCenter.h"
#include "support/TestSupport.h"
#include "ui/ViewController.h"

namespace {

using foundation::Value;

// A main bundle of the test's own, with whatever SResources files the test writes.
class SDataCenterBundleTest : public sdktest::SdkCoreTest {
 protected:
  // Points the main bundle at the test's temporary directory, then resets it so that the next
  // lookup uses that directory.
  void SetUp() override {
    SdkCoreTest::SetUp();
    env_.emplace("ORVANTA_BUNDLE", dir_.path().string());
    foundation::Bundle::resetMain();
  }
  void TearDown() override {
    // The variable is restored before the bundle is reset, so that later tests find the shipped
    // bundle again.
    env_.reset();
    foundation::Bundle::resetMain();
    SdkCoreTest::TearDown();
  }
  // Creates the SResources.bundle folder on first use; it returns the path without writing
  // anything.
  std::filesystem::path resource(const std::string& name) {
    auto folder = dir_.path() / "SResources.bundle";
    std::filesystem::create_directories(folder);
    return folder / name;
  }
  void writeResource(const std::string& name, const std::string& text) { std::ofstream(resource(name)) << text; }

 private:
  testsupport::TempDir dir_;
  // Kept in an optional so the variable can be set only after the base SetUp and dropped before
  // the bundle resets.
  std::optional<testsupport::ScopedEnv> env_;
};

TEST_F(SDataCenterBundleTest, AFileThatIsNotJsonIsLoggedAndTheSecondNameIsUsed) {
  writeResource("sdkParams.json", "{not json");
  // The second file name, tried when the first is unusable.
  writeResource("SSdkParams.json", R"({"platform": {"s_channel_id": "9"}, "share": [{"socialId": 1}]})");
  foundation::LogCapture capture;
  auto center = SDataCenter::getInstance();

  EXPECT_EQ(center->getSDKParams()["platform"], (Value{{"s_channel_id", "9"}}));
  EXPECT_EQ(center->getPlatformSDKParams(), (Value{{"s_channel_id", "9"}}));
  EXPECT_EQ(center->getShareSDKParams(), Value::array({Value{{"socialId", 1}}}));
  // Exactly one line is logged: the first file's parse error. The good second file logs nothing.
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.lines()[0].starts_with("KDSDK:SDataCenter::getSDKParams error is ")) << capture.lines()[0];
}

// The file reader takes regular files of at most 64 MiB: a folder in the file's place, or a file
// larger than any parameters file, is reported as unreadable, and the second name is used.
TEST_F(SDataCenterBundleTest, AFileThatCannotBeReadIsLoggedAndTheSecondNameIsUsed) {
  writeResource("SSdkParams.json", R"({"platform": {"apple_id": "2"}})");
  for (bool folder : {true, false}) {
    SCOPED_TRACE(folder ? "a folder" : "a file of 64 MiB and a byte");
    auto first = resource("sdkParams.json");
    std::filesystem::remove_all(first);
    if (folder) {
      std::filesystem::create_directory(first);
    } else {
      std::ofstream(first).close();
      // (64 << 20) + 1 = 67,108,865 bytes, one byte past 64 MiB.
      std::filesystem::resize_file(first, (std::uintmax_t{64} << 20) + 1);  // a hole: no disk taken
    }
    // A new store is needed for each round, because a parsed file is kept for the store's
    // lifetime.
    SDataCenter::resetInstanceForTests();
    foundation::LogCapture capture;
    EXPECT_EQ(SDataCenter::getInstance()->getPlatformSDKParams(), (Value{{"apple_id", "2"}}));
    EXPECT_TRUE(capture.contains("KDSDK:SDataCenter::getSDKParams error is the file cannot be read"))
        << testing::PrintToString(capture.lines());
  }
}

TEST_F(SDataCenterBundleTest, ParametersWithoutPlatformAreTakenWholeAsThePlatformParameters) {
  writeResource("sdkParams.json", R"({"customChannelId": "7"})");
  auto center = SDataCenter::getInstance();
  // Without a "platform" key, the whole object serves as the platform parameters and the share
  // parameters are null.
  EXPECT_EQ(center->getPlatformSDKParams(), (Value{{"customChannelId", "7"}}));
  EXPECT_TRUE(center->getShareSDKParams().is_null());
}

TEST_F(SDataCenterBundleTest, TheFirstNameWinsWhenBothFilesParse) {
  writeResource("sdkParams.json", R"({"platform": {"apple_id": "1"}})");
  writeResource("SSdkParams.json", R"({"platform": {"apple_id": "2"}})");
  EXPECT_EQ(SDataCenter::getInstance()->getPlatformSDKParams(), (Value{{"apple_id", "1"}}));
}

// The lookups of every reader expect an object; another JSON value is refused like a bad file.
TEST_F(SDataCenterBundleTest, ParametersThatAreNotAnObjectAreRefused) {
  writeResource("sdkParams.json", R"(["platform"])");
  foundation::LogCapture capture;
  auto center = SDataCenter::getInstance();
  // An array parses as JSON, but all three lookups still return null and the error is logged.
  EXPECT_TRUE(center->getSDKParams().is_null());
  EXPECT_TRUE(center->getPlatformSDKParams().is_null());
  EXPECT_TRUE(center->getShareSDKParams().is_null());
  EXPECT_TRUE(capture.contains("KDSDK:SDataCenter::getSDKParams error is "));
}

TEST_F(SDataCenterBundleTest, WithoutAFileTheParametersAreAbsentAndLookedForAgain) {
  auto center = SDataCenter::getInstance();
  EXPECT_TRUE(center->getSDKParams().is_null());
  EXPECT_TRUE(center->getPlatformSDKParams().is_null());
  EXPECT_TRUE(center->getShareSDKParams().is_null());

  // Finding no file is not remembered: the same store picks up a file written later.
  writeResource("SSdkParams.json", R"({"platform": {"zr_app_key": "k"}})");
  EXPECT_EQ(center->getPlatformSDKParams(), (Value{{"zr_app_key", "k"}}));
  EXPECT_EQ(center->sdkParams(), (Value{{"platform", {{"zr_app_key", "k"}}}}));
}

TEST_F(SDataCenterBundleTest, AParsedFileIsHeldForTheLifeOfTheStore) {
  writeResource("sdkParams.json", R"({"platform": {"apple_id": "1"}})");
  auto center = SDataCenter::getInstance();
  center->getSDKParams();
  // The changed file is ignored because the store keeps what it parsed first.
  writeResource("sdkParams.json", R"({"platform": {"apple_id": "2"}})");
  EXPECT_EQ(center->getPlatformSDKParams(), (Value{{"apple_id", "1"}}));
}

using SDataCenterTest = sdktest::SdkCoreTest;

TEST_F(SDataCenterTest, TheShippedBundleHasAParametersFileWithPlatformParameters) {
  auto params = SDataCenter::getInstance()->getSDKParams();
  ASSERT_TRUE(params.is_object());
  EXPECT_TRUE(params.contains("platform"));
}

TEST_F(SDataCenterTest, EveryMarketingAreaHasAnHttpsBaseByDefault) {
  for (std::uint64_t area : {0, 1, 2, 3, 4, 5, 100, 101}) {
    auto name = SDataCenter::apiBaseSettingName(area);
    auto base = foundation::Settings::get(name);
    ASSERT_TRUE(base.has_value()) << name;
    // Only where nothing in the environment replaces it.
    if (!std::getenv(foundation::Settings::environmentName(name).c_str())) {
      EXPECT_TRUE(base->starts_with("https://")) << name << " = " << *base;
    }
  }
}

TEST_F(SDataCenterTest, TheApiBaseIsChosenByMarketingAreaAndFixedOnFirstUse) {
  struct Case {
    std::uint64_t area;
    std::string base;
  };
  std::list<testsupport::ScopedEnv> env;  // never moved: each restores its variable once
  for (std::uint64_t area : {0, 1, 2, 3, 4, 100, 101}) {
    auto value = "https://a" + std::to_string(area) + ".test" + (area == 4 ? "/" : "");
    env.emplace_back(foundation::Settings::environmentName(SDataCenter::apiBaseSettingName(area)), value);
  }
  // Areas 5 and 7 have no base of their own and fall back to area 0.
  const std::vector<Case> cases = {{0, "https://a0.test/"},     {1, "https://a1.test/"},    {2, "https://a2.test/"},
                                   {3, "https://a3.test/"},     {4, "https://a4.test/"},    {5, "https://a0.test/"},
                                   {100, "https://a100.test/"}, {101, "https://a101.test/"}, {7, "https://a0.test/"}};
  for (const auto& c : cases) {
    SDataCenter::resetInstanceForTests();
    auto center = SDataCenter::getInstance();
    // The first getApiURL after setting the app info fixes the base for this store.
    center->setAppInfo(std::make_shared<SAppInfo>(Value{{"marketingArea", std::to_string(c.area)}}));
    EXPECT_EQ(center->getApiURL(), c.base) << "area " << c.area;
    // Fixed once chosen, whatever the area becomes; a set base replaces it.
    center->setAppInfo(std::make_shared<SAppInfo>(Value{{"marketingArea", "3"}}));
    EXPECT_EQ(center->getApiURL(), c.base) << "area " << c.area;
  }
  auto center = SDataCenter::getInstance();
  // setApiURL replaces even a base that is already fixed.
  center->setApiURL("http://127.0.0.1:8080/");
  EXPECT_EQ(center->getApiURL(), "http://127.0.0.1:8080/");

  SDataCenter::resetInstanceForTests();  // no app info: area 0
  EXPECT_EQ(SDataCenter::getInstance()->getApiURL(), "https://a0.test/");
}

TEST_F(SDataCenterTest, AMissingBaseIsLoggedAndNotFixed) {
  auto variable = foundation::Settings::environmentName(SDataCenter::apiBaseSettingName(0));
  auto center = SDataCenter::getInstance();
  {
    // An empty variable gives an empty base and a log line. It is not fixed, so a value set later
    // is used, with a slash added.
    testsupport::ScopedEnv empty(variable, "");
    foundation::LogCapture capture;
    EXPECT_EQ(center->getApiURL(), "");
    EXPECT_TRUE(capture.contains("KDSDK:SDataCenter::getApiURL"));
  }
  testsupport::ScopedEnv set(variable, "https://later.test");
  EXPECT_EQ(center->getApiURL(), "https://later.test/");
}

TEST_F(SDataCenterTest, TheRequestLanguageFollowsTheAppInfo) {
  auto center = SDataCenter::getInstance();
  EXPECT_EQ(center->getLanguageString(), "zh-cn");  // no app info yet
  struct Case {
    const char* language;
    const char* text;
  };
  // The values -1, 0 and the unmapped 5 all fall back to zh-cn.
  for (auto c : {Case{"-1", "zh-cn"}, Case{"0", "zh-cn"}, Case{"1", "zh-tw"}, Case{"2", "en"}, Case{"3", "th"},
                 Case{"4", "kr"}, Case{"5", "zh-cn"}}) {
    center->setAppInfo(std::make_shared<SAppInfo>(Value{{"language", c.language}}));
    EXPECT_EQ(center->getLanguageString(), c.text) << c.language;
  }
  // The stored copy is the one whose language may be changed later.
  center->appInfo()->setLanguage(2);
  EXPECT_EQ(center->getLanguageString(), "en");
}

TEST_F(SDataCenterTest, TheRootScreenIsNotKeptAlive) {
  auto center = SDataCenter::getInstance();
  EXPECT_EQ(center->appRootViewController(), nullptr);
  auto root = std::make_shared<ui::ViewController>();
  KDSDK::getInstance()->setAppRootViewController(root);
  EXPECT_EQ(center->appRootViewController(), root);
  // The store does not keep the root screen alive: once the last owner lets go, it reports null.
  root.reset();
  EXPECT_EQ(center->appRootViewController(), nullptr);
}

}  // namespace
