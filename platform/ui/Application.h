#pragma once
// The application: its delegate and life-cycle events, the ordered window list, the key
// window (through a query that can be replaced process-wide), URLs in and out, and touch
// delivery from the presenter.
//
// Each life-cycle event is told to the delegate first and then posted on the default
// notification centre (foundation::NotificationCenter) under one of the names below, with the
// application as the object, so screens that are no delegate (a web page waiting for the player
// to come back from a browser) can follow it too.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <foundation/Value.h>

#include "ui/Responder.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace ui {

class Application;

// Posted on the default notification centre (no object) after the device turned
// (Application::rotateTo).
inline constexpr const char* kDeviceOrientationDidChangeNotification = "ui.DeviceOrientationDidChange";

// The app's delegate; every operation is optional.
class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  virtual bool applicationDidFinishLaunchingWithOptions(Application&, const foundation::Value& /*options*/) { return true; }
  virtual void applicationWillResignActive(Application&) {}
  virtual void applicationDidEnterBackground(Application&) {}
  virtual void applicationWillEnterForeground(Application&) {}
  virtual void applicationDidBecomeActive(Application&) {}
  virtual void applicationWillTerminate(Application&) {}
  // An incoming URL (a return from another app); answers whether it was handled.
  virtual bool applicationOpenURLOptions(Application&, const std::string& /*url*/, const foundation::Value& /*options*/) { return false; }
  virtual bool applicationOpenURLSourceApplicationAnnotation(Application&, const std::string& /*url*/,
                                                             const std::string& /*sourceApplication*/,
                                                             const foundation::Value& /*annotation*/) { return false; }
  virtual bool applicationHandleOpenURL(Application&, const std::string& /*url*/) { return false; }
  virtual unsigned applicationSupportedInterfaceOrientationsForWindow(Application&, Window*) {
    return InterfaceOrientationMaskAll;
  }
};

class Application {
 public:
  // Life-cycle notifications, posted on the posting (main) thread after the delegate heard.
  static constexpr const char* didFinishLaunchingNotification = "ui.ApplicationDidFinishLaunching";
  static constexpr const char* willResignActiveNotification = "ui.ApplicationWillResignActive";
  static constexpr const char* didEnterBackgroundNotification = "ui.ApplicationDidEnterBackground";
  static constexpr const char* willEnterForegroundNotification = "ui.ApplicationWillEnterForeground";
  static constexpr const char* didBecomeActiveNotification = "ui.ApplicationDidBecomeActive";
  static constexpr const char* willTerminateNotification = "ui.ApplicationWillTerminate";

  using KeyWindowQuery = std::function<std::shared_ptr<Window>(Application&)>;
  using URLOpener = std::function<bool(const std::string& url)>;

  static Application& shared();

  std::shared_ptr<ApplicationDelegate> delegate() const;
  void setDelegate(std::shared_ptr<ApplicationDelegate> delegate);

  // --- life cycle (the presenter or the test calls these; each tells the delegate)
  // didFinishLaunching, then didBecomeActive.
  bool launch(const foundation::Value& options = foundation::Value::object());
  void resignActive();
  void enterBackground();
  void enterForeground();
  void becomeActive();
  void terminate();
  // launch, then the main run loop until terminate() (or stop of the loop).
  int run(std::shared_ptr<ApplicationDelegate> delegate);
  bool isActive() const { return active_; }

  // --- windows
  // The listed windows, back to front: by level, then by the order they were shown.
  std::vector<std::shared_ptr<Window>> windows() const;
  // The overlay windows (HUD), back to front; drawn and hit first, above every window.
  std::vector<std::shared_ptr<Window>> overlayWindows() const;
  // The key window as the app asks for it: through the installed query (when one is), else
  // the real key window.
  std::shared_ptr<Window> keyWindow();
  // The real key window: the window last made key, while it is visible.
  std::shared_ptr<Window> defaultKeyWindow() const;
  // Replaces the key-window query process-wide; nullptr restores the real one. Answers the
  // query that was installed.
  KeyWindowQuery setKeyWindowQuery(KeyWindowQuery query);

  // --- URLs
  // An incoming URL, as when another app returns to this one: tells the delegate.
  bool handleOpenURL(const std::string& url, const foundation::Value& options = foundation::Value::object());
  // Opens a URL outside the app (browser, another app) through the opener.
  bool openURL(const std::string& url);
  bool canOpenURL(const std::string& url) const;
  // Tests record URLs instead of opening them; nullptr restores the desktop's opener.
  void setURLOpener(URLOpener opener);
  // Whether some app takes the URL's scheme (http and https always); tests replace the
  // answer, nullptr restores the desktop's.
  void setCanOpenURLQuery(URLOpener query);

  bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
  void setNetworkActivityIndicatorVisible(bool v) { networkActivity_ = v; }

  unsigned supportedInterfaceOrientationsForWindow(Window* window);

  // The device turns to o, the one entry for a rotation: the root screens of the listed
  // windows hear viewWillTransitionToSize with the new size, then the screen's bounds turn,
  // windows that filled the screen fill it again (and so do the views that filled them) and
  // are laid out, and kDeviceOrientationDidChangeNotification is posted. Main thread.
  void rotateTo(InterfaceOrientation o);

  // --- input from the presenter, in screen coordinates: overlays first, then the windows
  // front to back; the touch stays with its window until it ends.
  bool sendTouch(Touch::Phase phase, Point screenLocation);

 private:
  friend class Window;
  Application();
  void registerWindow(Window* window);
  void unregisterWindow(Window* window);
  void windowBecameKey(const std::shared_ptr<Window>& window);
  std::uint64_t nextOrderStamp();
  void postLifeCycle(const char* name);
  std::vector<std::shared_ptr<Window>> listed(bool overlays) const;

  mutable std::mutex mutex_;
  std::shared_ptr<ApplicationDelegate> delegate_;
  std::vector<Window*> windows_;
  std::weak_ptr<Window> keyWindow_;
  std::weak_ptr<Window> touchWindow_;
  KeyWindowQuery keyWindowQuery_;
  URLOpener opener_;
  URLOpener canOpen_;
  std::uint64_t orderStamp_ = 0;
  bool active_ = false;
  bool networkActivity_ = false;
};

}  // namespace ui
