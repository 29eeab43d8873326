#pragma once
// Small persisted settings of plist shape (text, number, bool, array, dictionary), written
// through to one JSON file with an atomic replace. Safe from any thread.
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

  explicit UserDefaults(std::filesystem::path file);

  // Missing keys read as null / "" / 0 / false.
  Value objectForKey(const std::string& key) const;
  std::string stringForKey(const std::string& key) const;
  std::int64_t integerForKey(const std::string& key) const;
  bool boolForKey(const std::string& key) const;
  bool hasKey(const std::string& key) const;

  // Setting null removes the key. Every change is written to the file at once.
  void setObject(const std::string& key, Value value);
  void removeObjectForKey(const std::string& key);
  // Flushes the file to disk; answers false when the write failed.
  bool synchronize();

  const std::filesystem::path& file() const { return file_; }

 private:
  void load();
  bool write();

  mutable std::mutex mutex_;
  std::filesystem::path file_;
  Value values_ = Value::object();
};

// The directory of the app's own data files (defaults, device ids): see UserDefaults::standard.
std::filesystem::path dataDirectory();

}  // namespace foundation
