/*
 * Static entry points that pass application events on to the plug-ins. Each lifecycle,
 * notification and URL event is handed unchanged to the SPluginManager singleton, which is looked
 * up afresh on every call. The wrapper holds no state, so plug-ins see events in the order callers
 * deliver them. The two orientation questions skip the manager's broadcast: they go only to
 * plug-in 0, and only when that plug-in is an SPluginPlatform.
 */
#include "publisher-sdk/SPluginWrapper.h"

#include "publisher-sdk/SPluginManager.h"
#include "publisher-sdk/SPluginPlatform.h"

namespace {

// No manager pointer is cached; every call fetches the current instance.
std::shared_ptr<SPluginManager> manager() { return SPluginManager::getInstance(); }

std::shared_ptr<SPluginPlatform> platformPlugin() {
  // The result is null when the manager has no plug-in 0 or when that plug-in is not an
  // SPluginPlatform, because dynamic_pointer_cast then yields null.
  return std::dynamic_pointer_cast<SPluginPlatform>(manager()->getPlugin(0));
}

}  // namespace

void SPluginWrapper::applicationDidFinishLaunchingWithOptions(ui::Application& application,
                                                              const foundation::Value& launchOptions) {
  manager()->applicationDidFinishLaunchingWithOptions(application, launchOptions);
}

void SPluginWrapper::applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application& application,
                                                                                 const std::string& deviceToken) {
  manager()->applicationDidRegisterForRemoteNotificationsWithDeviceToken(application, deviceToken);
}

void SPluginWrapper::applicationDidReceiveRemoteNotification(ui::Application& application,
                                                             const foundation::Value& userInfo) {
  manager()->applicationDidReceiveRemoteNotification(application, userInfo);
}

void SPluginWrapper::applicationDidReceiveRemoteNotificationFetchCompletionHandler(
    ui::Application& application, const foundation::Value& userInfo,
    const SPlugin::FetchCompletionHandler& completionHandler) {
  // The completion handler is passed through by reference; the wrapper neither calls nor stores
  // it.
  manager()->applicationDidReceiveRemoteNotificationFetchCompletionHandler(application, userInfo, completionHandler);
}

void SPluginWrapper::applicationDidReceiveLocalNotification(ui::Application& application,
                                                            const foundation::Value& notification) {
  manager()->applicationDidReceiveLocalNotification(application, notification);
}

void SPluginWrapper::applicationWillResignActive(ui::Application& application) {
  // The lifecycle calls below all follow the same pattern: one call to the manager with the same
  // application.
  manager()->applicationWillResignActive(application);
}

void SPluginWrapper::applicationDidEnterBackground(ui::Application& application) {
  manager()->applicationDidEnterBackground(application);
}

void SPluginWrapper::applicationWillEnterForeground(ui::Application& application) {
  manager()->applicationWillEnterForeground(application);
}

void SPluginWrapper::applicationDidBecomeActive(ui::Application& application) {
  manager()->applicationDidBecomeActive(application);
}

void SPluginWrapper::applicationWillTerminate(ui::Application& application) {
  manager()->applicationWillTerminate(application);
}

void SPluginWrapper::applicationOpenURLSourceApplicationAnnotation(ui::Application& application,
                                                                   const std::string& url,
                                                                   const std::string& sourceApplication,
                                                                   const foundation::Value& annotation) {
  // The older URL form carries the source application and annotation separately;
  // applicationOpenURLOptions carries them in one options value.
  manager()->applicationOpenURLSourceApplicationAnnotation(application, url, sourceApplication, annotation);
}

void SPluginWrapper::applicationOpenURLOptions(ui::Application& application, const std::string& url,
                                               const foundation::Value& options) {
  manager()->applicationOpenURLOptions(application, url, options);
}

std::optional<unsigned> SPluginWrapper::applicationSupportedInterfaceOrientationsForWindow(
    ui::Application& application, ui::Window* window) {
  auto plugin = platformPlugin();
  // Without a usable platform plug-in the answer is nullopt, leaving the caller free to fall back
  // on its own default.
  if (!plugin) return std::nullopt;
  // The plug-in's answer is returned as it is; the wrapper adds only the nullopt for a missing
  // plug-in.
  return plugin->applicationSupportedInterfaceOrientationsForWindow(application, window);
}

std::optional<bool> SPluginWrapper::shouldAutorotate() {
  auto plugin = platformPlugin();
  // The same plug-in-0 lookup as for the orientation mask; a missing or non-platform plug-in gives
  // nullopt.
  if (!plugin) return std::nullopt;
  return plugin->shouldAutorotate();
}
