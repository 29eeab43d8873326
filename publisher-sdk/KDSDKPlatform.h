#pragma once
// The platform module (tag 0): the host's face for accounts, role, payment and anti-addiction.
// Every operation is forwarded to the loaded platform plug-in; with none loaded it raises
// "getPlugin" (foundation::NamedException), which the host does not catch. Called from the
// main thread and the page's script thread; it holds no state of its own.
#include <cstdint>
#include <memory>
#include <string>

#include "publisher-sdk/SModule.h"
#include "publisher-sdk/SPluginPlatform.h"

class KDSDKPlatform : public SModule {
 public:
  // Made once on first use, which registers it with SModuleManager.
  static std::shared_ptr<KDSDKPlatform> getInstance();
  // Tests only: forget the instance (reset SModuleManager too, which still holds it).
  static void resetInstanceForTests();

  // The platform plug-in; raises "getPlugin" when none is loaded.
  std::shared_ptr<SPluginPlatform> getPlugin() const;

  void doLogin();
  void doAccountSwitch();
  void doPay(const foundation::Value& params);
  void doAntiAddictionQuery();
  void doEnterPlatform();
  void onRoleLevelUpgrade(std::uint64_t newRoleLevel);
  void onRoleNameUpdate(const std::string& newRoleName);
  void setRoleInfo(const foundation::Value& params);
  void setHoverButtonLocation(std::uint64_t location);
  void setHoverButtonHidden(bool isHidden);
  // The plug-in's user dictionary, or null.
  foundation::Value getUser();
  // True when the plug-in answers a user dictionary (a verified login).
  bool isLogined();
  bool hasPlatformUserEnter();
  bool hasPlatformUserCenter();

 private:
  // init: the module with tag 0.
  KDSDKPlatform();
};
