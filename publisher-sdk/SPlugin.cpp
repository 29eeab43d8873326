/*
 * Gives every plug-in hook an empty body, so a subclass overrides only what it serves. Through the
 * by-name operation pair it exposes only "initialize".
 */
#include "publisher-sdk/SPlugin.h"

SPlugin::SPlugin(std::int64_t tag) : tag_(tag) {}

SPlugin::~SPlugin() = default;

void SPlugin::initialize() {}

void SPlugin::applicationDidFinishLaunchingWithOptions(ui::Application&, const foundation::Value&) {}
void SPlugin::applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application&, const std::string&) {}
void SPlugin::applicationDidReceiveRemoteNotification(ui::Application&, const foundation::Value&) {}
// The completion handler is not called here, so a plug-in that takes part in background fetch must
// override this hook.
void SPlugin::applicationDidReceiveRemoteNotificationFetchCompletionHandler(ui::Application&, const foundation::Value&,
                                                                            const FetchCompletionHandler&) {}
void SPlugin::applicationDidReceiveLocalNotification(ui::Application&, const foundation::Value&) {}
void SPlugin::applicationWillResignActive(ui::Application&) {}
void SPlugin::applicationDidEnterBackground(ui::Application&) {}
void SPlugin::applicationWillEnterForeground(ui::Application&) {}
void SPlugin::applicationDidBecomeActive(ui::Application&) {}
void SPlugin::applicationWillTerminate(ui::Application&) {}
void SPlugin::applicationOpenURLSourceApplicationAnnotation(ui::Application&, const std::string&, const std::string&,
                                                            const foundation::Value&) {}
void SPlugin::applicationOpenURLOptions(ui::Application&, const std::string&, const foundation::Value&) {}

// The match is exact: "initialize:" with a colon, or any other name, answers false.
bool SPlugin::respondsToOperation(const std::string& name) const { return name == "initialize"; }

// The argument is ignored; the call goes through the virtual initialize, so a subclass override is
// what runs.
void SPlugin::performOperation(const std::string& name, const foundation::Value&) {
  if (name == "initialize") initialize();
}
