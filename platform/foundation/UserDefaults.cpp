#include "foundation/UserDefaults.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "foundation/Files.h"
#include "foundation/Json.h"
#include "foundation/Log.h"
#include "foundation/Singleton.h"
#include "foundation/ValueText.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxFileSize = UserDefaults::maxFileSize;

Singleton<UserDefaults>& standardHolder() {
  static Singleton<UserDefaults> holder;
  return holder;
}

std::string environment(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

fs::path dataDirectory() {
  if (std::string dir = environment("ORVANTA_DATA_DIR"); !dir.empty()) return dir;
  // XDG base directories must be absolute; a relative XDG_CONFIG_HOME counts as unset.
  if (std::string config = environment("XDG_CONFIG_HOME"); !config.empty() && fs::path(config).is_absolute())
    return fs::path(config) / "orvanta";
  std::string home = environment("HOME");
  if (home.empty()) {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  if (home.empty()) home = "/tmp";
  return fs::path(home) / ".config" / "orvanta";
}

std::shared_ptr<UserDefaults> UserDefaults::standard() {
  return standardHolder().get([] { return std::make_shared<UserDefaults>(dataDirectory() / "defaults.json"); });
}

void UserDefaults::resetStandard() { standardHolder().reset(); }

UserDefaults::UserDefaults(fs::path file) : file_(std::move(file)) {
  std::lock_guard lock(mutex_);
  load();
}

void UserDefaults::load() {
  // Writes cut short by a crash leave their temporary copies behind; nothing reads them.
  if (std::size_t stale = removeStaleTemporaries(file_)) {
    log("UserDefaults: removed {} unfinished copies of {}", stale, file_.string());
  }
  std::error_code ec;
  auto status = fs::symlink_status(file_, ec);
  if (status.type() == fs::file_type::not_found) return;
  auto bytes = readFile(file_, kMaxFileSize);
  if (!bytes) {
    setAside("cannot be read");
    return;
  }
  Value parsed = parseJson(*bytes);
  if (parsed.is_discarded() || !parsed.is_object()) {
    setAside("is not a JSON object");
    return;
  }
  values_ = std::move(parsed);
  size_ = serialized().size();
}

void UserDefaults::setAside(const std::string& why) {
  std::string error;
  if (auto aside = moveAside(file_, &error)) {
    log("UserDefaults: {} {}; kept it as {} and started empty", file_.string(), why, aside->string());
    return;
  }
  writable_ = false;
  log("UserDefaults: {} {} and cannot be moved aside ({}); changes stay in memory so it is not overwritten",
      file_.string(), why, error);
}

std::string UserDefaults::serialized() const {
  // Texts with broken UTF-8 are stored with replacement characters rather than failing the file.
  // Compact: the file is rewritten whole on every change, and large queues live in it.
  std::string text = values_.dump(-1, ' ', false, Value::error_handler_t::replace);
  text.push_back('\n');
  return text;
}

bool UserDefaults::write(const std::string& text, bool durable) {
  writtenNotFlushed_ = false;
  // Only values loaded from a file that another writer laid out shorter get here (a change is
  // refused before that): the file as it is stays readable.
  if (text.size() > kMaxFileSize) {
    log("UserDefaults: {} written out would take {} bytes, past the {} that can be read back; not saved",
        file_.string(), text.size(), kMaxFileSize);
    return false;
  }
  std::string error;
  if (writeFileAtomically(file_, text, durable, &error)) {
    writtenNotFlushed_ = !durable;
    return true;
  }
  log("UserDefaults: cannot save {}: {}", file_.string(), error);
  return false;
}

void UserDefaults::persist() {
  std::string text = serialized();
  size_ = text.size();
  if (writable_) write(text, false);
}

Value UserDefaults::objectForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  return it == values_.end() ? Value() : *it;
}

std::string UserDefaults::stringForKey(const std::string& key) const {
  Value v = objectForKey(key);
  if (v.is_string() || v.is_number() || v.is_boolean()) return describe(v);
  return "";
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const { return integerValue(objectForKey(key)); }

double UserDefaults::doubleForKey(const std::string& key) const { return doubleValue(objectForKey(key)); }

bool UserDefaults::boolForKey(const std::string& key) const { return boolValue(objectForKey(key)); }

Value UserDefaults::arrayForKey(const std::string& key) const {
  Value v = objectForKey(key);
  return v.is_array() ? v : Value();
}

Value UserDefaults::dictionaryForKey(const std::string& key) const {
  Value v = objectForKey(key);
  return v.is_object() ? v : Value();
}

bool UserDefaults::hasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.contains(key);
}

// A change after which loading would no longer read the file is refused, so that what was
// stored is never lost to a file set aside at the next start. A change that does not make the
// file larger is always taken: it goes on being read as before.
bool UserDefaults::setObject(const std::string& key, Value value) {
  if (value.is_null()) {
    removeObjectForKey(key);
    return true;
  }
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it != values_.end() && *it == value) return true;
  std::optional<Value> before;
  if (it != values_.end()) before = std::move(*it);
  values_[key] = std::move(value);
  std::string text = serialized();
  std::string refusal;
  if (text.size() > kMaxFileSize && text.size() > size_) {
    refusal = fmt::format("take {} to {} bytes, past the {} that can be read back", file_.string(), text.size(), kMaxFileSize);
  } else if (jsonNestsDeeperThan(text)) {
    refusal = fmt::format("nest {} deeper than the {} levels that can be read back", file_.string(), kMaxJsonDepth);
  }
  if (!refusal.empty()) {
    if (before) values_[key] = std::move(*before);
    else values_.erase(key);
    log("UserDefaults: setting {} would {}; left out", key, refusal);
    return false;
  }
  size_ = text.size();
  if (writable_) write(text, false);
  return true;
}

void UserDefaults::removeObjectForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  if (values_.erase(key) > 0) persist();
}

bool UserDefaults::synchronize() {
  std::lock_guard lock(mutex_);
  if (!writable_) return false;
  // The change was just written whole; flushing that file is enough.
  if (writtenNotFlushed_ && syncFile(file_)) {
    writtenNotFlushed_ = false;
    return true;
  }
  return write(serialized(), true);
}

}  // namespace foundation
