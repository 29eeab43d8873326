/*
 * Forwards the embedding code's calls to the engine and passes the engine's callbacks on to weakly
 * held delegates and named message handlers. The constructor copies the configuration's switches
 * into settings_ and installs the configured user scripts before any page loads. Every callback
 * first locks a strong reference to the view, so a delegate that drops the view's last owner
 * cannot destroy it in the middle of the call.
 */
#include "web/MessageWebView.h"

namespace web {

MessageWebView::MessageWebView(const ui::Rect& frame, WebViewConfiguration configuration)
    : EngineView(frame), configuration_(std::move(configuration)) {
  // allowsPictureInPictureMediaPlayback is not copied here; it stays only in configuration_.
  settings_.allowsInlineMediaPlayback = configuration_.allowsInlineMediaPlayback;
  settings_.mediaPlaybackRequiresUserAction = configuration_.mediaPlaybackRequiresUserAction;
  settings_.minimumFontSize = configuration_.minimumFontSize;
  settings_.javaScriptEnabled = configuration_.javaScriptEnabled;
  settings_.javaScriptCanOpenWindowsAutomatically = configuration_.javaScriptCanOpenWindowsAutomatically;
  engine().applySettings(settings_);
  for (const UserScript& script : configuration_.userScripts) engine().addUserScript(script);
}

MessageWebView::~MessageWebView() = default;

void MessageWebView::setShowsVerticalScrollIndicator(bool shows) {
  settings_.showsVerticalScrollIndicator = shows;
  // applySettings is given the whole stored settings object, so every earlier switch is sent again
  // with this one.
  engine().applySettings(settings_);
}

void MessageWebView::addUserScript(const UserScript& script) { engine().addUserScript(script); }

void MessageWebView::removeAllUserScripts() { engine().removeAllUserScripts(); }

void MessageWebView::addScriptMessageHandler(std::weak_ptr<ScriptMessageHandler> handler, const std::string& name) {
  // A second handler under the same name replaces the first, and the engine is told the name again
  // either way.
  handlers_[name] = std::move(handler);
  engine().addMessageHandler(name);
}

void MessageWebView::removeScriptMessageHandler(const std::string& name) {
  // The engine is told to remove a name only when this view had registered it.
  if (handlers_.erase(name)) engine().removeMessageHandler(name);
}

void MessageWebView::evaluateJavaScript(const std::string& script, std::function<void(const ScriptResult&)> done) {
  evaluateOnMain(script, std::move(done));
}

bool MessageWebView::engineDecideNavigation(const NavigationAction& action) {
  auto keep = weak_from_this().lock();
  auto delegate = navigationDelegate_.lock();
  // With no delegate, or one that has already been destroyed, every navigation is allowed.
  return !delegate || delegate->decidePolicyForNavigationAction(*this, action);
}

void MessageWebView::engineLoadStarted() {
  auto keep = weak_from_this().lock();
  if (auto delegate = navigationDelegate_.lock()) delegate->didStartProvisionalNavigation(*this);
}

void MessageWebView::engineLoadFinished() {
  auto keep = weak_from_this().lock();
  if (auto delegate = navigationDelegate_.lock()) delegate->didFinishNavigation(*this);
}

void MessageWebView::engineLoadFailed(const LoadError& error) {
  auto keep = weak_from_this().lock();
  if (auto delegate = navigationDelegate_.lock()) delegate->didFailNavigation(*this, error);
}

void MessageWebView::engineScriptMessage(const ScriptMessage& message) {
  auto keep = weak_from_this().lock();
  auto it = handlers_.find(message.name);
  // Messages for a name without a handler, or whose handler has been destroyed, are dropped.
  if (it == handlers_.end()) return;
  if (auto handler = it->second.lock()) handler->didReceiveScriptMessage(*this, message);
}

void MessageWebView::engineOpenWindow(const NavigationAction& action) {
  auto keep = weak_from_this().lock();
  if (auto delegate = uiDelegate_.lock()) delegate->createWebViewWithNavigationAction(*this, action);
}

void MessageWebView::engineScriptAlert(const std::string& message, std::function<void()> done) {
  auto keep = weak_from_this().lock();
  // Without a UI delegate the completion runs at once, so the page is not left waiting on its
  // alert.
  if (auto delegate = uiDelegate_.lock()) delegate->runJavaScriptAlertPanel(*this, message, std::move(done));
  else done();
}

}  // namespace web
