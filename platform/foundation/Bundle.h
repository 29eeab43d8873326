#pragma once
// A directory of resources: the main bundle (ORVANTA_BUNDLE, else "bundle" beside the
// executable) and the bundles inside it ("SResources.bundle", "QZSDK.bundle", "<lang>.lproj").
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/StringsTable.h"
#include "foundation/Value.h"

namespace foundation {

class Bundle {
 public:
  static std::shared_ptr<Bundle> main();
  // Tests: forget the main bundle so the next main() reads ORVANTA_BUNDLE again.
  static void resetMain();

  explicit Bundle(std::filesystem::path directory);

  const std::filesystem::path& path() const { return path_; }

  // The file name.type (type may be empty or already in name) in the bundle, or in a
  // sub-directory of it; nullopt when absent.
  std::optional<std::filesystem::path> pathForResource(const std::string& name, const std::string& type,
                                                       const std::string& directory = "") const;
  // A bundle inside this one: "SResources" finds "SResources.bundle"; nullptr when absent.
  std::shared_ptr<Bundle> subBundle(const std::string& name) const;
  // The folder "<language>.lproj" of this bundle, nullptr when absent.
  std::shared_ptr<Bundle> languageBundle(const std::string& language) const;

  // Info.plist of the bundle (empty object when absent).
  const Value& infoDictionary() const;
  // A value of the Info dictionary (null when absent).
  Value objectForInfoDictionaryKey(const std::string& key) const;

  // The strings table "<table>.strings" of the bundle (cached), empty when absent.
  const StringsTable& stringsTable(const std::string& table) const;
  // The phone's rule: the value for key from the table of the first preferred language that
  // has it; else value when not empty; else the key itself.
  std::string localizedString(const std::string& key, const std::string& value, const std::string& table) const;

  // The languages of the user, most preferred first (ORVANTA_LANGUAGES "zh-Hans,en", else
  // LANGUAGE/LANG mapped to "zh-Hans", "zh-Hant", "en", ...).
  static std::vector<std::string> preferredLanguages();

 private:
  std::filesystem::path path_;
  mutable std::mutex mutex_;
  mutable std::optional<Value> info_;
  mutable std::map<std::string, StringsTable> tables_;
};

}  // namespace foundation
