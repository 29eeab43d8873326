/*
 * Keeps passwords as keychain items under one service name, which tests can swap under a mutex.
 * When a remembered-account entry has no keychain item, it falls back to a password held in the
 * entry itself.
 */
#include "channel-sdk/core/QZPasswordStore.h"

#include <mutex>

#include "foundation/Keychain.h"
#include "foundation/ValueText.h"

namespace {

std::mutex serviceMutex;
std::optional<std::string> serviceForTests;

std::string service() {
  // Pairs with setServiceForTests, so each call sees either the old name or the new one, never a
  // mix.
  std::lock_guard lock(serviceMutex);
  return serviceForTests.value_or("QZPasswordStore");
}

// The text form of a list element that earlier versions wrote as a text (or, loosely, a number).
std::optional<std::string> elementText(const foundation::Value& entry, std::size_t index) {
  // An entry that is not a list, or is too short, gives nothing instead of an out-of-range access.
  if (!entry.is_array() || entry.size() <= index) return std::nullopt;
  const auto& element = entry[index];
  if (!element.is_string() && !element.is_number()) return std::nullopt;
  return foundation::describe(element);
}

}  // namespace

std::optional<std::string> QZPasswordStore::passwordForKey(const std::string& key) {
  return foundation::Keychain::password(service(), key);
}

bool QZPasswordStore::setPassword(const std::optional<std::string>& password, const std::string& key) {
  // Missing and empty passwords both remove the item, and the removal's result is what is
  // returned.
  if (!password || password->empty()) return foundation::Keychain::removePassword(service(), key);
  return foundation::Keychain::setPassword(service(), key, *password);
}

void QZPasswordStore::removePasswordForKey(const std::string& key) {
  foundation::Keychain::removePassword(service(), key);
}

std::optional<std::string> QZPasswordStore::passwordForRememberedEntry(const foundation::Value& entry) {
  auto name = elementText(entry, 0);
  if (!name) return std::nullopt;
  // The keychain item wins over the entry's own second element.
  if (auto stored = passwordForKey(rememberedAccountKey(*name))) return stored;
  return elementText(entry, 1);
}

std::string QZPasswordStore::rememberedAccountKey(const std::string& userName) {
  return "QZ_accounts/" + userName;
}

void QZPasswordStore::setServiceForTests(std::optional<std::string> service) {
  std::lock_guard lock(serviceMutex);
  serviceForTests = std::move(service);
}
