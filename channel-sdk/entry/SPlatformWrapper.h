#pragma once
// The publisher SDK's platform plug-in for this channel, found by its class name when the
// publisher SDK loads its plug-ins. It fills the base's hooks by calling the channel SDK's entry
// class and adds no state: its flags, role and payment are the base's.
#include <memory>
#include <optional>
#include <string>

#include "publisher-sdk/SBasePluginPlatform.h"

class SPlatformWrapper : public SBasePluginPlatform {
 public:
  std::optional<std::string> getPlatformKey() override;
  std::optional<std::string> getPlatformSDKVersion() override;
  // The first call reports init success; later calls do nothing.
  void initSDK() override;
  // Opens the channel's login window once init has succeeded; before that, starts init, whose
  // success runs the login again.
  void doLogin() override;
  // Logs the channel account out, forgets the publisher login, then opens the login window.
  void doAccountSwitch() override;
  // Opens the channel's pay centre for the order, with the payment the order was made for.
  void doPayByOrder(const std::shared_ptr<SPayOrder>& payOrder) override;
  // The channel has no anti-addiction query of its own: always 2.
  void doPlatformAntiAddiction() override;
  // The base's checks and statistics, then the role to the channel server, whatever the checks
  // decided.
  void setRoleInfo(const foundation::Value& params) override;
  void applicationOpenURLSourceApplicationAnnotation(ui::Application& application, const std::string& url,
                                                     const std::string& sourceApplication,
                                                     const foundation::Value& annotation) override;
  void applicationOpenURLOptions(ui::Application& application, const std::string& url,
                                 const foundation::Value& options) override;
  std::optional<unsigned> applicationSupportedInterfaceOrientationsForWindow(ui::Application& application,
                                                                             ui::Window* window) override;

  // The role upload's outcome as its log line says it.
  static std::string roleResultText(int result);
};
