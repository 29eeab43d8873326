#pragma once
// Passwords in the desktop's secret store (Secret Service over D-Bus, through libsecret),
// keyed by (service, account). When no secret service answers, nothing is stored, calls
// answer false / nullopt and a log line says why; passwords never go anywhere else.
//
// Calls never prompt: a locked keyring counts as unavailable. Each call gives up after a few
// seconds, so a hung bus cannot hold the app. Safe from any thread.
#include <optional>
#include <string>

namespace foundation {

class Keychain {
 public:
  // Stores or replaces the password in the default keyring; false when it was not stored.
  static bool setPassword(const std::string& service, const std::string& account, const std::string& password);
  // The stored password; nullopt when there is none or it cannot be read.
  static std::optional<std::string> password(const std::string& service, const std::string& account);
  // True when no password for (service, account) remains (also when there was none).
  static bool removePassword(const std::string& service, const std::string& account);
  // Whether a secret service answers on the session bus.
  static bool isAvailable();
};

}  // namespace foundation
