/*
 * Keeps the process-wide application state behind one mutex: the delegate, a list of raw window
 * pointers, the key and touch windows, and replaceable callbacks for the key-window lookup and for
 * opening URLs. Each life-cycle method tells the delegate first and then posts a notification with
 * the application as its object. Getters copy a value out under the lock and use it after
 * releasing the lock, so a delegate or callback that calls back into Application does not block on
 * the non-recursive std::mutex. Windows register raw pointers, and listed() turns them into owning
 * pointers and sorts them by level, then by order stamp.
 */
#include "ui/Application.h"

#include <gio/gio.h>

#include <algorithm>

#include <foundation/Log.h>
#include <foundation/NotificationCenter.h>
#include <foundation/RunLoop.h>

#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace ui {

Application::Application() = default;

Application& Application::shared() {
  // Never deleted, so the order of static destruction at exit cannot leave shared() returning a
  // destroyed object.
  static Application* app = new Application();  // lives for the whole process
  return *app;
}

std::shared_ptr<ApplicationDelegate> Application::delegate() const {
  std::lock_guard lock(mutex_);
  return delegate_;
}

// Setters swap under the lock and let the old value go after it: releasing a delegate, an
// opener or a query may destroy windows, which unlist themselves under the same lock.
void Application::setDelegate(std::shared_ptr<ApplicationDelegate> delegate) {
  {
    std::lock_guard lock(mutex_);
    delegate_.swap(delegate);
  }
  delegate = nullptr;  // the old one goes here, outside the lock
}

// --- life cycle

bool Application::launch(const foundation::Value& options) {
  bool ok = true;
  // The delegate is copied out, so it stays alive through the call even if setDelegate replaces it
  // meanwhile; with no delegate, launch reports success.
  if (auto d = delegate()) ok = d->applicationDidFinishLaunchingWithOptions(*this, options);
  postLifeCycle(didFinishLaunchingNotification);
  becomeActive();
  return ok;
}

void Application::resignActive() {
  if (auto d = delegate()) d->applicationWillResignActive(*this);
  // Cleared after the delegate hears, so during applicationWillResignActive isActive() is still
  // true; becomeActive sets it before telling the delegate, so the delegate sees true there as
  // well.
  active_ = false;
  postLifeCycle(willResignActiveNotification);
}

void Application::enterBackground() {
  if (auto d = delegate()) d->applicationDidEnterBackground(*this);
  postLifeCycle(didEnterBackgroundNotification);
}

void Application::enterForeground() {
  if (auto d = delegate()) d->applicationWillEnterForeground(*this);
  postLifeCycle(willEnterForegroundNotification);
}

void Application::becomeActive() {
  active_ = true;
  if (auto d = delegate()) d->applicationDidBecomeActive(*this);
  postLifeCycle(didBecomeActiveNotification);
}

void Application::terminate() {
  if (auto d = delegate()) d->applicationWillTerminate(*this);
  postLifeCycle(willTerminateNotification);
  // Stopping the main loop is what makes run() return.
  foundation::RunLoop::main()->stop();
}

void Application::postLifeCycle(const char* name) { foundation::NotificationCenter::defaultCenter().post(name, this); }

int Application::run(std::shared_ptr<ApplicationDelegate> delegate) {
  setDelegate(std::move(delegate));
  launch();
  foundation::RunLoop::main()->run();
  return 0;
}

// --- windows

void Application::registerWindow(Window* window) {
  std::lock_guard lock(mutex_);
  windows_.push_back(window);
}

void Application::unregisterWindow(Window* window) {
  std::lock_guard lock(mutex_);
  std::erase(windows_, window);
}

std::uint64_t Application::nextOrderStamp() {
  std::lock_guard lock(mutex_);
  // Pre-increment, so stamps start at 1 and each call returns a larger one than every earlier
  // call.
  return ++orderStamp_;
}

std::vector<std::shared_ptr<Window>> Application::listed(bool overlays) const {
  std::vector<std::shared_ptr<Window>> result;
  {
    std::lock_guard lock(mutex_);
    for (Window* w : windows_) {
      // Overlays and ordinary windows share one list; the flag picks which group is returned.
      if (w->isOverlay() != overlays) continue;
      // A window under construction or destruction has no owner yet / any more: skip it.
      if (auto strong = foundation::weakSelf(w).lock()) result.push_back(strong);
    }
  }
  // Sorting runs after the lock is released. The sort is stable, so windows with equal level and
  // stamp keep registration order. Example: (level 0, stamp 5), (level 1, stamp 1), (level 0,
  // stamp 2) sort to (0,2), (0,5), (1,1).
  std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
    if (a->windowLevel() != b->windowLevel()) return a->windowLevel() < b->windowLevel();
    return a->orderStamp() < b->orderStamp();
  });
  return result;
}

std::vector<std::shared_ptr<Window>> Application::windows() const { return listed(false); }

std::vector<std::shared_ptr<Window>> Application::overlayWindows() const { return listed(true); }

std::shared_ptr<Window> Application::keyWindow() {
  KeyWindowQuery query;
  {
    std::lock_guard lock(mutex_);
    // The query is copied and called outside the lock, so it may call defaultKeyWindow(), which
    // locks the same mutex.
    query = keyWindowQuery_;
  }
  return query ? query(*this) : defaultKeyWindow();
}

std::shared_ptr<Window> Application::defaultKeyWindow() const {
  std::shared_ptr<Window> key;
  {
    std::lock_guard lock(mutex_);
    key = keyWindow_.lock();
  }
  // keyWindow_ is weak: a destroyed window gives null, and a hidden one also counts as no key
  // window.
  return key && !key->isHidden() ? key : nullptr;
}

Application::KeyWindowQuery Application::setKeyWindowQuery(KeyWindowQuery query) {
  std::lock_guard lock(mutex_);
  // After the swap, query holds the previously installed one, which is returned so a caller can
  // restore it later.
  std::swap(keyWindowQuery_, query);
  return query;
}

void Application::windowBecameKey(const std::shared_ptr<Window>& window) {
  std::shared_ptr<Window> old;
  {
    std::lock_guard lock(mutex_);
    old = keyWindow_.lock();
    // Making the current key window key again changes nothing and sends neither resign nor become.
    if (old == window) return;
    keyWindow_ = window;
  }
  // Both calls run outside the lock, and the old window resigns before the new one becomes key.
  if (old) old->resignKeyWindow();
  window->becomeKeyWindow();
}

// --- URLs

bool Application::handleOpenURL(const std::string& url, const foundation::Value& options) {
  auto d = delegate();
  // With no delegate the URL counts as not handled.
  return d && d->applicationOpenURLOptions(*this, url, options);
}

bool Application::openURL(const std::string& url) {
  URLOpener opener;
  {
    std::lock_guard lock(mutex_);
    opener = opener_;
  }
  // An installed opener replaces the desktop launch completely.
  if (opener) return opener(url);
  GError* error = nullptr;
  // GIO may fail without filling in error, hence the fallback message and the null check before
  // freeing.
  bool ok = g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error);
  if (!ok) {
    foundation::log("open URL failed: {}", error ? error->message : "no application for it");
    if (error) g_error_free(error);
  }
  return ok;
}

bool Application::canOpenURL(const std::string& url) const {
  URLOpener query;
  {
    std::lock_guard lock(mutex_);
    query = canOpen_;
  }
  if (query) return query(url);
  // g_uri_parse_scheme gives null when the string has no valid scheme, as for "foo"; "mailto:x"
  // gives "mailto", which is then looked up.
  char* scheme = g_uri_parse_scheme(url.c_str());
  if (!scheme) return false;
  std::string s(scheme);
  g_free(scheme);
  // http and https are accepted without asking GIO.
  if (s == "http" || s == "https") return true;
  GAppInfo* info = g_app_info_get_default_for_uri_scheme(s.c_str());
  if (!info) return false;
  // Only whether a handler exists matters; the returned reference is released at once.
  g_object_unref(info);
  return true;
}

void Application::setURLOpener(URLOpener opener) {
  {
    std::lock_guard lock(mutex_);
    opener_.swap(opener);
  }
  opener = nullptr;  // the old one goes here, outside the lock
}

void Application::setCanOpenURLQuery(URLOpener query) {
  {
    std::lock_guard lock(mutex_);
    canOpen_.swap(query);
  }
  query = nullptr;  // the old one goes here, outside the lock
}

void Application::rotateTo(InterfaceOrientation o) {
  // An unknown orientation leaves the screen and windows untouched.
  if (o == InterfaceOrientation::Unknown) return;
  auto screen = Screen::main();
  const Rect old = screen->bounds();
  // Example: an 800x600 screen turned to a portrait orientation gives turns true and size 600x800;
  // a turn between two landscape orientations keeps 800x600.
  const bool turns = isLandscape(o) != (old.width() > old.height());
  const Size size = turns ? Size{old.height(), old.width()} : old.size;
  // The list is taken once, so the windows that heard the transition are the same ones that get
  // resized.
  const auto list = windows();
  for (const auto& window : list)
    if (const auto root = window->rootViewController()) root->viewWillTransitionToSize(size);
  screen->setOrientation(o);
  const Rect turned = screen->bounds();
  for (const auto& window : list) {
    // Only windows whose frame equalled the old bounds exactly, origin included, follow the turn;
    // others keep their frame.
    if (window->frame() != old) continue;
    window->setFrame(turned);
    // Only direct subviews that filled the old bounds are resized; deeper views are left to
    // layout.
    for (const auto& view : window->subviews())
      if (view->frame() == old) view->setFrame(turned);
    // Screens lay out for the new size before anyone hears of the turn.
    window->layoutIfNeeded();
  }
  foundation::NotificationCenter::defaultCenter().post(kDeviceOrientationDidChangeNotification);
}

unsigned Application::supportedInterfaceOrientationsForWindow(Window* window) {
  auto d = delegate();
  // Without a delegate every orientation is allowed.
  return d ? d->applicationSupportedInterfaceOrientationsForWindow(*this, window) : InterfaceOrientationMaskAll;
}

// --- input

bool Application::sendTouch(Touch::Phase phase, Point screenLocation) {
  // Window-local point: the screen point minus the window origin; a touch at (100,50) in a window
  // at (20,10) arrives at (80,40).
  auto local = [&](const std::shared_ptr<Window>& w) {
    Point o = w->frame().origin;
    return Point{screenLocation.x - o.x, screenLocation.y - o.y};
  };
  // Later phases go to the window that took the Began even if the point is now outside it; with no
  // such window the touch is dropped.
  if (phase != Touch::Phase::Began) {
    auto w = touchWindow_.lock();
    if (!w) return false;
    // Cleared before delivery: the window still gets the final phase, and the next Began starts a
    // fresh search.
    if (phase == Touch::Phase::Ended || phase == Touch::Phase::Cancelled) touchWindow_.reset();
    return w->sendTouch(phase, local(w));
  }
  // Both lists are back to front, so reversing gives overlays front to back, followed by the
  // windows front to back.
  std::vector<std::shared_ptr<Window>> order = overlayWindows();
  std::reverse(order.begin(), order.end());
  auto listedWindows = windows();
  order.insert(order.end(), listedWindows.rbegin(), listedWindows.rend());
  for (const auto& w : order) {
    // Hidden windows and those not under the point are skipped; a window that declines the touch
    // passes it to the ones behind.
    if (w->isHidden() || !w->frame().contains(screenLocation)) continue;
    if (w->sendTouch(phase, local(w))) {
      touchWindow_ = w;
      return true;
    }
  }
  return false;
}

}  // namespace ui
