/*
 * Turns a text key into the text the player sees. It tries the table of the language set in the
 * app info, then falls back to the built-in default texts. When a chosen language lacks a key, a
 * warning is logged and shown on the HUD.
 */
#include "publisher-sdk/SLocalizedString.h"

#include <cstdint>

#include "foundation/Bundle.h"
#include "publisher-sdk/SAppInfo.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SDefaultLocalizedString.h"
#include "publisher-sdk/SHUD.h"
#include "publisher-sdk/SLog.h"

namespace {

constexpr const char* kTable = "SLocalizable";

// Yields -1 when no app info exists yet; that value means the bundle's own current localization is
// used.
std::int64_t appLanguage() {
  auto info = SDataCenter::getInstance()->appInfo();
  return info ? info->language() : -1;
}

// Language 0 and any number not listed here fall to the "zh-Hans" folder.
const char* languageFolder(std::int64_t language) {
  switch (language) {
    case 1: return "zh-Hant";
    case 2: return "en";
    case 3: return "th";
    case 4: return "ko";
    default: return "zh-Hans";
  }
}

// Gives "" when the main bundle or the language folder is missing, so the caller goes on to the
// defaults.
std::string lookUp(const std::string& key, std::int64_t language) {
  auto bundle = foundation::Bundle::main();
  if (!bundle) return {};
  if (language == -1) return bundle->localizedString(key, "", kTable);
  auto folder = bundle->languageBundle(languageFolder(language));
  if (!folder) return {};
  // No default: a key the table lacks comes back as the key itself.
  return folder->localizedString(key, "", kTable);
}

}  // namespace

std::string SLocalizedString(const std::string& key) {
  const std::int64_t language = appLanguage();
  std::string found = lookUp(key, language);
  // A result equal to the key means the table lacked it, so it is not accepted.
  if (!found.empty() && found != key) return found;
  // Only an explicitly chosen language other than 0 is warned about; 0 and -1 fall back silently.
  if (language != 0 && language != -1) {
    const std::string warning = "本地化语言缺失，Key:" + key + "不存在";
    SLog::write(warning);
    SHUD::showErrorWithStatus(warning);
  }
  return SDefaultLocalizedString(key);
}
