/*
 * A process-wide store of SDK settings, all guarded by one mutex and handed out as copies. It
 * holds the bundled parameter JSON (loaded on first getSDKParams), the publisher API base chosen
 * by marketing area from the settings, a copy of the app info, a weak root view controller and the
 * certification colour. The platform and share sections are taken from the parameters on each
 * call.
 */
#include "publisher-sdk/SDataCenter.h"

#include "foundation/Bundle.h"
#include "foundation/Files.h"
#include "foundation/Json.h"
#include "foundation/Settings.h"
#include "foundation/Singleton.h"
#include "foundation/Text.h"
#include "foundation/ValueText.h"
#include "publisher-sdk/SAppInfo.h"
#include "publisher-sdk/SLog.h"

namespace {

foundation::Singleton<SDataCenter>& holder() {
  // A function-local static is built on first use, and C++ makes that initialisation thread-safe.
  static foundation::Singleton<SDataCenter> h;
  return h;
}

}  // namespace

std::shared_ptr<SDataCenter> SDataCenter::getInstance() {
  return holder().get([] { return std::make_shared<SDataCenter>(); });
}

void SDataCenter::resetInstanceForTests() { holder().reset(); }

foundation::Value SDataCenter::getSDKParams() {
  std::lock_guard lock(mutex_);
  // A null value means not loaded yet, or the last load failed. A failed load is therefore tried
  // again on the next call. The file is read under the lock, so callers racing on first use read
  // it only once.
  if (sdkParams_.is_null()) sdkParams_ = loadSDKParams();
  return sdkParams_;
}

foundation::Value SDataCenter::loadSDKParams() {
  auto bundle = foundation::Bundle::main()->subBundle("SResources");
  if (!bundle) return nullptr;
  // "sdkParams.json" is tried first, then "SSdkParams.json". The first one that parses to an
  // object wins; each failure is logged before the next name is tried.
  for (const char* name : {"sdkParams", "SSdkParams"}) {
    auto path = bundle->pathForResource(name, "json");
    if (!path) continue;
    std::string failure;
    // A folder, or a file larger than any of ours, cannot be read like one that is missing.
    if (auto text = foundation::readFile(*path); text && foundation::jsonNestsDeeperThan(*text)) {
      failure = "the parameters nest too deeply";
    } else if (text) {
      try {
        auto parsed = foundation::Value::parse(*text);
        // Everything that reads the parameters looks up keys, so only an object is usable.
        if (parsed.is_object()) return parsed;
        failure = "the parameters are not a JSON object";
      } catch (const foundation::Value::parse_error& e) {
        failure = e.what();
      }
    } else {
      failure = "the file cannot be read";
    }
    SLog::write("SDataCenter::getSDKParams error is " + failure);
  }
  return nullptr;
}

foundation::Value SDataCenter::getPlatformSDKParams() {
  auto params = getSDKParams();
  // Without a "platform" section, the whole parameter object serves as the platform parameters.
  // getShareSDKParams, by contrast, answers null when "share" is missing.
  if (foundation::hasMember(params, "platform")) return params["platform"];
  return params;
}

foundation::Value SDataCenter::getShareSDKParams() {
  auto params = getSDKParams();
  if (foundation::hasMember(params, "share")) return params["share"];
  return nullptr;
}

std::string SDataCenter::apiBaseSettingName(std::uint64_t marketingArea) {
  switch (marketingArea) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 100:
    case 101:
      // Area 3 reads "PublisherApiBaseArea3"; area 7 falls to the default and reads
      // "PublisherApiBaseArea0".
      return "PublisherApiBaseArea" + std::to_string(marketingArea);
    default:
      return "PublisherApiBaseArea0";  // 0, and every area without a base of its own
  }
}

std::string SDataCenter::getApiURL() {
  std::lock_guard lock(mutex_);
  // An address that is already resolved, or set through setApiURL, is returned as it is.
  if (!apiURL_.empty()) return apiURL_;
  // This reads appInfo_ directly rather than through appInfo(), because the mutex is already held
  // and std::mutex cannot be locked twice.
  std::uint64_t area = appInfo_ ? appInfo_->marketingArea() : 0;
  std::string base = foundation::trimmed(foundation::Settings::text(apiBaseSettingName(area)));
  if (base.empty()) {
    // Not stored, so a deployment that fixes its settings is read again on the next request.
    SLog::write("SDataCenter::getApiURL no publisher API base is set for marketing area " + std::to_string(area));
    return base;
  }
  // A trailing slash is added so request paths can be appended: "base" becomes "base/", and
  // "base/" stays as it is.
  if (!foundation::endsWith(base, "/")) base += "/";
  apiURL_ = base;
  return apiURL_;
}

std::string SDataCenter::getLanguageString() {
  std::int64_t language = 0;
  // appInfo() takes the lock itself, so this method must not hold mutex_ when it calls it.
  if (auto info = appInfo()) language = info->language();
  switch (language) {
    case 1:
      return "zh-tw";
    case 2:
      return "en";
    case 3:
      return "th";
    case 4:
      return "kr";
    default:
      return "zh-cn";
  }
}

foundation::Value SDataCenter::sdkParams() const {
  std::lock_guard lock(mutex_);
  return sdkParams_;
}

std::string SDataCenter::apiURL() const {
  std::lock_guard lock(mutex_);
  return apiURL_;
}

void SDataCenter::setApiURL(std::string apiURL) {
  std::lock_guard lock(mutex_);
  apiURL_ = std::move(apiURL);
}

std::shared_ptr<SAppInfo> SDataCenter::appInfo() const {
  std::lock_guard lock(mutex_);
  return appInfo_;
}

void SDataCenter::setAppInfo(const std::shared_ptr<SAppInfo>& appInfo) {
  // The copy is made before locking, so copyWithZone runs outside the mutex. Later changes to the
  // caller's object do not reach the stored one.
  auto copy = appInfo ? std::static_pointer_cast<SAppInfo>(appInfo->copyWithZone()) : nullptr;
  std::lock_guard lock(mutex_);
  appInfo_ = std::move(copy);
}

std::shared_ptr<ui::ViewController> SDataCenter::appRootViewController() const {
  std::lock_guard lock(mutex_);
  // Only a weak reference is kept, so this returns null once the controller has been destroyed.
  return appRootViewController_.lock();
}

void SDataCenter::setAppRootViewController(const std::shared_ptr<ui::ViewController>& controller) {
  std::lock_guard lock(mutex_);
  appRootViewController_ = controller;
}

std::optional<ui::Color> SDataCenter::certificationColor() const {
  std::lock_guard lock(mutex_);
  return certificationColor_;
}

void SDataCenter::setCertificationColor(std::optional<ui::Color> color) {
  std::lock_guard lock(mutex_);
  certificationColor_ = std::move(color);
}
