/*
 * Builds the app's single window, sized to the main screen, with a ViewController as its root, and
 * forwards every application event to the SDK plug-ins through SPluginWrapper. The launch event is
 * the exception: the plug-ins hear of it only once the screen runs its init-success block after
 * the SDK starts. The URL handlers report success to the system whatever the plug-ins do.
 */
#include "app/AppDelegate.h"

#include "app/ViewController.h"
#include "publisher-sdk/SPluginWrapper.h"
#include "ui/Screen.h"

bool AppDelegate::applicationDidFinishLaunchingWithOptions(ui::Application& application,
                                                           const foundation::Value& launchOptions) {
  window_ = std::make_shared<ui::Window>(ui::Screen::main()->bounds());
  auto screen = std::make_shared<ViewController>();
  window_->setRootViewController(screen);
  window_->makeKeyAndVisible();
  // The plug-ins hear of the launch only after their initialisation, which the first page load
  // starts.
  ui::Application* app = &application;
  screen->setInitSuccessBlock([app, launchOptions] {
    SPluginWrapper::applicationDidFinishLaunchingWithOptions(*app, launchOptions);
  });
  return true;
}

void AppDelegate::applicationWillResignActive(ui::Application& application) {
  SPluginWrapper::applicationWillResignActive(application);
}

void AppDelegate::applicationDidEnterBackground(ui::Application& application) {
  SPluginWrapper::applicationDidEnterBackground(application);
}

void AppDelegate::applicationWillEnterForeground(ui::Application& application) {
  SPluginWrapper::applicationWillEnterForeground(application);
}

void AppDelegate::applicationDidBecomeActive(ui::Application& application) {
  SPluginWrapper::applicationDidBecomeActive(application);
}

void AppDelegate::applicationWillTerminate(ui::Application& application) {
  SPluginWrapper::applicationWillTerminate(application);
}

bool AppDelegate::applicationOpenURLSourceApplicationAnnotation(ui::Application& application, const std::string& url,
                                                                const std::string& sourceApplication,
                                                                const foundation::Value& annotation) {
  SPluginWrapper::applicationOpenURLSourceApplicationAnnotation(application, url, sourceApplication, annotation);
  return true;
}

bool AppDelegate::applicationOpenURLOptions(ui::Application& application, const std::string& url,
                                            const foundation::Value& options) {
  SPluginWrapper::applicationOpenURLOptions(application, url, options);
  return true;
}

bool AppDelegate::applicationHandleOpenURL(ui::Application& application, const std::string& url) {
  // This older callback carries no source application or annotation. It goes through the same
  // plug-in call, passing an empty text and a default Value.
  SPluginWrapper::applicationOpenURLSourceApplicationAnnotation(application, url, "", foundation::Value());
  return true;
}

unsigned AppDelegate::applicationSupportedInterfaceOrientationsForWindow(ui::Application& application,
                                                                         ui::Window* window) {
  return SPluginWrapper::applicationSupportedInterfaceOrientationsForWindow(application, window)
      .value_or(ui::InterfaceOrientationMaskPortrait);
}
