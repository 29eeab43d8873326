/*
 * Keeps one process-wide manager that holds the plug-in list behind a mutex. loadAllPlugins builds
 * each known class by name and adds it through addPlugin, which keeps the first plug-in for each
 * tag; getPlugin looks one up by tag. Every event hook copies the list under the lock, then calls
 * each plug-in outside the lock, in list order.
 */
#include "publisher-sdk/SPluginManager.h"

#include <algorithm>

#include "foundation/ClassRegistry.h"
#include "foundation/Singleton.h"

namespace {

// A function-local static is built on first call, so the holder exists before any getInstance
// whatever the static initialisation order.
foundation::Singleton<SPluginManager>& holder() {
  static foundation::Singleton<SPluginManager> h;
  return h;
}

// Tried in this order, so when both classes exist the platform wrapper is first in the list and
// hears each event first.
constexpr const char* kPluginClassNames[] = {"SPlatformWrapper", "SShareWrapper"};

}  // namespace

std::shared_ptr<SPluginManager> SPluginManager::getInstance() {
  return holder().get([] { return std::make_shared<SPluginManager>(); });
}

void SPluginManager::resetInstanceForTests() { holder().reset(); }

void SPluginManager::loadAllPlugins() {
  for (const char* name : kPluginClassNames) {
    // A name the registry cannot build yields null and is skipped. A second call creates new
    // instances, but addPlugin drops any whose tag is already present.
    if (auto plugin = foundation::ClassRegistry::create<SPlugin>(name)) addPlugin(plugin);
  }
}

void SPluginManager::unLoadAllPlugins() {
  std::lock_guard lock(mutex_);
  // Drops only the manager's references; a plug-in still held elsewhere, such as in an event
  // hook's snapshot, lives on.
  plugins_.clear();
}

void SPluginManager::addPlugin(const std::shared_ptr<SPlugin>& plugin) {
  // Together with setPlugins removing nulls, this keeps every entry non-null, which the tag
  // lookups rely on.
  if (!plugin) return;
  std::lock_guard lock(mutex_);
  // The check and the append happen under one lock, so two threads adding the same tag cannot both
  // succeed. Example: with a tag-0 plug-in present, adding another tag-0 plug-in leaves the list
  // unchanged.
  bool taken = std::any_of(plugins_.begin(), plugins_.end(),
                           [&](const auto& present) { return present->tag() == plugin->tag(); });
  if (!taken) plugins_.push_back(plugin);
}

std::shared_ptr<SPlugin> SPluginManager::getPlugin(std::int64_t tag) const {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(plugins_.begin(), plugins_.end(), [&](const auto& p) { return p->tag() == tag; });
  // The caller gets shared ownership, so the plug-in survives a later clear of the list.
  return it == plugins_.end() ? nullptr : *it;
}

// Plug-ins are called from a snapshot of the list, so one that reaches back into the manager
// does not wait on it.
void SPluginManager::initialize() {
  for (const auto& plugin : plugins()) plugin->initialize();
}

void SPluginManager::applicationDidFinishLaunchingWithOptions(ui::Application& application,
                                                              const foundation::Value& launchOptions) {
  for (const auto& plugin : plugins()) plugin->applicationDidFinishLaunchingWithOptions(application, launchOptions);
}

void SPluginManager::applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application& application,
                                                                                 const std::string& deviceToken) {
  for (const auto& plugin : plugins())
    plugin->applicationDidRegisterForRemoteNotificationsWithDeviceToken(application, deviceToken);
}

void SPluginManager::applicationDidReceiveRemoteNotification(ui::Application& application,
                                                             const foundation::Value& userInfo) {
  for (const auto& plugin : plugins()) plugin->applicationDidReceiveRemoteNotification(application, userInfo);
}

void SPluginManager::applicationDidReceiveRemoteNotificationFetchCompletionHandler(
    ui::Application& application, const foundation::Value& userInfo,
    const SPlugin::FetchCompletionHandler& completionHandler) {
  // Every plug-in receives the same completion handler; the manager itself never calls it.
  for (const auto& plugin : plugins())
    plugin->applicationDidReceiveRemoteNotificationFetchCompletionHandler(application, userInfo, completionHandler);
}

void SPluginManager::applicationDidReceiveLocalNotification(ui::Application& application,
                                                            const foundation::Value& notification) {
  for (const auto& plugin : plugins()) plugin->applicationDidReceiveLocalNotification(application, notification);
}

void SPluginManager::applicationWillResignActive(ui::Application& application) {
  for (const auto& plugin : plugins()) plugin->applicationWillResignActive(application);
}

void SPluginManager::applicationDidEnterBackground(ui::Application& application) {
  for (const auto& plugin : plugins()) plugin->applicationDidEnterBackground(application);
}

void SPluginManager::applicationWillEnterForeground(ui::Application& application) {
  for (const auto& plugin : plugins()) plugin->applicationWillEnterForeground(application);
}

void SPluginManager::applicationDidBecomeActive(ui::Application& application) {
  for (const auto& plugin : plugins()) plugin->applicationDidBecomeActive(application);
}

void SPluginManager::applicationWillTerminate(ui::Application& application) {
  for (const auto& plugin : plugins()) plugin->applicationWillTerminate(application);
}

void SPluginManager::applicationOpenURLSourceApplicationAnnotation(ui::Application& application, const std::string& url,
                                                                   const std::string& sourceApplication,
                                                                   const foundation::Value& annotation) {
  for (const auto& plugin : plugins())
    plugin->applicationOpenURLSourceApplicationAnnotation(application, url, sourceApplication, annotation);
}

void SPluginManager::applicationOpenURLOptions(ui::Application& application, const std::string& url,
                                               const foundation::Value& options) {
  for (const auto& plugin : plugins()) plugin->applicationOpenURLOptions(application, url, options);
}

std::vector<std::shared_ptr<SPlugin>> SPluginManager::plugins() const {
  std::lock_guard lock(mutex_);
  // A copy taken under the lock; this is the snapshot that the event hooks iterate over.
  return plugins_;
}

void SPluginManager::setPlugins(std::vector<std::shared_ptr<SPlugin>> plugins) {
  // Nulls are removed before locking. Unlike addPlugin there is no tag check, so duplicate tags
  // given here are kept.
  std::erase(plugins, nullptr);
  std::lock_guard lock(mutex_);
  plugins_ = std::move(plugins);
}
