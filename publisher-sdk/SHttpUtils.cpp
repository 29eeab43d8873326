/*
 * Builds and starts the SDK's HTTP requests to the publisher API. Every public function ends in
 * buildRequestWithURL, the path variants going through pathURL first. buildRequestWithURL copies
 * the caller's params, merges in the common device, app and platform parameters when asked, and
 * wraps the result in an SRequest. The request* functions start that SRequest at once, while the
 * build* functions return it unstarted. Device facts come from a process-wide cache that
 * reachability notifications invalidate, and a platform plug-in must sit at index 0, or building
 * any request throws.
 */
#include "publisher-sdk/SHttpUtils.h"

#include "foundation/Bundle.h"
#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "foundation/NamedException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ValueText.h"
#include "net/DeviceInfo.h"
#include "net/Reachability.h"
#include "publisher-sdk/SAppInfo.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SDevice.h"
#include "publisher-sdk/SPluginManager.h"
#include "publisher-sdk/SPluginPlatform.h"
#include "ui/Screen.h"

#include <chrono>
#include <mutex>

namespace {

// The SDK's own version, the one KDSDK::getSDKVersion answers.
constexpr const char* kSDKVersion = "2.6";
// The common parameters a request may gain, plug-in's own ones aside.
constexpr std::size_t kCommonParameterCount = 24;

// A missing plug-in and a plug-in of another type both throw NamedException, and the exception
// leaves every request and build function that looks up the platform.
std::shared_ptr<SPluginPlatform> platformPlugin() {
  auto platform = std::dynamic_pointer_cast<SPluginPlatform>(SPluginManager::getInstance()->getPlugin(0));
  if (!platform) throw foundation::NamedException("request", "SPluginPlatform instance is nil");
  return platform;
}

// Sets a parameter; an absent value leaves the key out, also when the caller had it.
void put(foundation::Value& params, const std::string& key, const foundation::Value& value) {
  // Erasing on null means a key without a value is removed even when the caller supplied it. For
  // example, the caller's "chid" goes when both channel ids are missing.
  if (value.is_null()) params.erase(key);
  else params[key] = value;
}

// Turns an absent optional into null so that put drops the key; getCarrierName's nullopt therefore
// always removes "net_market".
foundation::Value optionalText(const std::optional<std::string>& text) {
  return text ? foundation::Value(*text) : foundation::Value();
}

// The device facts among the common parameters. Reading them costs system calls (interfaces,
// addresses, the routing table), so they are read once and again after any reachability report
// (an address or route may have changed with it), and at the latest when a minute old for a
// change no monitor reports.
struct DeviceFacts {
  std::string systemVersion, mac, deviceCode, netType, ip;
};

class DeviceFactsCache {
 public:
  // The reachability observer is registered on the first get rather than at construction, and
  // call_once makes concurrent first calls register it only once.
  DeviceFacts get() {
    std::call_once(observing_, [this] {
      foundation::NotificationCenter::defaultCenter().addObserver(
          net::Reachability::changedNotification, nullptr, [this](const foundation::Notification&) {
            std::lock_guard lock(mutex_);
            stale_ = true;
          });
    });
    auto now = std::chrono::steady_clock::now();
    {
      std::lock_guard lock(mutex_);
      // Cached facts are returned while no reachability report has arrived and they are under a
      // minute old. For example, facts read at 0 s and asked for at 59 s come from the cache,
      // while at 60 s they are read again.
      if (!stale_ && now - readAt_ < kMaxAge) return facts_;
      stale_ = false;  // a report during the read below marks them stale again
    }
    // Read outside the lock so slow system calls do not block other callers. Two threads may both
    // read, and the last one to store wins.
    DeviceFacts fresh{net::DeviceInfo::systemVersion(), SDevice::getMacAddress(), SDevice::getDeviceCode(),
                      SDevice::getNetWorkType(), SDevice::getIPAddress()};
    std::lock_guard lock(mutex_);
    facts_ = fresh;
    // readAt_ is the time taken before the read, so the minute counts from when reading began.
    readAt_ = now;
    return fresh;
  }

 private:
  static constexpr std::chrono::seconds kMaxAge{60};
  std::once_flag observing_;
  std::mutex mutex_;
  // Starts stale so the first get always reads the facts.
  bool stale_ = true;
  DeviceFacts facts_;
  std::chrono::steady_clock::time_point readAt_{};
};

DeviceFacts deviceFacts() {
  static auto* cache = new DeviceFactsCache;  // its observer lives as long as the process
  return cache->get();
}

// Adds the common parameters to params in place, in this order: the fixed device and app set, then
// the plug-in's custom parameters, then a timestamp if none is present, then the channel and app
// ids from the plug-in's SDK parameters. A later step overwrites an earlier one for the same key.
void mergePublicParams(foundation::Value& params, SPluginPlatform& platform) {
  auto bundle = foundation::Bundle::main();
  auto dataCenter = SDataCenter::getInstance();
  const DeviceFacts facts = deviceFacts();
  std::string advertisingId = SDevice::getIDFA();
  const std::string& systemVersion = facts.systemVersion;
  ui::Rect screen = ui::Screen::main()->bounds();

  // "udid" and "idfa" carry the same advertising identifier, which is read once for both.
  put(params, "udid", advertisingId);
  // Info dictionary values go through put, so if the bundle answers null for a key, that parameter
  // is removed.
  put(params, "vname", bundle->objectForInfoDictionaryKey("CFBundleShortVersionString"));
  put(params, "vcode", bundle->objectForInfoDictionaryKey("CFBundleVersion"));
  put(params, "vcc", optionalText(platform.getPlatformSDKVersion()));
  put(params, "vhc", kSDKVersion);
  put(params, "os_platform", "ios");
  put(params, "app_identifier", bundle->objectForInfoDictionaryKey("CFBundleIdentifier"));
  put(params, "app_name", bundle->objectForInfoDictionaryKey("CFBundleDisplayName"));
  put(params, "idfa", advertisingId);
  put(params, "mac", facts.mac);
  put(params, "device", facts.deviceCode);
  // "os_vname" and "os_vcode" carry the same system version text.
  put(params, "os_vname", systemVersion);
  put(params, "os_vcode", systemVersion);
  // Width by height with one decimal place; for example, 1920 by 1080 gives "1920.0*1080.0".
  put(params, "resolution", foundation::format("%.1f*%.1f", screen.size.width, screen.size.height));
  put(params, "net_env", facts.netType);
  put(params, "net_market", optionalText(SDevice::getCarrierName()));
  put(params, "cip", facts.ip);
  put(params, "os_brand", "Apple");
  put(params, "idfv", SDevice::getIDFV());
  put(params, "lang", dataCenter->getLanguageString());

  // The custom parameters come after the common ones, so the plug-in can override any of them, or
  // delete one by giving it null.
  foundation::Value custom = platform.getCustomRequestParams();
  if (custom.is_object()) {
    for (const auto& [key, value] : custom.items()) put(params, key, value);
  }
  // A timestamp set by the caller or the plug-in is kept; otherwise the whole wall-clock seconds
  // are sent as decimal text.
  if (!params.contains("timestamp")) {
    put(params, "timestamp", foundation::format("%ld", static_cast<long>(foundation::wallClockSeconds())));
  }

  foundation::Value sdkParams = platform.getPlatformSDKParams();
  // Without an object of SDK parameters, the channel and app key parameters are left as they are.
  if (!sdkParams.is_object()) return;
  const foundation::Value& customChannel = foundation::member(sdkParams, "customChannelId");
  // customChannelId takes precedence over s_channel_id, and when both are null "chid" is erased,
  // even if the caller set it.
  put(params, "chid", customChannel.is_null() ? foundation::member(sdkParams, "s_channel_id") : customChannel);
  // hasMember guards these keys, so a missing item leaves any caller value in place, while an item
  // present as null still erases it through put.
  if (foundation::hasMember(sdkParams, "apple_id")) put(params, "appleid", foundation::member(sdkParams, "apple_id"));
  if (foundation::hasMember(sdkParams, "zr_app_key")) put(params, "appkey", foundation::member(sdkParams, "zr_app_key"));
}

// Joins the API base, which already ends in "/", the app's short name, the path and the platform
// key. For example, base "B/", name "g", path "login" and key "k" give "B/g/login/k".
std::string pathURL(const std::string& path) {
  auto platform = platformPlugin();
  auto dataCenter = SDataCenter::getInstance();
  auto appInfo = dataCenter->appInfo();
  foundation::Value parts = foundation::Value::array();
  parts.push_back(dataCenter->getApiURL());
  parts.push_back(appInfo ? foundation::Value(appInfo->shortName()) : foundation::Value());
  parts.push_back(path);
  parts.push_back(optionalText(platform->getPlatformKey()));
  return foundation::formatObjects("%@%@/%@/%@", parts);
}

}  // namespace

std::shared_ptr<SRequest> SHttpUtils::requestWithPath(const std::string& path, const foundation::Value& params,
                                                      SRequest::Success success, SRequest::Failure failure) {
  // POST with the common parameters; every wrapper without an addPublicParams argument adds them
  // as well.
  return requestWithHttpMethodPathParamsSuccessFailureAddPublicParams(SRequest::MethodPost, path, params,
                                                                      std::move(success), std::move(failure), true);
}

std::shared_ptr<SRequest> SHttpUtils::requestWithURL(const std::string& url, const foundation::Value& params,
                                                     SRequest::Success success, SRequest::Failure failure) {
  return requestWithHttpMethodURLParamsSuccessFailureAddPublicParams(SRequest::MethodPost, url, params,
                                                                     std::move(success), std::move(failure), true);
}

std::shared_ptr<SRequest> SHttpUtils::requestWithHttpMethodPathSuccessFailure(std::uint64_t method,
                                                                              const std::string& path,
                                                                              SRequest::Success success,
                                                                              SRequest::Failure failure) {
  // Wrappers without params pass null, which buildRequestWithURL turns into an empty object.
  return requestWithHttpMethodPathParamsSuccessFailureAddPublicParams(method, path, foundation::Value(),
                                                                      std::move(success), std::move(failure), true);
}

std::shared_ptr<SRequest> SHttpUtils::requestWithHttpMethodPathSuccessFailureAddPublicParams(
    std::uint64_t method, const std::string& path, SRequest::Success success, SRequest::Failure failure,
    bool addPublicParams) {
  return requestWithHttpMethodPathParamsSuccessFailureAddPublicParams(
      method, path, foundation::Value(), std::move(success), std::move(failure), addPublicParams);
}

std::shared_ptr<SRequest> SHttpUtils::requestWithHttpMethodPathParamsSuccessFailure(std::uint64_t method,
                                                                                    const std::string& path,
                                                                                    const foundation::Value& params,
                                                                                    SRequest::Success success,
                                                                                    SRequest::Failure failure) {
  return requestWithHttpMethodPathParamsSuccessFailureAddPublicParams(method, path, params, std::move(success),
                                                                      std::move(failure), true);
}

std::shared_ptr<SRequest> SHttpUtils::requestWithHttpMethodPathParamsSuccessFailureAddPublicParams(
    std::uint64_t method, const std::string& path, const foundation::Value& params, SRequest::Success success,
    SRequest::Failure failure, bool addPublicParams) {
  // pathURL runs before the request is built, so a missing platform plug-in throws here before
  // anything is sent.
  return requestWithHttpMethodURLParamsSuccessFailureAddPublicParams(method, pathURL(path), params, std::move(success),
                                                                     std::move(failure), addPublicParams);
}

std::shared_ptr<SRequest> SHttpUtils::requestWithHttpMethodURLSuccessFailure(std::uint64_t method,
                                                                             const std::string& url,
                                                                             SRequest::Success success,
                                                                             SRequest::Failure failure) {
  return requestWithHttpMethodURLParamsSuccessFailureAddPublicParams(method, url, foundation::Value(),
                                                                     std::move(success), std::move(failure), true);
}

std::shared_ptr<SRequest> SHttpUtils::requestWithHttpMethodURLSuccessFailureAddPublicParams(
    std::uint64_t method, const std::string& url, SRequest::Success success, SRequest::Failure failure,
    bool addPublicParams) {
  return requestWithHttpMethodURLParamsSuccessFailureAddPublicParams(
      method, url, foundation::Value(), std::move(success), std::move(failure), addPublicParams);
}

std::shared_ptr<SRequest> SHttpUtils::requestWithHttpMethodURLParamsSuccessFailure(std::uint64_t method,
                                                                                   const std::string& url,
                                                                                   const foundation::Value& params,
                                                                                   SRequest::Success success,
                                                                                   SRequest::Failure failure) {
  return requestWithHttpMethodURLParamsSuccessFailureAddPublicParams(method, url, params, std::move(success),
                                                                     std::move(failure), true);
}

std::shared_ptr<SRequest> SHttpUtils::requestWithHttpMethodURLParamsSuccessFailureAddPublicParams(
    std::uint64_t method, const std::string& url, const foundation::Value& params, SRequest::Success success,
    SRequest::Failure failure, bool addPublicParams) {
  auto request = buildRequestWithURL(method, url, params, std::move(success), std::move(failure), addPublicParams);
  request->asyncExecute();
  return request;
}

std::shared_ptr<SRequest> SHttpUtils::buildRequestWithPath(std::uint64_t method, const std::string& path,
                                                           const foundation::Value& params, SRequest::Success success,
                                                           SRequest::Failure failure, bool addPublicParams) {
  // Builds the same URL as the path request functions, but returns the SRequest unstarted for the
  // caller to execute.
  return buildRequestWithURL(method, pathURL(path), params, std::move(success), std::move(failure), addPublicParams);
}

std::shared_ptr<SRequest> SHttpUtils::buildRequestWithURL(std::uint64_t method, const std::string& url,
                                                          const foundation::Value& params, SRequest::Success success,
                                                          SRequest::Failure failure, bool addPublicParams) {
  // The plug-in is looked up even when addPublicParams is false, so building any request without
  // the platform plug-in throws.
  auto platform = platformPlugin();
  // A params value that is not an object, such as an array or null, is replaced by an empty
  // object. An object is copied, so the caller's value is never changed.
  foundation::Value merged = params.is_object() ? params : foundation::Value::object();
  if (addPublicParams) {
    // Room for the common parameters at once: the keys' pairs are copied, not moved, each time
    // the object grows.
    merged.get_ref<foundation::Value::object_t&>().reserve(merged.size() + kCommonParameterCount);
    mergePublicParams(merged, *platform);
  }
  // merged is moved into the SRequest, which from then on owns the final parameters.
  return std::make_shared<SRequest>(method, url, std::move(merged), std::move(success), std::move(failure));
}
