/*
 * Finds resources in a bundle directory and reads the bundle's Info.plist and .strings tables.
 * main() builds the process-wide bundle lazily, from ORVANTA_BUNDLE or from a search near the
 * executable. Lookups join names only after absolute paths and ".." are rejected, and try the top
 * of the bundle before the language folder chosen by localization(). localization() matches
 * preferredLanguages(), read from the environment, against the ".lproj" folders present. mutex_
 * guards the lazily filled caches info_, tables_ and languages_.
 */
#include "foundation/Bundle.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "foundation/Singleton.h"
#include "foundation/Text.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;

Singleton<Bundle>& mainHolder() {
  static Singleton<Bundle> holder;
  return holder;
}

// An unset variable and an empty one read the same.
std::string environment(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

bool resourceExists(const fs::path& p) {
  // The error_code overloads make an unreadable path count as absent instead of throwing.
  std::error_code ec;
  return fs::exists(p, ec);
}

bool isDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// "bundle" beside the executable; in a build tree the executables sit in sub-folders of the
// build directory, which holds the bundle, so a few parent folders are tried as well.
fs::path defaultMainDirectory() {
  std::error_code ec;
  // The path comes from the /proc/self/exe link. If it cannot be read, "bundle" in the current
  // directory is used.
  fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
  if (ec || dir.empty()) return fs::current_path(ec) / "bundle";
  fs::path at = dir;
  // Up to four folders are tried, starting with the executable's own, and the search stops at the
  // root. For /b/out/tests/app it tries /b/out/tests/bundle, /b/out/bundle, /b/bundle and /bundle.
  // If none is a directory, the answer is the first, even though it is missing.
  for (int level = 0; level < 4 && !at.empty(); ++level, at = at.parent_path()) {
    if (isDirectory(at / "bundle")) return at / "bundle";
    if (at == at.root_path()) break;
  }
  return dir / "bundle";
}

// A relative path that stays inside the folder it is joined to.
bool staysInside(const fs::path& relative) {
  if (relative.is_absolute()) return false;
  // Every component is checked, so "a/../b" is rejected even though it would end up inside.
  return std::none_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; });
}

// One POSIX locale name ("zh_CN.UTF-8", "en_GB@euro") as a language folder name.
std::string languageFromLocale(std::string locale) {
  // "zh_CN.UTF-8" becomes "zh_CN", then "zh-CN", then "zh-Hans". "zh_TW" becomes "zh-Hant".
  // "en_GB@euro" becomes "en-GB", keeping its case. "C.UTF-8" gives "", which callers skip.
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty() || locale == "C" || locale == "POSIX") return "";
  std::replace(locale.begin(), locale.end(), '_', '-');
  std::string lower = lowercased(locale);
  if (startsWith(lower, "zh-hans")) return "zh-Hans";
  if (startsWith(lower, "zh-hant")) return "zh-Hant";
  if (lower == "zh-tw" || lower == "zh-hk" || lower == "zh-mo") return "zh-Hant";
  if (startsWith(lower, "zh")) return "zh-Hans";
  return locale;
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    auto end = text.find(separator, start);
    // Parts are trimmed and empty ones dropped: "a, ,b" gives ["a", "b"], and an empty text gives
    // no parts.
    std::string part = trimmed(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (!part.empty()) parts.push_back(part);
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

const StringsTable& emptyTable() {
  // Static, so the reference returned for rejected names stays valid.
  static const StringsTable empty;
  return empty;
}

}  // namespace

std::shared_ptr<Bundle> Bundle::main() {
  // Runs once until resetMain(). A missing directory is only logged; the bundle is still made, and
  // its lookups then find nothing.
  return mainHolder().get([] {
    std::string configured = environment("ORVANTA_BUNDLE");
    fs::path dir = configured.empty() ? defaultMainDirectory() : fs::path(configured);
    if (!isDirectory(dir)) log("Bundle: the main bundle {} does not exist; no resources can be found", dir.string());
    return std::make_shared<Bundle>(dir);
  });
}

void Bundle::resetMain() { mainHolder().reset(); }

Bundle::Bundle(std::filesystem::path directory) : path_(std::move(directory)) {}

std::optional<std::filesystem::path> Bundle::pathForResource(const std::string& name, const std::string& type,
                                                             const std::string& directory) const {
  if (name.empty()) return std::nullopt;
  std::string extension = type;
  // "png" and ".png" act alike. The extension is not added twice: name "icon" with type ".png" and
  // name "icon.png" with type "png" both give "icon.png".
  if (startsWith(extension, ".")) extension.erase(0, 1);
  std::string file = name;
  if (!extension.empty() && !endsWith(name, "." + extension)) file += "." + extension;
  fs::path relative = fs::path(directory) / file;
  if (!staysInside(relative)) return std::nullopt;

  // A copy at the top of the bundle wins over the localized one.
  if (auto p = path_ / relative; resourceExists(p)) return p;
  std::string language = localization();
  if (!language.empty()) {
    if (auto p = path_ / (language + ".lproj") / relative; resourceExists(p)) return p;
  }
  return std::nullopt;
}

std::shared_ptr<Bundle> Bundle::subBundle(const std::string& name) const {
  // 7 is the length of ".bundle", so "X" and "X.bundle" both look for "X.bundle", possibly inside
  // the language folder.
  std::string base = endsWith(name, ".bundle") ? name.substr(0, name.size() - 7) : name;
  auto p = pathForResource(base, "bundle");
  if (!p || !isDirectory(*p)) return nullptr;
  return std::make_shared<Bundle>(*p);
}

std::shared_ptr<Bundle> Bundle::languageBundle(const std::string& language) const {
  // The language is used as a single folder name, so "../x" is rejected.
  if (language.empty() || !staysInside(language)) return nullptr;
  fs::path p = path_ / (language + ".lproj");
  if (!isDirectory(p)) return nullptr;
  return std::make_shared<Bundle>(p);
}

const Value& Bundle::infoDictionary() const {
  std::lock_guard lock(mutex_);
  // Parsed at most once. A missing file gives an empty object without a log; an unreadable file or
  // a non-object gives an empty object with one. Callers keep a reference to info_, which is never
  // replaced once set.
  if (!info_) {
    fs::path file = path_ / "Info.plist";
    auto parsed = resourceExists(file) ? readPropertyList(file) : std::optional<Value>(Value::object());
    if (!parsed || !parsed->is_object()) {
      log("Bundle: {} is not a readable dictionary; the bundle has no Info dictionary", file.string());
      parsed = Value::object();
    }
    info_ = std::move(parsed);
  }
  return *info_;
}

Value Bundle::objectForInfoDictionaryKey(const std::string& key) const {
  const Value& info = infoDictionary();
  auto it = info.find(key);
  return it == info.end() ? Value() : *it;
}

std::optional<Value> Bundle::propertyList(const std::string& name) const {
  auto p = pathForResource(name, "plist");
  if (!p) return std::nullopt;
  auto value = readPropertyList(*p);
  if (!value) log("Bundle: {} is not a readable property list", p->string());
  return value;
}

const StringsTable& Bundle::stringsTable(const std::string& table) const {
  // Checked before locking. Missing and invalid files are cached as empty tables too, so each
  // table's file is read only once. References into the std::map stay valid as entries are added.
  if (table.empty() || !staysInside(table)) return emptyTable();
  std::lock_guard lock(mutex_);
  auto it = tables_.find(table);
  if (it != tables_.end()) return it->second;
  fs::path file = path_ / (table + ".strings");
  StringsTable loaded;
  if (resourceExists(file)) {
    if (auto parsed = readStringsTable(file)) loaded = std::move(*parsed);
    else log("Bundle: {} is not a valid strings table; its texts are not used", file.string());
  }
  return tables_.emplace(table, std::move(loaded)).first->second;
}

std::string Bundle::localizedString(const std::string& key, const std::string& value,
                                    const std::string& table) const {
  // Lookup order: the localized table, then the top-level table, then value, then key. Asking for
  // "OK" with an empty value and no table entries answers "OK".
  std::string name = table.empty() ? "Localizable" : table;
  std::string language = localization();
  if (!language.empty()) {
    // The language folder is found once per language, and a null answer is cached as well.
    if (auto folder = cachedLanguageBundle(language)) {
      const StringsTable& localized = folder->stringsTable(name);
      if (auto it = localized.find(key); it != localized.end()) return it->second;
    }
  }
  const StringsTable& shared = stringsTable(name);
  if (auto it = shared.find(key); it != shared.end()) return it->second;
  return value.empty() ? key : value;
}

std::string Bundle::localization() const {
  auto hasFolder = [&](const std::string& language) {
    return !language.empty() && staysInside(language) && isDirectory(path_ / (language + ".lproj"));
  };
  // With preferred ["en-GB"] and only en.lproj present, "en-GB" has no folder, so its base "en" is
  // taken. Failing all preferred languages, the development region is tried.
  for (const auto& preferred : preferredLanguages()) {
    if (hasFolder(preferred)) return preferred;
    std::string base = preferred.substr(0, preferred.find('-'));
    if (base != preferred && hasFolder(base)) return base;
  }
  const Value& region = objectForInfoDictionaryKey("CFBundleDevelopmentRegion");
  if (region.is_string() && hasFolder(region.get<std::string>())) return region.get<std::string>();
  return "";
}

std::vector<std::string> Bundle::preferredLanguages() {
  std::vector<std::string> candidates;
  // A comma list in ORVANTA_LANGUAGES overrides the locale variables.
  if (std::string configured = environment("ORVANTA_LANGUAGES"); !configured.empty()) {
    for (const auto& language : split(configured, ',')) candidates.push_back(languageFromLocale(language));
  } else {
    // Only the first non-empty variable is read, split on ':'. If that variable maps wholly to ""
    // (LANG=C, say), the answer falls back to "en" without trying the later variables.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      std::string v = environment(name);
      if (v.empty()) continue;
      for (const auto& locale : split(v, ':')) candidates.push_back(languageFromLocale(locale));
      break;
    }
  }
  std::vector<std::string> languages;
  // Empty names and duplicates are dropped, keeping the first: LANGUAGE "zh_CN:zh_SG" yields a
  // single "zh-Hans".
  for (auto& c : candidates) {
    if (!c.empty() && std::find(languages.begin(), languages.end(), c) == languages.end()) languages.push_back(c);
  }
  if (languages.empty()) languages.push_back("en");
  return languages;
}

std::shared_ptr<Bundle> Bundle::cachedLanguageBundle(const std::string& language) const {
  {
    std::lock_guard lock(mutex_);
    auto it = languages_.find(language);
    if (it != languages_.end()) return it->second;
  }
  // The folder is checked without holding the lock. If another thread stored this language
  // meanwhile, emplace keeps that entry, and both callers get the same bundle.
  auto made = languageBundle(language);
  std::lock_guard lock(mutex_);
  return languages_.emplace(language, std::move(made)).first->second;
}

}  // namespace foundation
