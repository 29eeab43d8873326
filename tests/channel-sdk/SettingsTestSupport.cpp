/*
 * Gives each settings test its own bundle folder and data folder, named through two environment
 * variables. Around each test it also drops the process-wide bundle, settings, user defaults and
 * channel-settings instance, so nothing read under one test's folders reaches the next. The
 * helpers write bundle files and read the defaults file back.
 */
#include "SettingsTestSupport.h"

#include <fstream>
#include <sstream>

#include "channel-sdk/core/ShareVale.h"
#include "foundation/Bundle.h"
#include "foundation/Settings.h"

namespace settingstest {

namespace {

void forgetSharedState() {
  foundation::Bundle::resetMain();
  foundation::Settings::reload();
  foundation::UserDefaults::resetStandard();
  ShareVale::distroyInstance();
}

}  // namespace

void ChannelSettingsTest::SetUp() {
  // The variables are set before the shared state is dropped, so the drop happens only once this
  // test's own folders are named.
  bundleEnv_.emplace("ORVANTA_BUNDLE", bundle_.path().string());
  dataEnv_.emplace("ORVANTA_DATA_DIR", data_.path().string());
  forgetSharedState();
}

void ChannelSettingsTest::TearDown() {
  // The variables go back first, then the state built while they were set is dropped.
  bundleEnv_.reset();
  dataEnv_.reset();
  forgetSharedState();
}

void ChannelSettingsTest::writeBundleFile(const std::string& relative, const std::string& text) const {
  auto file = bundle_.path() / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

void ChannelSettingsTest::writeQZPlist(const std::string& entries) const {
  writeBundleFile("QZ.plist", plistDictionary(entries));
}

// A separate store over the same file, so it shows what reached disk rather than what the standard
// store holds in memory.
foundation::UserDefaults ChannelSettingsTest::defaultsOnDisk() const {
  return foundation::UserDefaults(foundation::UserDefaults::standard()->file());
}

std::string ChannelSettingsTest::defaultsFileText() const {
  std::ifstream in(foundation::UserDefaults::standard()->file(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void ChannelSettingsTest::fillDefaultsToTheLimit() const {
  auto store = foundation::UserDefaults::standard();
  // The key is written empty first so the measured size already counts the key. A filler of
  // maxFileSize minus that size, in one-byte characters, then brings the file to exactly the
  // limit, which the last line checks.
  ASSERT_TRUE(store->setObject("filler", ""));
  const auto size = std::filesystem::file_size(store->file());
  ASSERT_TRUE(store->setObject("filler", std::string(foundation::UserDefaults::maxFileSize - size, 'x')));
  ASSERT_EQ(std::filesystem::file_size(store->file()), foundation::UserDefaults::maxFileSize);
}

std::string plistDictionary(const std::string& entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries + "</dict></plist>\n";
}

}  // namespace settingstest
