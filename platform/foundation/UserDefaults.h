#pragma once
// Small persisted settings of plist shape (text, number, bool, array, dictionary), written
// through to one JSON file with an atomic replace. Safe from any thread.
//
// A file that cannot be read as a JSON object is never overwritten: it is renamed aside
// ("defaults.json.corrupt", ".corrupt.1", ...), a log line says so and the store starts empty.
// When even that rename fails, changes stay in memory only.
//
// The file never holds what loading would not read back (larger than maxFileSize, or nested
// deeper than kMaxJsonDepth): a change that would make it so is refused with a log line, in
// memory as on disk, and setObject answers false.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/Value.h"

namespace foundation {

class UserDefaults {
 public:
  // The app's store: $XDG_CONFIG_HOME/orvanta/defaults.json (else ~/.config/orvanta/...);
  // ORVANTA_DATA_DIR overrides the directory (tests point it at a temp dir).
  static std::shared_ptr<UserDefaults> standard();
  // Tests: drop the shared store so the next standard() reads from the current directory setting.
  static void resetStandard();

  // The largest file loading reads: a file this large is plainly not one we wrote.
  static constexpr std::uintmax_t maxFileSize = 64u << 20;

  explicit UserDefaults(std::filesystem::path file);

  // Missing keys read as null / "" / 0 / false. Texts and numbers convert as the phone's
  // store converts them (a number's text, a text's leading integer, "YES"/"true"/"1" ...).
  Value objectForKey(const std::string& key) const;
  std::string stringForKey(const std::string& key) const;
  std::int64_t integerForKey(const std::string& key) const;
  double doubleForKey(const std::string& key) const;
  bool boolForKey(const std::string& key) const;
  // The value when it is an array / a dictionary, else null.
  Value arrayForKey(const std::string& key) const;
  Value dictionaryForKey(const std::string& key) const;
  bool hasKey(const std::string& key) const;

  // Setting null removes the key. Every change is written to the file at once. False when the
  // change was refused because the file could not be read back after it (see above).
  bool setObject(const std::string& key, Value value);
  void removeObjectForKey(const std::string& key);
  // Flushes the file to disk; answers false when the write failed.
  bool synchronize();

  const std::filesystem::path& file() const { return file_; }

 private:
  void load();
  void setAside(const std::string& why);
  std::string serialized() const;
  bool write(const std::string& text, bool durable);
  void persist();

  mutable std::mutex mutex_;
  std::filesystem::path file_;
  Value values_ = Value::object();
  bool writable_ = true;  // false once the file on disk must not be replaced
  std::size_t size_ = 0;  // of the file's text for values_
  // The file holds values_ as written by the last change, not yet flushed to disk: a
  // synchronize then flushes that file instead of writing it again.
  bool writtenNotFlushed_ = false;
};

// The directory of the app's own data files (defaults, device ids): see UserDefaults::standard.
std::filesystem::path dataDirectory();

}  // namespace foundation
