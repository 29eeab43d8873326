#pragma once
// A directory of resources: the main bundle (ORVANTA_BUNDLE, else "bundle" beside the
// executable) and the bundles inside it ("SResources.bundle", "QZSDK.bundle", "<lang>.lproj").
// Safe from any thread; the Info dictionary and strings tables are read once and kept.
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

  // The file (or folder) name.type (type may be empty or already in name) in the bundle, or in
  // its sub-directory directory; first outside the language folders, then in the folder of the
  // bundle's localization. nullopt when absent, and for names that would leave the bundle
  // (absolute paths, "..").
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

  // The property list "<name>.plist" of the bundle (found as pathForResource finds it);
  // nullopt when absent or unreadable.
  std::optional<Value> propertyList(const std::string& name) const;

  // The strings table "<table>.strings" at the top of the bundle (cached), empty when absent.
  const StringsTable& stringsTable(const std::string& table) const;
  // The phone's rule: the value for key from table (empty: "Localizable") in the folder of the
  // bundle's localization, else from the table at the top of the bundle; else value when not
  // empty; else the key itself.
  std::string localizedString(const std::string& key, const std::string& value, const std::string& table) const;

  // The language folder name ("zh-Hans") that this bundle's texts come from: the first
  // preferred language with a folder here (a region variant "en-GB" also takes "en"), else the
  // Info dictionary's development region when it has a folder; "" when none.
  std::string localization() const;

  // The languages of the user, most preferred first (ORVANTA_LANGUAGES "zh-Hans,en", else
  // LANGUAGE/LC_ALL/LC_MESSAGES/LANG mapped to "zh-Hans", "zh-Hant", "en", ...); never empty.
  static std::vector<std::string> preferredLanguages();

 private:
  std::shared_ptr<Bundle> cachedLanguageBundle(const std::string& language) const;

  std::filesystem::path path_;
  mutable std::mutex mutex_;
  mutable std::optional<Value> info_;
  mutable std::map<std::string, StringsTable> tables_;
  mutable std::map<std::string, std::shared_ptr<Bundle>> languages_;
};

}  // namespace foundation
