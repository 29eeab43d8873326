#pragma once
// The SDK's loaded plug-ins, at most one per tag, in load order: "SPlatformWrapper", then
// "SShareWrapper", each looked up by class name (base SPlugin) and skipped when absent.
// Passes the application's events to every plug-in in that order.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "publisher-sdk/SPlugin.h"

class SPluginManager {
 public:
  static std::shared_ptr<SPluginManager> getInstance();
  // Tests only: drop the manager and its plug-ins so the next getInstance starts empty.
  static void resetInstanceForTests();

  // Creates and adds every plug-in class the app contains.
  void loadAllPlugins();
  void unLoadAllPlugins();
  // Appends the plug-in unless one with its tag is present (then the new one is dropped).
  void addPlugin(const std::shared_ptr<SPlugin>& plugin);
  // The first plug-in with the tag, or null.
  std::shared_ptr<SPlugin> getPlugin(std::int64_t tag) const;
  // Each plug-in's initialize, in load order.
  void initialize();

  void applicationDidFinishLaunchingWithOptions(ui::Application& application, const foundation::Value& launchOptions);
  void applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application& application,
                                                                   const std::string& deviceToken);
  void applicationDidReceiveRemoteNotification(ui::Application& application, const foundation::Value& userInfo);
  void applicationDidReceiveRemoteNotificationFetchCompletionHandler(
      ui::Application& application, const foundation::Value& userInfo,
      const SPlugin::FetchCompletionHandler& completionHandler);
  void applicationDidReceiveLocalNotification(ui::Application& application, const foundation::Value& notification);
  void applicationWillResignActive(ui::Application& application);
  void applicationDidEnterBackground(ui::Application& application);
  void applicationWillEnterForeground(ui::Application& application);
  void applicationDidBecomeActive(ui::Application& application);
  void applicationWillTerminate(ui::Application& application);
  void applicationOpenURLSourceApplicationAnnotation(ui::Application& application, const std::string& url,
                                                     const std::string& sourceApplication,
                                                     const foundation::Value& annotation);
  void applicationOpenURLOptions(ui::Application& application, const std::string& url,
                                 const foundation::Value& options);

  std::vector<std::shared_ptr<SPlugin>> plugins() const;
  void setPlugins(std::vector<std::shared_ptr<SPlugin>> plugins);

 private:
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<SPlugin>> plugins_;
};
