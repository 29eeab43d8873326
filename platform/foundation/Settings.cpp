/*
 * Resolves named settings by checking an environment variable first on every call, then a
 * dictionary read once from the main bundle's property list and cached in a process-wide store.
 * get answers text, while text, integer and number add fallbacks and strict parsing on top of it.
 * A value that does not parse in full is logged and gives the fallback. reload empties the cache
 * so the next get reads the file again.
 */
#include "foundation/Settings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <mutex>

#include "foundation/Bundle.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "foundation/Text.h"
#include "foundation/ValueText.h"

namespace foundation {
namespace {

// values stays empty until the first get. After that it holds the dictionary, or an empty object
// when the file is missing, so a missing file is looked up only once per reload.
struct Store {
  std::mutex mutex;
  std::optional<Value> values;
};

// A function-local static, so the store is built once even when the first callers race.
Store& store() {
  static Store s;
  return s;
}

// Never fails: a missing or unreadable file gives an empty object, which get caches like a real
// one instead of retrying on every call.
Value loadFile() {
  auto bundle = Bundle::main();
  auto file = bundle->pathForResource("Settings", "plist");
  if (!file) {
    log("Settings: no Settings.plist in {}; only the environment gives settings", bundle->path().string());
    return Value::object();
  }
  auto values = readPropertyList(*file);
  if (!values || !values->is_object()) {
    log("Settings: {} is not a readable dictionary; only the environment gives settings", file->string());
    return Value::object();
  }
  return std::move(*values);
}

}  // namespace

std::optional<std::string> Settings::get(const std::string& name) {
  // Checked before the lock and the cache, so a changed variable takes effect without reload. A
  // variable that is set wins even when it is empty.
  if (const char* overridden = std::getenv(environmentName(name).c_str())) return std::string(overridden);
  auto& s = store();
  std::lock_guard lock(s.mutex);
  // Lazy load under the lock, so concurrent first reads load the file only once.
  if (!s.values) s.values = loadFile();
  auto it = s.values->find(name);
  // A null entry counts as absent, the same as a missing key.
  if (it == s.values->end() || it->is_null()) return std::nullopt;
  return describe(*it);
}

std::string Settings::text(const std::string& name, const std::string& fallback) {
  return get(name).value_or(fallback);
}

std::int64_t Settings::integer(const std::string& name, std::int64_t fallback) {
  auto v = get(name);
  if (!v) return fallback;
  std::string t = trimmed(*v);
  std::int64_t out = 0;
  // from_chars takes no leading blanks (hence trimmed) and must consume everything: " 42 " gives
  // 42, while "4.5" stops at '.' and "99999999999999999999" overflows, and both give the fallback.
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
  if (ec != std::errc() || end != t.data() + t.size()) {
    log("Settings: {} is not a whole number; using {}", name, fallback);
    return fallback;
  }
  return out;
}

double Settings::number(const std::string& name, double fallback) {
  auto v = get(name);
  if (!v) return fallback;
  std::string t = trimmed(*v);
  double out = 0;
  // Same strictness as integer: "1e3" parses in full to 1000, while "1,5" stops early and gives
  // the fallback.
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
  if (ec != std::errc() || end != t.data() + t.size()) {
    log("Settings: {} is not a number; using {}", name, fallback);
    return fallback;
  }
  return out;
}

std::string Settings::environmentName(const std::string& name) {
  std::string out = "ORVANTA_";
  auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto isLower = [](char c) { return c >= 'a' && c <= 'z'; };
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (i > 0 && out.back() != '_') {
      char before = name[i - 1];
      bool next_lower = i + 1 < name.size() && isLower(name[i + 1]);
      // Word breaks: "pageHost", "Area100", "APIHost" (before the H), never inside "API".
      if ((isUpper(c) && (isLower(before) || isDigit(before) || (isUpper(before) && next_lower))) ||
          (isDigit(c) && (isLower(before) || isUpper(before))))
        out.push_back('_');
    }
    // Lower-case ASCII letters are upper-cased, and anything isalnum rejects becomes '_'.
    out.push_back(isLower(c) ? static_cast<char>(c - 'a' + 'A') : (std::isalnum(static_cast<unsigned char>(c)) ? c : '_'));
  }
  return out;
}

// Only the file cache is dropped; environment overrides are read on every call anyway.
void Settings::reload() {
  auto& s = store();
  std::lock_guard lock(s.mutex);
  s.values.reset();
}

}  // namespace foundation
