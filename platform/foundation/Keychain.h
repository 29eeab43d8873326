#pragma once
// Passwords in the desktop's secret store (Secret Service over D-Bus, through libsecret),
// keyed by (service, account). When no secret service answers, nothing is stored, calls
// answer false / nullopt and a log line says why; passwords never go anywhere else.
#include <optional>
#include <string>

namespace foundation {

class Keychain {
 public:
  static bool setPassword(const std::string& service, const std::string& account, const std::string& password);
  static std::optional<std::string> password(const std::string& service, const std::string& account);
  static bool removePassword(const std::string& service, const std::string& account);
  // Whether a secret service answers on the session bus.
  static bool isAvailable();
};

}  // namespace foundation
