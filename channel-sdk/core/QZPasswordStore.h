#pragma once
// The channel accounts' passwords, kept in the desktop's secret store: one item per key under
// the service "QZPasswordStore". Holds nothing in memory; safe from any thread.
//
// Keys: "QZ_pwd" for the signed-in account, "QZ_accounts/" + name for each remembered account.
#include <optional>
#include <string>

#include "foundation/Value.h"

class QZPasswordStore {
 public:
  // The stored password; nullopt when there is no item or it cannot be read.
  static std::optional<std::string> passwordForKey(const std::string& key);
  // Adds or replaces the item; an empty or missing password removes it. False when the store
  // refused: the player then types the password again next time, nothing more.
  static bool setPassword(const std::optional<std::string>& password, const std::string& key);
  static void removePasswordForKey(const std::string& key);
  // The password of one entry of the remembered-accounts list ([name] or, from earlier
  // versions, [name, password]): the stored item of that name, else the entry's own second
  // element, else nullopt.
  static std::optional<std::string> passwordForRememberedEntry(const foundation::Value& entry);

  // The key of a remembered account's password.
  static std::string rememberedAccountKey(const std::string& userName);

  // Tests only: items under another service name (nullopt restores the real one), so test
  // programs running side by side on one keyring never share an item.
  static void setServiceForTests(std::optional<std::string> service);
};
