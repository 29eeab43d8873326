#pragma once
// The platform plug-in interface (tag 0): accounts, role, payment and anti-addiction. The
// module KDSDKPlatform forwards each of its operations here; a concrete plug-in overrides the
// hooks it serves. Unless overridden, the queries answer absent (nullopt / null / false) and the
// actions write a debug line.
#include <cstdint>
#include <optional>
#include <string>

#include "publisher-sdk/SPlugin.h"

namespace ui {
class Window;
}

class SPluginPlatform : public SPlugin {
 public:
  // init: a plug-in with tag 0.
  SPluginPlatform();

  virtual std::optional<std::string> getPlatformKey();
  virtual std::optional<std::string> getPlatformSDKVersion();
  // A dictionary, or null.
  virtual foundation::Value getPlatformSDKParams();
  // The logged-in user's dictionary, or null when nobody is logged in.
  virtual foundation::Value getUser();
  virtual bool hasPlatformUserCenter();
  // Extra request parameters of the channel: a dictionary, or null.
  virtual foundation::Value getCustomRequestParams();
  // An interface-orientation mask, or nullopt when the plug-in has no answer.
  virtual std::optional<unsigned> applicationSupportedInterfaceOrientationsForWindow(ui::Application& application,
                                                                                         ui::Window* window);
  virtual std::optional<bool> shouldAutorotate();
  virtual void doLogin();
  virtual void doAccountSwitch();
  virtual void doPay(const foundation::Value& params);
  virtual void doAntiAddictionQuery();
  virtual void doEnterPlatform();
  virtual void onRoleLevelUpgrade(std::uint64_t newRoleLevel);
  virtual void onRoleNameUpdate(const std::string& newRoleName);
  virtual void setRoleInfo(const foundation::Value& params);
  virtual void setHoverButtonLocation(std::uint64_t location);
  virtual void setHoverButtonHidden(bool isHidden);

  bool respondsToOperation(const std::string& name) const override;
  void performOperation(const std::string& name, const foundation::Value& argument) override;
};
