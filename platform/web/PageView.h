#pragma once
// The web view that hosts the game page: loads a page, tells its delegate of every navigation
// and load, evaluates scripts, and exports native objects into the page's script context. The
// page's calls of an exported object arrive on the view's script thread, a thread of its own
// with a run loop, never on the main thread. Apart from evaluateScript, which any thread may
// call, the view is used on the main thread like every view.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "foundation/RunLoop.h"
#include "web/EngineView.h"
#include "web/PageBridge.h"

namespace web {

class PageView;

// Told of the page view's navigations and loads, on the main thread; every operation optional.
class PageViewDelegate {
 public:
  virtual ~PageViewDelegate() = default;
  // Before each navigation starts; false stops it.
  virtual bool webViewShouldStartLoad(PageView&, const NavigationAction&) { return true; }
  virtual void webViewDidStartLoad(PageView&) {}
  // After every finished load, reloads included.
  virtual void webViewDidFinishLoad(PageView&) {}
  virtual void webViewDidFailLoad(PageView&, const LoadError&) {}
};

// A native object the page reaches as window[name].call(text).
class ScriptObject {
 public:
  virtual ~ScriptObject() = default;
  // On the page view's script thread. text is empty when the page passed undefined or null;
  // other values arrive as their text (String(value)).
  virtual void call(const std::optional<std::string>& text) = 0;
};

class PageView : public EngineView {
 public:
  PageView();
  explicit PageView(const ui::Rect& frame);
  ~PageView() override;

  std::string className() const override { return "PageView"; }

  std::weak_ptr<PageViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<PageViewDelegate> delegate) { delegate_ = std::move(delegate); }

  bool mediaPlaybackRequiresUserAction() const { return settings_.mediaPlaybackRequiresUserAction; }
  void setMediaPlaybackRequiresUserAction(bool required);

  // Runs script in the page (any thread; it runs on the main thread). done, when given, gets the
  // result on the main thread.
  void evaluateScript(const std::string& script, std::function<void(const ScriptResult&)> done = nullptr);

  // Exports object under name into the page shown now and into every page loaded after it.
  // Exporting again under the same name replaces the object.
  void exportObject(const std::string& name, std::weak_ptr<ScriptObject> object);
  // When set, calls are taken only from pages of this origin ("https://host[:port]"); calls
  // from others are ignored with a log line. Empty (the default) takes calls from any page.
  void setTrustedOrigin(std::string origin);
  const std::string& trustedOrigin() const { return trustedOrigin_; }

  // The script thread's run loop and thread.
  std::shared_ptr<foundation::RunLoop> scriptLoop() const;
  std::thread::id scriptThreadId() const;

 protected:
  bool engineDecideNavigation(const NavigationAction& action) override;
  void engineLoadStarted() override;
  void engineLoadFinished() override;
  void engineLoadFailed(const LoadError& error) override;
  void engineScriptMessage(const ScriptMessage& message) override;

 private:
  friend class PageClock;
  void deliver(const PageBridge::Call& call);
  // Replaces the page clock's document-start script and, when shownPage, brings the shown
  // page along (or takes the script away when the clock is disabled).
  void updatePageClock(bool shownPage = true);

  std::weak_ptr<PageViewDelegate> delegate_;
  EngineSettings settings_;
  PageBridge bridge_;
  std::map<std::string, std::weak_ptr<ScriptObject>> exported_;
  std::string trustedOrigin_;
  std::shared_ptr<foundation::RunLoopThread> scriptThread_;
  bool carriesClock_ = false;
};

}  // namespace web
