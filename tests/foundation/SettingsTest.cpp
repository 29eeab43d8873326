/*
 * Tests settings that are read from a Settings.plist in the bundle directory, where an environment
 * variable for each setting overrides that one value. Each environment name comes from the setting
 * name: it is split into words, upper-cased, joined with underscores and given a fixed prefix. The
 * SettingsFile fixture writes a small property list into a temporary directory and points the
 * bundle variable at it. It then resets the main bundle and reloads the settings, so every lookup
 * sees that file. Other tests check the shipped bundle, and check the README's configuration table
 * against the bundled list.
 */
#include "foundation/Settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "foundation/Bundle.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "support/TestSupport.h"

namespace foundation {
namespace {

// A run of capitals stays one word up to the capital that starts the next word: "APIHost" gives
// API and HOST. A digit run is a word of its own, as in "Screen2Width". An existing underscore is
// kept as the word break.
TEST(Settings, EnvironmentNamesSplitWords) {
  std::vector<std::pair<std::string, std::string>> cases = {
      {"GamePageHost", "ORVANTA_GAME_PAGE_HOST"},
      {"PublisherApiBaseArea100", "ORVANTA_PUBLISHER_API_BASE_AREA_100"},
      {"ChannelHost", "ORVANTA_CHANNEL_HOST"},
      {"APIHost", "ORVANTA_API_HOST"},
      {"Screen2Width", "ORVANTA_SCREEN_2_WIDTH"},
      {"already_split", "ORVANTA_ALREADY_SPLIT"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(Settings::environmentName(name), expected) << name;
}

// Every setting the app reads, with a value in the bundled Settings.plist.
TEST(Settings, TheBundleHasEveryDeploymentSetting) {
  // The bundle is reset before the reload, so the values come from the default bundle and not from
  // a directory an earlier fixture set up.
  Bundle::resetMain();
  Settings::reload();
  for (const char* name :
       {"GamePageScheme", "GamePageHost", "PublisherApiBaseArea0", "PublisherApiBaseArea1", "PublisherApiBaseArea2",
        "PublisherApiBaseArea3", "PublisherApiBaseArea4", "PublisherApiBaseArea100", "PublisherApiBaseArea101",
        "ReachabilityHost", "ChannelHost", "ChannelWebSigningKey", "ChannelBodyCoderKey", "CustomerServicePage",
        "NetworkInterface", "ScreenWidth", "ScreenHeight", "ScreenScale", "MaxReceivedBodyBytes",
        "MaxInflatedBodyBytes"}) {
    // The loop only checks presence, so a value that the environment alone supplies would also
    // pass.
    EXPECT_TRUE(Settings::get(name).has_value()) << name;
  }
  // Hosts are placeholders and every base is reached over TLS.
  for (const char* name : {"PublisherApiBaseArea0", "PublisherApiBaseArea1", "PublisherApiBaseArea100",
                           "PublisherApiBaseArea101", "ChannelHost", "CustomerServicePage"}) {
    std::string value = Settings::text(name);
    // rfind from position 0 returns 0 only when the text starts with the prefix.
    EXPECT_EQ(value.rfind("https://", 0), 0u) << name;
    EXPECT_NE(value.find(".example"), std::string::npos) << name;
  }
  EXPECT_EQ(Settings::text("GamePageScheme"), "https");
  // Only the key's length is checked here.
  EXPECT_EQ(Settings::text("ChannelBodyCoderKey").size(), 64u);
  EXPECT_NE(Settings::text("CustomerServicePage").find("/robot/h5chat.html?sysNum="), std::string::npos);
  EXPECT_EQ(Settings::integer("ScreenWidth"), 375);
  EXPECT_GT(Settings::number("ScreenScale"), 0.0);
}

// Numbered settings (PublisherApiBaseArea0, ...) are described once for all their numbers.
std::string family(std::string name) {
  while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
  // "PublisherApiBaseArea100" becomes "PublisherApiBaseArea", while "Screen2Width" is unchanged
  // because only trailing digits are stripped.
  return name;
}

TEST(SettingsReadme, TheConfigurationTableDescribesEveryBundledSetting) {
  // The files are read straight from the source tree, so this checks the plist and README as they
  // are kept, not a copy in the bundle.
  std::filesystem::path source = ORVANTA_SOURCE_DIR;
  auto settings = readPropertyList(source / "resources" / "Settings.plist");
  ASSERT_TRUE(settings && settings->is_object());
  auto readme = readFile(source / "README.md");
  ASSERT_TRUE(readme.has_value());
  auto start = readme->find("\n## Configuration\n");
  ASSERT_NE(start, std::string::npos);
  // The section runs from the Configuration heading to the next "## " heading. If there is none,
  // find gives npos and substr takes the rest of the file.
  std::istringstream section(readme->substr(start, readme->find("\n## ", start + 1) - start));
  std::set<std::string> described;  // the names in the table's first column
  for (std::string line; std::getline(section, line);) {
    // Only table rows whose first cell starts with a backquoted name are read.
    if (!line.starts_with("| `")) continue;
    // The first cell ends at the second '|': "| `A`, `B0` | text |" yields "| `A`, `B0` ", which
    // gives A and B.
    std::string names = line.substr(0, line.find('|', 1));
    for (auto open = names.find('`'); open != std::string::npos; open = names.find('`', open + 1)) {
      auto close = names.find('`', open + 1);
      if (close == std::string::npos) break;
      described.insert(family(names.substr(open + 1, close - open - 1)));
      // The search goes on after the closing backquote, so the text between two names is never
      // read as a name. An unpaired backquote ends the row.
      open = close;
    }
  }
  // Every bundled key has to be described under its family, so one row for PublisherApiBaseArea0
  // covers area 101 too.
  for (const auto& [name, value] : settings->items()) EXPECT_TRUE(described.contains(family(name))) << name;
}

class SettingsFile : public testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir_.path() / "Settings.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>GamePageHost</key><string>game.example</string>"
           "<key>ScreenWidth</key><integer>375</integer>"
           "<key>ScreenScale</key><real>1.5</real>"
           "<key>Flag</key><true/>"
           "<key>Word</key><string>wide</string>"
           "</dict></plist>";
    Bundle::resetMain();
    Settings::reload();
  }
  void TearDown() override {
    Bundle::resetMain();
    Settings::reload();
  }

  testsupport::TempDir dir_;
  // This member is declared after dir_, so it can use the directory's path. It is set before SetUp
  // runs, so the reload in SetUp sees it.
  testsupport::ScopedEnv bundle_{"ORVANTA_BUNDLE", dir_.path().string()};
};

TEST_F(SettingsFile, ReadsValuesAsTextAndNumbers) {
  EXPECT_EQ(Settings::get("GamePageHost"), "game.example");
  // A number stored as an integer reads back as its decimal text, and the boolean true reads back
  // as "1".
  EXPECT_EQ(Settings::text("ScreenWidth"), "375");
  EXPECT_EQ(Settings::integer("ScreenWidth"), 375);
  EXPECT_EQ(Settings::number("ScreenScale"), 1.5);
  EXPECT_EQ(Settings::text("Flag"), "1");
  EXPECT_FALSE(Settings::get("Missing").has_value());
  EXPECT_EQ(Settings::text("Missing", "fallback"), "fallback");
  EXPECT_EQ(Settings::integer("Missing", 7), 7);
}

TEST_F(SettingsFile, EnvironmentOverridesOneValue) {
  testsupport::ScopedEnv host("ORVANTA_GAME_PAGE_HOST", "127.0.0.1:8080");
  // The spaces around 414 are dropped when the value is read as an integer.
  testsupport::ScopedEnv width("ORVANTA_SCREEN_WIDTH", " 414 ");
  testsupport::ScopedEnv extra("ORVANTA_ONLY_IN_ENV", "");
  EXPECT_EQ(Settings::text("GamePageHost"), "127.0.0.1:8080");
  EXPECT_EQ(Settings::integer("ScreenWidth"), 414);
  // A variable that is set but empty still counts as a value. A setting that exists only in the
  // environment is found by its derived name.
  EXPECT_EQ(Settings::get("OnlyInEnv"), "");
  // Overriding one setting leaves the file's other values as they are.
  EXPECT_EQ(Settings::number("ScreenScale"), 1.5);
}

TEST_F(SettingsFile, ValuesThatAreNotNumbersGiveTheFallback) {
  LogCapture capture;
  EXPECT_EQ(Settings::integer("Word", 5), 5);
  EXPECT_EQ(Settings::number("Word", 2.5), 2.5);
  // A real number such as 1.5 is not a whole number, so integer gives the fallback.
  EXPECT_EQ(Settings::integer("ScreenScale", 9), 9);
  EXPECT_TRUE(capture.contains("Settings: Word is not a whole number"));
  // The log names the setting but never its value.
  EXPECT_FALSE(capture.contains("wide"));
}

TEST_F(SettingsFile, WithoutAFileOnlyTheEnvironmentAnswers) {
  std::filesystem::remove(dir_.path() / "Settings.plist");
  Settings::reload();
  LogCapture capture;
  // The variable is set after the reload and is still seen, so the environment is consulted at
  // lookup time.
  testsupport::ScopedEnv host("ORVANTA_GAME_PAGE_HOST", "127.0.0.1");
  EXPECT_FALSE(Settings::get("ScreenWidth").has_value());
  EXPECT_EQ(Settings::get("GamePageHost"), "127.0.0.1");
  EXPECT_TRUE(capture.contains("no Settings.plist"));
}

}  // namespace
}  // namespace foundation
