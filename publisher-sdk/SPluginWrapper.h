/*
 * Declares a class that cannot be instantiated and consists only of static members. Each event
 * member mirrors the SPluginManager method of the same name and takes the same arguments. The two
 * query members return std::optional so that callers can tell a missing platform plug-in apart
 * from an answer.
 */
#pragma once
// Passes the application's events to the loaded plug-ins, and asks the platform plug-in the
// orientation questions. Class operations only.
#include <cstdint>
#include <optional>
#include <string>

#include "publisher-sdk/SPlugin.h"

namespace ui {
// Only declared here, since the header uses just pointers to Window.
class Window;
}

class SPluginWrapper {
 public:
  // Deleting the constructor means every use goes through SPluginWrapper:: static calls.
  SPluginWrapper() = delete;

  static void applicationDidFinishLaunchingWithOptions(ui::Application& application,
                                                       const foundation::Value& launchOptions);
  static void applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application& application,
                                                                          const std::string& deviceToken);
  static void applicationDidReceiveRemoteNotification(ui::Application& application, const foundation::Value& userInfo);
  // Takes SPlugin's handler type, which is why SPlugin.h is included here.
  static void applicationDidReceiveRemoteNotificationFetchCompletionHandler(
      ui::Application& application, const foundation::Value& userInfo,
      const SPlugin::FetchCompletionHandler& completionHandler);
  static void applicationDidReceiveLocalNotification(ui::Application& application,
                                                     const foundation::Value& notification);
  static void applicationWillResignActive(ui::Application& application);
  static void applicationDidEnterBackground(ui::Application& application);
  static void applicationWillEnterForeground(ui::Application& application);
  static void applicationDidBecomeActive(ui::Application& application);
  static void applicationWillTerminate(ui::Application& application);
  // Two URL-opening entry points exist: this one takes the source application and annotation, and
  // applicationOpenURLOptions takes a single options value.
  static void applicationOpenURLSourceApplicationAnnotation(ui::Application& application, const std::string& url,
                                                            const std::string& sourceApplication,
                                                            const foundation::Value& annotation);
  static void applicationOpenURLOptions(ui::Application& application, const std::string& url,
                                        const foundation::Value& options);
  // The platform plug-in's orientation mask; nullopt without a platform plug-in or an answer.
  static std::optional<unsigned> applicationSupportedInterfaceOrientationsForWindow(ui::Application& application,
                                                                                        ui::Window* window);
  // The platform plug-in's answer; nullopt without a platform plug-in or an answer.
  static std::optional<bool> shouldAutorotate();
};
