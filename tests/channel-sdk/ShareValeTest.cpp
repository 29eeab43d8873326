// The channel settings: identity from "QZ.plist", the channel id, and the account state that is
// written through to the user defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "SettingsTestSupport.h"
#include "channel-sdk/core/QZSettingsKeys.h"
#include "channel-sdk/core/ShareVale.h"
#include "net/DeviceInfo.h"
#include "support/TestSupport.h"

namespace {

using foundation::Value;
using settingstest::ChannelSettingsTest;

// One layout of the bundle's channel folder, and the channel id it should give.
struct ChannelFolderCase {
  const char* name;
  std::vector<std::string> entries;  // files under QZAppInfo/Channel; "-" for no folder at all
  const char* expected;
};

void PrintTo(const ChannelFolderCase& c, std::ostream* os) { *os << c.name; }

class ChannelIdTest : public ChannelSettingsTest, public testing::WithParamInterface<ChannelFolderCase> {};

TEST_P(ChannelIdTest, ComesFromTheChannelFolderElseFromTheAgentEntry) {
  writeQZPlist("<key>QELT_AGENT</key><string>77</string>");
  const auto& entries = GetParam().entries;
  // "-" leaves the folder out; an empty list makes the folder with nothing in it. Both fall back
  // to the QZ.plist agent, 77.
  if (entries != std::vector<std::string>{"-"}) {
    std::filesystem::create_directories(bundleDir() / "QZAppInfo" / "Channel");
    for (const auto& entry : entries) writeBundleFile("QZAppInfo/Channel/" + entry, "");
  }
  EXPECT_EQ(ShareVale::sharedInstance()->chanelid(), GetParam().expected);
}

// Blanks and line feeds are removed anywhere in the chosen name, so "1234 \n" and "12 34" both
// give "1234". Names are compared as texts, so "100" comes before "20". A sub-folder "5" holding
// "inner" gives "5", the folder itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelIdTest,
    testing::Values(ChannelFolderCase{"NoFolder", {"-"}, "77"}, ChannelFolderCase{"EmptyFolder", {}, "77"},
                    ChannelFolderCase{"BlankAndLineFeedDropped", {"1234 \n"}, "1234"},
                    ChannelFolderCase{"InnerBlankDropped", {"12 34"}, "1234"},
                    ChannelFolderCase{"SmallestNameFirst", {"20", "100"}, "100"},
                    ChannelFolderCase{"FolderEntryBeforeItsContents", {"5/inner"}, "5"}),
    testsupport::CaseName());

// Once the id has a value, later channel files are ignored; only setChanelid replaces it.
TEST_F(ChannelSettingsTest, AChannelIdIsKeptOnceItHasAValue) {
  writeQZPlist("<key>QELT_AGENT</key><string>77</string>");
  auto settings = ShareVale::sharedInstance();
  EXPECT_EQ(settings->chanelid(), "77");
  writeBundleFile("QZAppInfo/Channel/1234", "");
  EXPECT_EQ(settings->chanelid(), "77");
  settings->setChanelid("9");
  EXPECT_EQ(settings->chanelid(), "9");
}

// An empty result is not kept: the next read looks again and finds the agent, 77.
TEST_F(ChannelSettingsTest, WithoutAnyChannelIdItIsWorkedOutAgainOnTheNextRead) {
  auto settings = ShareVale::sharedInstance();
  EXPECT_EQ(settings->chanelid(), "");
  writeQZPlist("<key>QELT_AGENT</key><string>77</string>");
  EXPECT_EQ(settings->chanelid(), "77");
}

TEST_F(ChannelSettingsTest, IdentityIsReadFromTheSettingsFileOnceAndKept) {
  writeQZPlist(
      "<key>QELT_APPKEY</key><string>k1</string><key>QELT_GAMEID</key><string>101802</string>"
      "<key>QELT_APPID</key><integer>42</integer>");
  auto settings = ShareVale::sharedInstance();
  EXPECT_EQ(settings->appKey(), "k1");
  EXPECT_EQ(settings->gameID(), "101802");
  EXPECT_EQ(settings->appID(), "42");  // a number in the file is used as its decimal text

  // The file is read once, so rewriting it changes none of the three values already read.
  writeQZPlist("<key>QELT_APPKEY</key><string>k2</string><key>QELT_GAMEID</key><string>2</string>");
  EXPECT_EQ(settings->appKey(), "k1");
  EXPECT_EQ(settings->gameID(), "101802");
  EXPECT_EQ(settings->appID(), "42");
}

// Unlike a value that was found, an empty one is looked up again on each read.
TEST_F(ChannelSettingsTest, AMissingIdentityReadsEmptyAndIsReadAgainLater) {
  auto settings = ShareVale::sharedInstance();
  EXPECT_EQ(settings->gameID(), "");  // no "QZ.plist" at all
  writeQZPlist("<key>QELT_APPID</key><string>7</string>");
  EXPECT_EQ(settings->gameID(), "");  // the file has no such key
  EXPECT_EQ(settings->appID(), "7");
  writeQZPlist("<key>QELT_GAMEID</key><string>101802</string>");
  EXPECT_EQ(settings->gameID(), "101802");
}

TEST_F(ChannelSettingsTest, SettingACachedValueReplacesWhatTheFileSaysUntilItIsCleared) {
  writeQZPlist("<key>QELT_GAMEID</key><string>101802</string>");
  auto settings = ShareVale::sharedInstance();
  settings->setGameID("555");
  EXPECT_EQ(settings->gameID(), "555");
  // Clearing with nullopt drops the set value, so the file's value shows again; phoneType, which
  // the file doesn't set, returns to "3".
  settings->setGameID(std::nullopt);
  EXPECT_EQ(settings->gameID(), "101802");
  settings->setPhoneType("9");
  EXPECT_EQ(settings->phoneType(), "9");
  settings->setPhoneType(std::nullopt);
  EXPECT_EQ(settings->phoneType(), "3");
}

// With no defaults and no settings file, counts read 0, texts read "" and phoneType reads "3";
// version comes from the device.
TEST_F(ChannelSettingsTest, AFreshInstallReadsZerosAndEmptyTexts) {
  auto settings = ShareVale::sharedInstance();
  EXPECT_EQ(settings->loginStyle(), 0u);
  EXPECT_EQ(settings->suHomeCount(), 0);
  EXPECT_EQ(settings->suGiftCount(), 0);
  EXPECT_EQ(settings->suCouponCount(), 0);
  for (const auto& text : {settings->userName(), settings->sid(), settings->isRz(), settings->subUserName(),
                           settings->noticeId(), settings->ptbValue(), settings->userID()})
    EXPECT_EQ(text, "");
  EXPECT_EQ(settings->phoneType(), "3");
  EXPECT_EQ(settings->version(), net::DeviceInfo::systemVersion());
}

struct TextSetting {
  const char* key;
  // set and get go through member pointers or lambdas; key is the defaults key both must use.
  std::function<void(ShareVale&, const std::optional<std::string>&)> set;
  std::function<std::string(ShareVale&)> get;
};

void PrintTo(const TextSetting& c, std::ostream* os) { *os << c.key; }

class TextSettingTest : public ChannelSettingsTest, public testing::WithParamInterface<TextSetting> {};

TEST_P(TextSettingTest, IsWrittenThroughAndClearingRemovesTheKey) {
  const auto& setting = GetParam();
  auto settings = ShareVale::sharedInstance();
  setting.set(*settings, "值 1");
  EXPECT_EQ(setting.get(*settings), "值 1");
  // A fresh reader of the defaults file, not the instance, must see the value, so each setter
  // writes to disk at once.
  EXPECT_EQ(defaultsOnDisk().objectForKey(setting.key), Value("值 1"));

  setting.set(*settings, "");  // an empty text is kept as such, as the logout writes it
  EXPECT_TRUE(defaultsOnDisk().hasKey(setting.key));
  // nullopt removes the key, and the getter then reads "".
  setting.set(*settings, std::nullopt);
  EXPECT_FALSE(defaultsOnDisk().hasKey(setting.key));
  EXPECT_EQ(setting.get(*settings), "");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TextSettingTest,
    testing::Values(TextSetting{QZSettingsKeys::UserName, &ShareVale::setUserName, &ShareVale::userName},
                    TextSetting{QZSettingsKeys::Sid, &ShareVale::setSid, &ShareVale::sid},
                    TextSetting{QZSettingsKeys::IsRz, &ShareVale::setIsRz, &ShareVale::isRz},
                    TextSetting{QZSettingsKeys::SubUserName, &ShareVale::setSubUserName, &ShareVale::subUserName},
                    TextSetting{QZSettingsKeys::NoticeId, &ShareVale::setNoticeId, &ShareVale::noticeId},
                    TextSetting{QZSettingsKeys::PtbValue, &ShareVale::setPtbValue, &ShareVale::ptbValue}),
    testsupport::CaseName());

struct CountSetting {
  const char* key;
  // Counts go through int64 so the unsigned loginStyle fits the same case type.
  std::function<void(ShareVale&, std::int64_t)> set;
  std::function<std::int64_t(ShareVale&)> get;
};

void PrintTo(const CountSetting& c, std::ostream* os) { *os << c.key; }

class CountSettingTest : public ChannelSettingsTest, public testing::WithParamInterface<CountSetting> {};

TEST_P(CountSettingTest, IsWrittenThroughAsANumber) {
  const auto& setting = GetParam();
  auto settings = ShareVale::sharedInstance();
  setting.set(*settings, 12);
  EXPECT_EQ(setting.get(*settings), 12);
  EXPECT_EQ(defaultsOnDisk().objectForKey(setting.key), Value(12));
  // After the instance is destroyed, a new one reads the count back from the defaults.
  ShareVale::distroyInstance();
  EXPECT_EQ(setting.get(*ShareVale::sharedInstance()), 12);  // it survives a restart
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CountSettingTest,
    testing::Values(
        CountSetting{QZSettingsKeys::LoginStyle,
                     [](ShareVale& s, std::int64_t v) { s.setLoginStyle(static_cast<std::uint64_t>(v)); },
                     [](ShareVale& s) { return static_cast<std::int64_t>(s.loginStyle()); }},
        CountSetting{QZSettingsKeys::SuHomeCount, &ShareVale::setSuHomeCount, &ShareVale::suHomeCount},
        CountSetting{QZSettingsKeys::SuGiftCount, &ShareVale::setSuGiftCount, &ShareVale::suGiftCount},
        CountSetting{QZSettingsKeys::SuCouponCount, &ShareVale::setSuCouponCount, &ShareVale::suCouponCount}),
    testsupport::CaseName());

TEST_F(ChannelSettingsTest, TheSettingsFileIsReadAfreshAndOnlyAsADictionary) {
  auto settings = ShareVale::sharedInstance();
  EXPECT_TRUE(settings->getQZPlist().is_null());
  writeQZPlist("<key>QELT_AGENT</key><string>1</string>");
  EXPECT_EQ(settings->getQZPlist(), (Value{{"QELT_AGENT", "1"}}));
  writeQZPlist("<key>QELT_AGENT</key><string>2</string>");
  // Each call reads the file again, unlike the identity getters, which keep their first values.
  EXPECT_EQ(settings->getQZPlist(), (Value{{"QELT_AGENT", "2"}}));
  writeBundleFile("QZ.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>");
  // A plist whose root is a list is not taken: the result is null and gameID reads "".
  EXPECT_TRUE(settings->getQZPlist().is_null());
  EXPECT_EQ(settings->gameID(), "");
}

TEST_F(ChannelSettingsTest, OneInstanceUntilItIsDestroyed) {
  std::vector<std::shared_ptr<ShareVale>> seen(8);
  {
    std::vector<std::jthread> threads;
    // Eight threads ask for the instance at the same time; the jthreads join when the block
    // closes.
    for (auto& slot : seen) threads.emplace_back([&slot] { slot = ShareVale::sharedInstance(); });
  }
  std::set<ShareVale*> distinct;
  for (const auto& instance : seen) distinct.insert(instance.get());
  EXPECT_EQ(distinct.size(), 1u);

  seen[0]->setUserID("u1");
  ShareVale::distroyInstance();
  auto fresh = ShareVale::sharedInstance();
  // After destroy, the next call builds a new instance; userID was kept only in memory, so it
  // reads "" again.
  EXPECT_NE(fresh.get(), seen[0].get());
  EXPECT_EQ(fresh->userID(), "");
}

TEST_F(ChannelSettingsTest, MemoryOnlyValuesNeverReachTheDefaults) {
  auto settings = ShareVale::sharedInstance();
  settings->setUserID("u1");
  settings->setProductName("钻石");
  settings->setProductDesc("60 钻石");
  EXPECT_EQ(settings->userID(), "u1");
  EXPECT_EQ(settings->productName(), "钻石");
  EXPECT_EQ(settings->productDesc(), "60 钻石");
  // Searches the raw defaults text, so the product name may appear under no key at all.
  EXPECT_EQ(defaultsFileText().find("钻石"), std::string::npos);
}

}  // namespace
