/*
 * Tests SLocalizedString's lookup chain against an app bundle of the test's own, found through an
 * environment variable. Each case writes SLocalizable.strings tables into "<lang>.lproj" folders.
 * The app language, set as SAppInfo in SDataCenter, picks the table. A missing key, or a
 * translation equal to its key, falls back to the built-in Chinese text from
 * SDefaultLocalizedString. Most fallbacks log a warning and show an error HUD, while the
 * parameterised languages fall back silently. The built-in table is also checked on its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "foundation/Bundle.h"
#include "foundation/Log.h"
#include "publisher-sdk/SAppInfo.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SDefaultLocalizedString.h"
#include "publisher-sdk/SLocalizedString.h"
#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/HUD.h"

namespace {

// An app bundle of the test's own, with the string tables each case writes into it.
class Localisation : public testing::Test {
 protected:
  // The environment variable is set before resetMain so the main bundle is re-read from the
  // temporary folder. The data center is reset so no app info leaks in from earlier tests.
  void SetUp() override {
    env_.emplace("ORVANTA_BUNDLE", bundle_.path().string());
    foundation::Bundle::resetMain();
    SDataCenter::resetInstanceForTests();
  }
  // The variable is restored before the bundle is reset, so later tests load the normal main
  // bundle again.
  void TearDown() override {
    env_.reset();
    foundation::Bundle::resetMain();
    SDataCenter::resetInstanceForTests();
  }

  void setLanguage(std::optional<int> language) {
    foundation::Value params = {{"name", "Orvanta"}, {"shortName", "orv"}};
    if (language) params["language"] = *language;
    SDataCenter::getInstance()->setAppInfo(std::make_shared<SAppInfo>(params));
  }

  // An empty folder name writes the table at the bundle root instead of in an ".lproj" folder.
  void writeTable(const std::string& folder, const std::string& body) {
    auto dir = folder.empty() ? bundle_.path() : bundle_.path() / (folder + ".lproj");
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "SLocalizable.strings") << body;
  }

  static std::string warningFor(const std::string& key) { return "本地化语言缺失，Key:" + key + "不存在"; }

  // bundle_ is declared first, so the temporary folder is destroyed last, after the other helpers.
  testsupport::TempDir bundle_;
  std::optional<testsupport::ScopedEnv> env_;
  testsupport::ScopedUIReset ui_;
  foundation::LogCapture log_;
};

}  // namespace

TEST_F(Localisation, TheAppsLanguageTableComesFirst) {
  writeTable("en", "\"confirm\" = \"OK\";\n/* the SDK's alert */\n\"hint\" = \"hint\";");
  // Language 2 reads the "en" folder written just above.
  setLanguage(2);
  EXPECT_EQ(SLocalizedString("confirm"), "OK");
  EXPECT_FALSE(ui::HUD::isVisible());
  EXPECT_EQ(SLocalizedString("hint"), "提示") << "a translation equal to its key counts as missing";
  // The log line carries a "KDSDK:" prefix, while the HUD shows the same warning without it.
  EXPECT_TRUE(log_.contains("KDSDK:" + warningFor("hint")));
  EXPECT_EQ(ui::HUD::kind(), ui::HUDKind::Error);
  EXPECT_EQ(ui::HUD::status(), warningFor("hint"));
}

TEST_F(Localisation, AMissingLanguageFolderFallsBackWithAWarning) {
  setLanguage(2);
  EXPECT_EQ(SLocalizedString("confirm"), "确定");
  EXPECT_TRUE(log_.contains("KDSDK:" + warningFor("confirm")));
  EXPECT_EQ(ui::HUD::status(), warningFor("confirm"));
}

struct SilentCase {
  std::optional<int> language;
  const char* why;
};

void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.why; }

class SilentFallback : public Localisation, public testing::WithParamInterface<SilentCase> {};

// Languages 0 and -1, and a missing language, all give the built-in text with no warning and no
// HUD, even for a key absent from every table.
TEST_P(SilentFallback, GivesTheBuiltInTextWithoutAWarning) {
  setLanguage(GetParam().language);
  EXPECT_EQ(SLocalizedString("verify_fail"), "登录验证失败，请检查网络连接或稍后重试(Token timeout)") << GetParam().why;
  EXPECT_FALSE(log_.contains("本地化语言缺失")) << GetParam().why;
  EXPECT_FALSE(ui::HUD::isVisible()) << GetParam().why;
}

INSTANTIATE_TEST_SUITE_P(Languages, SilentFallback,
                         testing::Values(SilentCase{0, "simplified Chinese without a zh-Hans folder"},
                                         SilentCase{-1, "the app's own localisation"},
                                         SilentCase{std::nullopt, "no language given"}), testsupport::CaseName());

// Language 7 has no folder of its own, so lookup reads the zh-Hans table. Keys found there give no
// warning, and keys missing from it fall back with one.
TEST_F(Localisation, AnUnknownLanguageReadsTheSimplifiedChineseFolderAndWarns) {
  writeTable("zh-Hans", "\"retry\" = \"再试一次\";");
  setLanguage(7);
  EXPECT_EQ(SLocalizedString("retry"), "再试一次");
  EXPECT_FALSE(log_.contains("本地化语言缺失"));
  EXPECT_EQ(SLocalizedString("cancel"), "取消");
  EXPECT_TRUE(log_.contains(warningFor("cancel")));
}

// Language -1 uses the main bundle in the user's preferred language. A key found there is used,
// and a missing key falls back to built-in text silently.
TEST_F(Localisation, WithoutALanguageTheMainBundleSpeaksTheUsersLanguage) {
  writeTable("zh-Hans", "\"loading\" = \"正在加载\";");  // the tests' user prefers zh-Hans
  setLanguage(-1);
  EXPECT_EQ(SLocalizedString("loading"), "正在加载");
  EXPECT_EQ(SLocalizedString("confirm"), "确定");
  EXPECT_FALSE(log_.contains("本地化语言缺失"));
}

// A key in neither the tables nor the built-in texts yields an empty string and still warns.
TEST_F(Localisation, AKeyInNoTableGivesNothing) {
  setLanguage(3);
  EXPECT_EQ(SLocalizedString("no_such_key"), "");
  EXPECT_TRUE(log_.contains(warningFor("no_such_key")));
}

TEST(DefaultLocalizedString, HoldsTheBuiltInChineseTexts) {
  const std::pair<const char*, const char*> samples[] = {
      {"loading", "加载中···"},
      {"verifying", "验证中···"},
      {"confirm", "确定"},
      {"verify_pay_fail_and_restart", "支付验证失败，请检查网络后尝试重启游戏"},
      {"certificationTip1", "根据文化部《网络游戏管理暂行办法》要求"},
      {"invalidIDNumber", "请填写正确的身份证号哟~"},
  };
  for (const auto& [key, text] : samples) EXPECT_EQ(SDefaultLocalizedString(key), text) << key;
  // Lookup is case-sensitive ("Confirm" is not "confirm"), and an empty key gives an empty string.
  EXPECT_EQ(SDefaultLocalizedString("Confirm"), "");
  EXPECT_EQ(SDefaultLocalizedString(""), "");
}
