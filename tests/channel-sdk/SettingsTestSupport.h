#pragma once
// A main bundle and a user-defaults store of the test's own, and a fresh settings object.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "foundation/UserDefaults.h"
#include "support/TestSupport.h"

namespace settingstest {

class ChannelSettingsTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const std::filesystem::path& bundleDir() const { return bundle_.path(); }
  // Writes a file of the bundle (folders made as needed).
  void writeBundleFile(const std::string& relative, const std::string& text) const;
  // Writes "QZ.plist" with the given "<key>..</key><string>..</string>" entries.
  void writeQZPlist(const std::string& entries) const;
  // The defaults store as a fresh reader of its file sees it.
  foundation::UserDefaults defaultsOnDisk() const;
  std::string defaultsFileText() const;
  // Fills the defaults file to the largest one loading reads: from then on the store refuses
  // every change that would make the file larger.
  void fillDefaultsToTheLimit() const;

 private:
  testsupport::TempDir bundle_;
  testsupport::TempDir data_;
  std::optional<testsupport::ScopedEnv> bundleEnv_;
  std::optional<testsupport::ScopedEnv> dataEnv_;
};

// An XML property list around a dictionary's entries.
std::string plistDictionary(const std::string& entries);

}  // namespace settingstest
