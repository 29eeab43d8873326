#pragma once
// The SDK's start-up facade. Creating it obtains the platform module (tag 0) and the share
// module (tag 1), loads the plug-ins by class name and applies the HUD defaults;
// initWithParams then sets up the resend queues, stores the app info and initialises each
// plug-in.
#include <memory>
#include <string>

#include "foundation/Value.h"

namespace ui {
class Color;
class ViewController;
}  // namespace ui

class KDSDK {
 public:
  static std::shared_ptr<KDSDK> getInstance();
  // Tests only: forget the facade and every SDK singleton it brings up (modules, managers, the
  // settings store and the resend queues), so the next getInstance loads the plug-ins
  // registered then.
  static void resetForTests();

  // Raises "init" (foundation::NamedException) when params is absent or has no entries; the
  // host does not catch it.
  void initWithParams(const foundation::Value& params);
  void setDebug(bool debug);
  void setAppRootViewController(const std::shared_ptr<ui::ViewController>& controller);
  std::string getSDKVersion() const;
  // The theme colour of the real-name form.
  void setCertificateColor(const ui::Color& color);
  // A fixed publisher API base, replacing the one chosen by marketing area.
  void setApiURL(const std::string& apiURL);

 private:
  // init: see the file comment.
  KDSDK();
};
