#pragma once
// The publisher SDK's settings store: the app description, the debug flag, the publisher API
// base, the host's root screen, the real-name form's theme colour and the SDK parameters file.
// Written at start-up on the main thread and read from the main and the page's script thread,
// so every value is guarded.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/Value.h"
#include "ui/Color.h"

class SAppInfo;
namespace ui {
class ViewController;
}

class SDataCenter {
 public:
  static std::shared_ptr<SDataCenter> getInstance();
  // Tests only: drop the store so the next getInstance starts empty.
  static void resetInstanceForTests();

  // The SDK parameters file of the "SResources" bundle ("sdkParams.json", then
  // "SSdkParams.json"), parsed once it parses; null when there is none.
  foundation::Value getSDKParams();
  // The "platform" item of the parameters, or the whole parameters when it has none.
  foundation::Value getPlatformSDKParams();
  // The "share" item of the parameters, null when absent.
  foundation::Value getShareSDKParams();
  // The publisher API base, ending in "/": the one set, else the marketing area's, fixed on
  // first use.
  std::string getApiURL();
  // The language of the publisher API requests: "zh-cn", "zh-tw", "en", "th" or "kr".
  std::string getLanguageString();

  foundation::Value sdkParams() const;
  std::string apiURL() const;
  void setApiURL(std::string apiURL);
  // Stores a copy; the getter answers the stored object.
  std::shared_ptr<SAppInfo> appInfo() const;
  void setAppInfo(const std::shared_ptr<SAppInfo>& appInfo);
  bool debugEnabled() const { return debugEnabled_.load(); }
  void setDebugEnabled(bool enabled) { debugEnabled_.store(enabled); }
  // Not owned: answers null once the screen is gone.
  std::shared_ptr<ui::ViewController> appRootViewController() const;
  void setAppRootViewController(const std::shared_ptr<ui::ViewController>& controller);
  std::optional<ui::Color> certificationColor() const;
  void setCertificationColor(std::optional<ui::Color> color);

  // The setting that holds the API base (scheme and host) of a marketing area.
  static std::string apiBaseSettingName(std::uint64_t marketingArea);

 private:
  foundation::Value loadSDKParams();

  mutable std::mutex mutex_;
  foundation::Value sdkParams_;
  std::string apiURL_;
  std::shared_ptr<SAppInfo> appInfo_;
  std::atomic<bool> debugEnabled_ = false;
  std::weak_ptr<ui::ViewController> appRootViewController_;
  std::optional<ui::Color> certificationColor_;
};
