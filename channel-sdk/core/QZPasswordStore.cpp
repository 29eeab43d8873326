#include "channel-sdk/core/QZPasswordStore.h"

#include "foundation/Keychain.h"
#include "foundation/ValueText.h"

namespace {

constexpr const char* kService = "QZPasswordStore";

// The text form of a list element that earlier versions wrote as a text (or, loosely, a number).
std::optional<std::string> elementText(const foundation::Value& entry, std::size_t index) {
  if (!entry.is_array() || entry.size() <= index) return std::nullopt;
  const auto& element = entry[index];
  if (!element.is_string() && !element.is_number()) return std::nullopt;
  return foundation::describe(element);
}

}  // namespace

std::optional<std::string> QZPasswordStore::passwordForKey(const std::string& key) {
  return foundation::Keychain::password(kService, key);
}

bool QZPasswordStore::setPassword(const std::optional<std::string>& password, const std::string& key) {
  if (!password || password->empty()) return foundation::Keychain::removePassword(kService, key);
  return foundation::Keychain::setPassword(kService, key, *password);
}

void QZPasswordStore::removePasswordForKey(const std::string& key) {
  foundation::Keychain::removePassword(kService, key);
}

std::optional<std::string> QZPasswordStore::passwordForRememberedEntry(const foundation::Value& entry) {
  auto name = elementText(entry, 0);
  if (!name) return std::nullopt;
  if (auto stored = passwordForKey(rememberedAccountKey(*name))) return stored;
  return elementText(entry, 1);
}

std::string QZPasswordStore::rememberedAccountKey(const std::string& userName) {
  return "QZ_accounts/" + userName;
}
