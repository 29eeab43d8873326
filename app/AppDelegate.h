#pragma once
// The application's delegate: makes the window with the game's screen and passes the
// application's events on to the SDK's plug-ins.
#include <memory>
#include <string>

#include "foundation/Value.h"
#include "ui/Application.h"
#include "ui/Window.h"

class AppDelegate : public ui::ApplicationDelegate {
 public:
  const std::shared_ptr<ui::Window>& window() const { return window_; }
  void setWindow(std::shared_ptr<ui::Window> window) { window_ = std::move(window); }

  // The window and its screen; the launch options reach the plug-ins once the SDK has started.
  bool applicationDidFinishLaunchingWithOptions(ui::Application& application,
                                                const foundation::Value& launchOptions) override;
  void applicationWillResignActive(ui::Application& application) override;
  void applicationDidEnterBackground(ui::Application& application) override;
  void applicationWillEnterForeground(ui::Application& application) override;
  void applicationDidBecomeActive(ui::Application& application) override;
  void applicationWillTerminate(ui::Application& application) override;
  // URLs coming back from other apps go to the plug-ins; the system always hears YES.
  bool applicationOpenURLSourceApplicationAnnotation(ui::Application& application, const std::string& url,
                                                     const std::string& sourceApplication,
                                                     const foundation::Value& annotation) override;
  bool applicationOpenURLOptions(ui::Application& application, const std::string& url,
                                 const foundation::Value& options) override;
  bool applicationHandleOpenURL(ui::Application& application, const std::string& url) override;
  // The platform plug-in's orientations; portrait only when it has no answer.
  unsigned applicationSupportedInterfaceOrientationsForWindow(ui::Application& application,
                                                              ui::Window* window) override;

 private:
  std::shared_ptr<ui::Window> window_;
};
