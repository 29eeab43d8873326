#pragma once
// Deployment settings (hosts, keys, the game page host, ...) from the main bundle's
// Settings.plist; an environment variable ORVANTA_<NAME> overrides one value, where NAME is
// the setting's name in upper case with '_' between words ("GamePageHost" -> ORVANTA_GAME_PAGE_HOST,
// "PublisherApiBaseArea100" -> ORVANTA_PUBLISHER_API_BASE_AREA_100). A variable that is set
// overrides even when empty. Safe from any thread.
#include <cstdint>
#include <optional>
#include <string>

namespace foundation {

class Settings {
 public:
  // The value of a setting as text; nullopt when neither the environment nor the file has it.
  static std::optional<std::string> get(const std::string& name);
  // The value or fallback. A value that is not a number gives fallback and a log line.
  static std::string text(const std::string& name, const std::string& fallback = "");
  static std::int64_t integer(const std::string& name, std::int64_t fallback = 0);
  static double number(const std::string& name, double fallback = 0);
  // The environment variable that overrides name.
  static std::string environmentName(const std::string& name);
  // Tests: forget the cached file (after Bundle::resetMain, the next read finds the new one).
  static void reload();
};

}  // namespace foundation
