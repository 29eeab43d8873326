#pragma once
// The web view of the SDK's own web pages: user scripts, named script message handlers that
// receive what the page posts, and navigation and UI delegates. Everything here runs on the
// main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "web/EngineView.h"

namespace web {

class MessageWebView;

// The switches a message web view is made with.
struct WebViewConfiguration {
  std::vector<UserScript> userScripts;
  bool allowsInlineMediaPlayback = false;
  bool mediaPlaybackRequiresUserAction = true;
  // Kept as set: the desktop has no picture-in-picture window.
  bool allowsPictureInPictureMediaPlayback = true;
  double minimumFontSize = 0;
  bool javaScriptEnabled = true;
  bool javaScriptCanOpenWindowsAutomatically = false;
};

// Receives the messages a page posts with window.webkit.messageHandlers.<name>.postMessage().
class ScriptMessageHandler {
 public:
  virtual ~ScriptMessageHandler() = default;
  virtual void didReceiveScriptMessage(MessageWebView&, const ScriptMessage&) = 0;
};

// Every operation optional.
class NavigationDelegate {
 public:
  virtual ~NavigationDelegate() = default;
  // Before each navigation; false cancels it.
  virtual bool decidePolicyForNavigationAction(MessageWebView&, const NavigationAction&) { return true; }
  virtual void didStartProvisionalNavigation(MessageWebView&) {}
  virtual void didFinishNavigation(MessageWebView&) {}
  virtual void didFailNavigation(MessageWebView&, const LoadError&) {}
};

// Every operation optional; without one the page's requests end quietly.
class UIDelegate {
 public:
  virtual ~UIDelegate() = default;
  // The page asked for a new window; none is made.
  virtual void createWebViewWithNavigationAction(MessageWebView&, const NavigationAction&) {}
  // The page called alert(); completion lets it go on.
  virtual void runJavaScriptAlertPanel(MessageWebView&, const std::string& /*message*/,
                                       std::function<void()> completion) {
    completion();
  }
};

class MessageWebView : public EngineView {
 public:
  explicit MessageWebView(const ui::Rect& frame, WebViewConfiguration configuration = {});
  ~MessageWebView() override;

  std::string className() const override { return "MessageWebView"; }

  const WebViewConfiguration& configuration() const { return configuration_; }

  std::weak_ptr<NavigationDelegate> navigationDelegate() const { return navigationDelegate_; }
  void setNavigationDelegate(std::weak_ptr<NavigationDelegate> d) { navigationDelegate_ = std::move(d); }
  std::weak_ptr<UIDelegate> uiDelegate() const { return uiDelegate_; }
  void setUIDelegate(std::weak_ptr<UIDelegate> d) { uiDelegate_ = std::move(d); }

  bool showsVerticalScrollIndicator() const { return settings_.showsVerticalScrollIndicator; }
  void setShowsVerticalScrollIndicator(bool shows);

  // User scripts run in pages loaded after they were added.
  void addUserScript(const UserScript& script);
  void removeAllUserScripts();
  // The page posts to handler under name; the view does not keep the handler alive.
  void addScriptMessageHandler(std::weak_ptr<ScriptMessageHandler> handler, const std::string& name);
  void removeScriptMessageHandler(const std::string& name);

  void evaluateJavaScript(const std::string& script, std::function<void(const ScriptResult&)> done = nullptr);

 protected:
  bool engineDecideNavigation(const NavigationAction& action) override;
  void engineLoadStarted() override;
  void engineLoadFinished() override;
  void engineLoadFailed(const LoadError& error) override;
  void engineScriptMessage(const ScriptMessage& message) override;
  void engineOpenWindow(const NavigationAction& action) override;
  void engineScriptAlert(const std::string& message, std::function<void()> done) override;

 private:
  WebViewConfiguration configuration_;
  EngineSettings settings_;
  std::weak_ptr<NavigationDelegate> navigationDelegate_;
  std::weak_ptr<UIDelegate> uiDelegate_;
  std::map<std::string, std::weak_ptr<ScriptMessageHandler>> handlers_;
};

}  // namespace web
