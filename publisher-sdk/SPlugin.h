#pragma once
// Base of the SDK's plug-ins: the implementation behind a module, found by class name at start
// (SPluginManager). A plug-in class registers itself under its name with base SPlugin:
//   ORVANTA_REGISTER_CLASS(SPlugin, SPlatformWrapper);
// Every hook of the base does nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Value.h"

namespace ui {
class Application;
}

class SPlugin : public std::enable_shared_from_this<SPlugin> {
 public:
  // The answer a remote-notification fetch hands back to the system.
  using FetchCompletionHandler = std::function<void(std::uint64_t fetchResult)>;

  // initWithTag: 0 for platform plug-ins, 1 for share plug-ins.
  explicit SPlugin(std::int64_t tag);
  virtual ~SPlugin();

  // Called once by KDSDK initWithParams, in load order.
  virtual void initialize();

  // The application's events, passed on by SPluginManager.
  virtual void applicationDidFinishLaunchingWithOptions(ui::Application& application,
                                                        const foundation::Value& launchOptions);
  // deviceToken holds the raw token bytes.
  virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application& application,
                                                                           const std::string& deviceToken);
  virtual void applicationDidReceiveRemoteNotification(ui::Application& application,
                                                       const foundation::Value& userInfo);
  virtual void applicationDidReceiveRemoteNotificationFetchCompletionHandler(
      ui::Application& application, const foundation::Value& userInfo, const FetchCompletionHandler& completionHandler);
  virtual void applicationDidReceiveLocalNotification(ui::Application& application,
                                                      const foundation::Value& notification);
  virtual void applicationWillResignActive(ui::Application& application);
  virtual void applicationDidEnterBackground(ui::Application& application);
  virtual void applicationWillEnterForeground(ui::Application& application);
  virtual void applicationDidBecomeActive(ui::Application& application);
  virtual void applicationWillTerminate(ui::Application& application);
  virtual void applicationOpenURLSourceApplicationAnnotation(ui::Application& application, const std::string& url,
                                                             const std::string& sourceApplication,
                                                             const foundation::Value& annotation);
  virtual void applicationOpenURLOptions(ui::Application& application, const std::string& url,
                                         const foundation::Value& options);

  std::int64_t tag() const { return tag_; }

  // Operations reachable by name (SModule callFunction). A name is written as the operation's
  // selector: "doLogin" takes nothing, "doPay:" takes one value. A subclass that adds named
  // operations answers them here and passes other names to its base.
  virtual bool respondsToOperation(const std::string& name) const;
  // Runs the named operation with argument (null when there is none); unknown names do nothing.
  virtual void performOperation(const std::string& name, const foundation::Value& argument);

 private:
  const std::int64_t tag_;
};
