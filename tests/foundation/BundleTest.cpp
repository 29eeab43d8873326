/*
 * Builds a small bundle tree in a temporary folder and checks how Bundle finds resources, opens
 * sub-bundles and language folders, reads property lists and string tables, chooses a language,
 * and hands out a shared main bundle. SetUp gives each fixture test a fresh tree. The fixture also
 * pins the preferred languages to zh-Hans, so lookups do not depend on the machine's locale.
 * Parameterised suites drive language choice and the environment rules from tables of cases. The
 * main-bundle tests reset the shared instance before they look at it, and again after pointing it
 * elsewhere.
 */
#include "foundation/Bundle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/Log.h"
#include "support/TestSupport.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;

// Creates any missing parent folders first, so callers can name nested paths such as a language
// folder's table. The temporary stream writes in binary mode and is destroyed at the end of the
// statement, so the file is complete before anything reads it.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Wraps a body in the XML declaration and plist root element, so each file only spells out its
// dict or array.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

// A bundle laid out like the app's: Info.plist, sub-bundles, language folders with tables.
class BundleTest : public testing::Test {
 protected:
  // Lays out resources at the top, in two .bundle folders, in a plain subfolder and in three
  // language folders. The key shared exists only in the top table and hint only in zh-Hans, which
  // lets lookups show where each answer came from.
  void SetUp() override {
    root_ = dir_.path() / "bundle";
    write(root_ / "Info.plist",
          plist("<dict><key>CFBundleDisplayName</key><string>Orvanta</string>"
                "<key>CFBundleDevelopmentRegion</key><string>zh-Hans</string>"
                "<key>UISupportedInterfaceOrientations</key><array>"
                "<string>UIInterfaceOrientationPortrait</string></array></dict>"));
    write(root_ / "backgroundImage.jpg", "jpeg");
    write(root_ / "QZ.plist", plist("<dict><key>QELT_GAMEID</key><string>101802</string></dict>"));
    // An empty file in a plain folder, reached later through the subfolder argument rather than as
    // a sub-bundle.
    write(root_ / "QZAppInfo/Channel/1234", "");
    write(root_ / "SResources.bundle/sdkParams.json", "{}");
    write(root_ / "QZSDK.bundle/QZUserShow.json", "{}");
    write(root_ / "SLocalizable.strings", "\"shared\" = \"from the top\";\n\"confirm\" = \"top confirm\";");
    write(root_ / "zh-Hans.lproj/SLocalizable.strings", "\"confirm\" = \"确定\";\n\"hint\" = \"hint\";");
    write(root_ / "zh-Hans.lproj/only-here.txt", "localized");
    write(root_ / "en.lproj/SLocalizable.strings", "\"confirm\" = \"OK\";");
    // The quote never closes, so this table is expected to read as empty and log its file name.
    write(root_ / "th.lproj/SLocalizable.strings", "\"confirm\" = \"broken");
  }

  // Returns a new Bundle by value on each call, built after whatever environment the caller has
  // set up.
  Bundle bundle() const { return Bundle(root_); }

  testsupport::TempDir dir_;
  fs::path root_;
  // Holds the preferred languages at zh-Hans for the fixture's lifetime, so by default lookups are
  // expected to answer from the zh-Hans table.
  testsupport::ScopedEnv languages_{"ORVANTA_LANGUAGES", "zh-Hans"};
};

// The type may be given separately or already on the name, and an empty type takes the name as it
// is. A third argument names a subfolder. A file that exists only in zh-Hans.lproj is expected at
// that path, because zh-Hans is the preferred language here.
TEST_F(BundleTest, FindsResourcesByNameAndType) {
  Bundle b(root_);
  EXPECT_EQ(b.pathForResource("backgroundImage", "jpg"), root_ / "backgroundImage.jpg");
  EXPECT_EQ(b.pathForResource("backgroundImage.jpg", "jpg"), root_ / "backgroundImage.jpg");
  EXPECT_EQ(b.pathForResource("backgroundImage.jpg", ""), root_ / "backgroundImage.jpg");
  EXPECT_EQ(b.pathForResource("Channel", "", "QZAppInfo"), root_ / "QZAppInfo/Channel");
  EXPECT_EQ(b.pathForResource("en", "lproj"), root_ / "en.lproj");
  EXPECT_EQ(b.pathForResource("only-here", "txt"), root_ / "zh-Hans.lproj/only-here.txt");
  EXPECT_FALSE(b.pathForResource("backgroundImage", "png"));
  // An empty name finds nothing, even though a .jpg exists at the top.
  EXPECT_FALSE(b.pathForResource("", "jpg"));
}

// Every target here exists on disk, yet each escape is expected to fail: a parent step in the
// name, a parent subfolder, an absolute path, and a language name that climbs back into the
// bundle's own en.lproj.
TEST_F(BundleTest, NeverAnswersAPathOutsideTheBundle) {
  write(dir_.path() / "outside.txt", "secret");
  Bundle b(root_);
  EXPECT_FALSE(b.pathForResource("../outside", "txt"));
  EXPECT_FALSE(b.pathForResource("outside", "txt", ".."));
  EXPECT_FALSE(b.pathForResource((dir_.path() / "outside").string(), "txt"));
  EXPECT_FALSE(b.languageBundle("../bundle/en"));
}

// Both spellings of the sub-bundle name reach the same .bundle folder, and the sub-bundle resolves
// resources relative to itself. A language with no .lproj folder, fr here, gives nothing.
TEST_F(BundleTest, OpensSubBundlesAndLanguageFolders) {
  Bundle b(root_);
  for (const char* name : {"SResources", "SResources.bundle"}) {
    auto sub = b.subBundle(name);
    ASSERT_TRUE(sub) << name;
    EXPECT_EQ(sub->path(), root_ / "SResources.bundle");
    EXPECT_EQ(sub->pathForResource("sdkParams", "json"), root_ / "SResources.bundle/sdkParams.json");
  }
  EXPECT_FALSE(b.subBundle("Missing"));
  ASSERT_TRUE(b.languageBundle("en"));
  EXPECT_EQ(b.languageBundle("en")->path(), root_ / "en.lproj");
  EXPECT_FALSE(b.languageBundle("fr"));
}

// Values come back typed: a string compares to plain text, an array to Value::array, and an absent
// key to null. propertyList takes the name without .plist. A folder with no Info.plist, such as
// the sub-bundle, is expected to give an empty object.
TEST_F(BundleTest, ReadsTheInfoDictionaryAndPropertyLists) {
  Bundle b(root_);
  EXPECT_EQ(b.objectForInfoDictionaryKey("CFBundleDisplayName"), "Orvanta");
  EXPECT_EQ(b.objectForInfoDictionaryKey("UISupportedInterfaceOrientations"),
            Value::array({"UIInterfaceOrientationPortrait"}));
  EXPECT_TRUE(b.objectForInfoDictionaryKey("Missing").is_null());
  auto qz = b.propertyList("QZ");
  ASSERT_TRUE(qz);
  EXPECT_EQ((*qz)["QELT_GAMEID"], "101802");
  EXPECT_FALSE(b.propertyList("Missing"));

  Bundle bare(root_ / "SResources.bundle");
  EXPECT_EQ(bare.infoDictionary(), Value::object());
}

// Info.plist is overwritten and the capture started before the Bundle is made, so the parse
// failure lands in the log. The broken th table still opens as a language bundle, gives an empty
// table, and logs its file name.
TEST_F(BundleTest, BrokenFilesReadAsEmptyWithALogLine) {
  write(root_ / "Info.plist", "not a plist");
  LogCapture capture;
  Bundle b(root_);
  EXPECT_EQ(b.infoDictionary(), Value::object());
  EXPECT_TRUE(capture.contains("Info.plist"));
  auto th = b.languageBundle("th");
  ASSERT_TRUE(th);
  EXPECT_TRUE(th->stringsTable("SLocalizable").empty());
  EXPECT_TRUE(capture.contains("SLocalizable.strings"));
}

// One lookup case: a comma-separated preferred list, the key, the value passed as fallback (empty
// for none) and the string expected back.
struct LookupCase {
  const char* languages;
  const char* key;
  const char* value;
  const char* expected;
};

// Names a case in test output. The " or " and the fallback appear only when the value is
// non-empty, since *c.value is its first character.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.languages << " " << c.key << (*c.value ? " or " : "") << c.value; }

class BundleLookup : public BundleTest, public testing::WithParamInterface<LookupCase> {};

TEST_P(BundleLookup, FollowsThePhonesRule) {
  // Overrides the fixture's zh-Hans for this case only, before the bundle on the next line is
  // built.
  testsupport::ScopedEnv languages("ORVANTA_LANGUAGES", GetParam().languages);
  EXPECT_EQ(bundle().localizedString(GetParam().key, GetParam().value, "SLocalizable"), GetParam().expected);
}

// en-GB with zh-Hans is expected to be served by the en folder, ahead of zh-Hans. A missing key
// with no fallback comes back as the key; with a fallback, the fallback comes back. The hint case
// expects the zh-Hans value, which happens to equal its key.
INSTANTIATE_TEST_SUITE_P(
    Cases, BundleLookup,
    testing::Values(LookupCase{"zh-Hans", "confirm", "", "确定"},
                    LookupCase{"en", "confirm", "", "OK"},
                    LookupCase{"en-GB,zh-Hans", "confirm", "", "OK"},
                    LookupCase{"fr,en", "confirm", "", "OK"},
                    // No folder for any preferred language: the development region's.
                    LookupCase{"fr", "confirm", "", "确定"},
                    // A key only in the table at the top of the bundle.
                    LookupCase{"en", "shared", "", "from the top"},
                    LookupCase{"zh-Hans", "hint", "", "hint"},
                    LookupCase{"zh-Hans", "missing", "", "missing"},
                    LookupCase{"zh-Hans", "missing", "fallback", "fallback"}), testsupport::CaseName());

// Opening en.lproj directly makes that folder the bundle, so its own table answers. A key it lacks
// comes back as the key, and so does a lookup in a table name that does not exist.
TEST_F(BundleTest, LanguageFolderOpenedAsABundleUsesItsOwnTable) {
  Bundle main(root_);
  auto folder = main.pathForResource("en", "lproj");
  ASSERT_TRUE(folder);
  Bundle en(*folder);
  EXPECT_EQ(en.localizedString("confirm", "", "SLocalizable"), "OK");
  EXPECT_EQ(en.localizedString("hint", "", "SLocalizable"), "hint");
  EXPECT_EQ(en.localizedString("confirm", "", "Other"), "confirm");
}

// Eight threads each make 200 rounds of table and Info lookups on one shared Bundle. Any mismatch
// bumps an atomic counter, and the joins make every thread's count visible to the final check.
TEST_F(BundleTest, TablesAreSafeToReadFromManyThreads) {
  Bundle b(root_);
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        if (b.localizedString("confirm", "", "SLocalizable") != "确定") ++wrong;
        if (b.objectForInfoDictionaryKey("CFBundleDisplayName") != "Orvanta") ++wrong;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong, 0);
}

// One environment case: the variables to set and the language list expected in order.
struct LanguageCase {
  std::map<std::string, std::string> environment;
  std::vector<std::string> expected;
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
  if (c.environment.empty()) *os << "nothing set";
  for (const auto& [name, value] : c.environment) *os << name << "=" << value << " ";
}

class PreferredLanguages : public testing::TestWithParam<LanguageCase> {};

// All five variables are set in every case, to an empty string where the case names none, so
// values from the machine cannot leak in. The vector keeps each ScopedEnv alive until after the
// check.
TEST_P(PreferredLanguages, ComeFromTheEnvironment) {
  std::vector<std::unique_ptr<testsupport::ScopedEnv>> env;
  for (const char* name : {"ORVANTA_LANGUAGES", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    auto it = GetParam().environment.find(name);
    env.push_back(std::make_unique<testsupport::ScopedEnv>(name, it == GetParam().environment.end() ? "" : it->second));
  }
  EXPECT_EQ(Bundle::preferredLanguages(), GetParam().expected);
}

// The bundle's own variable wins over LANG and is split on commas with spaces trimmed, while
// LANGUAGE is a colon list. zh_CN becomes zh-Hans, zh_TW and zh_HK become zh-Hant, and other
// locales become a hyphenated tag such as en-US. Both C.UTF-8 and an empty environment give en.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferredLanguages,
    testing::Values(LanguageCase{{{"ORVANTA_LANGUAGES", "en, zh-Hans"}, {"LANG", "th_TH.UTF-8"}}, {"en", "zh-Hans"}},
                    LanguageCase{{{"LANG", "zh_CN.UTF-8"}}, {"zh-Hans"}},
                    LanguageCase{{{"LANGUAGE", "zh_TW:en_US"}, {"LANG", "ko_KR.UTF-8"}}, {"zh-Hant", "en-US"}},
                    LanguageCase{{{"LC_ALL", "zh_HK.UTF-8"}}, {"zh-Hant"}},
                    LanguageCase{{{"LANG", "C.UTF-8"}}, {"en"}}, LanguageCase{{}, {"en"}}), testsupport::CaseName());

// resetMain drops any main bundle an earlier test left behind, and two calls to main() are
// expected to return the same pointer. The identity keys only need to be strings, whatever their
// values.
TEST(MainBundle, IsTheAppsBundleWithItsIdentity) {
  Bundle::resetMain();
  auto main = Bundle::main();
  ASSERT_TRUE(main);
  EXPECT_EQ(main, Bundle::main());
  EXPECT_EQ(main->objectForInfoDictionaryKey("CFBundleDisplayName"), "Orvanta");
  EXPECT_EQ(main->objectForInfoDictionaryKey("UISupportedInterfaceOrientations"),
            Value::array({"UIInterfaceOrientationPortrait"}));
  for (const char* key : {"CFBundleShortVersionString", "CFBundleVersion", "CFBundleIdentifier", "CFBundleName"})
    EXPECT_TRUE(main->objectForInfoDictionaryKey(key).is_string()) << key;
}

// The override holds only while the scoped variable lives. Resetting both inside and after the
// block forces main() to be rebuilt each time, so the second check sees the default location
// again.
TEST(MainBundle, FollowsOrvantaBundle) {
  testsupport::TempDir dir;
  {
    testsupport::ScopedEnv bundle("ORVANTA_BUNDLE", dir.path().string());
    Bundle::resetMain();
    EXPECT_EQ(Bundle::main()->path(), dir.path());
  }
  Bundle::resetMain();
  EXPECT_NE(Bundle::main()->path(), dir.path());
}

}  // namespace
}  // namespace foundation
