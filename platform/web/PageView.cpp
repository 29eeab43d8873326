#include "web/PageView.h"

#include "foundation/ClassRegistry.h"
#include "foundation/DispatchQueue.h"
#include "foundation/Log.h"
#include "web/PageClock.h"

namespace web {

// Interface files name web views by the class name the phone's files use.
ORVANTA_REGISTER_CLASS_AS(ui::View, PageView, "WebView");

PageView::PageView() : PageView(ui::Rect()) {}

PageView::PageView(const ui::Rect& frame)
    : EngineView(frame), scriptThread_(std::make_shared<foundation::RunLoopThread>("page script")) {
  engine().addMessageHandler(PageBridge::handlerName());
  engine().applySettings(settings_);
  PageClock::attach(this);
  if (PageClock::isEnabled()) updatePageClock(false);
}

PageView::~PageView() {
  PageClock::detach(this);
  // The script thread may be waiting for the main thread right now (a page call that hops
  // there); joining it here on the main thread could wait for ever, so it ends elsewhere.
  foundation::DispatchQueue::global()->async([thread = std::move(scriptThread_)]() mutable { thread.reset(); });
}

void PageView::setMediaPlaybackRequiresUserAction(bool required) {
  settings_.mediaPlaybackRequiresUserAction = required;
  engine().applySettings(settings_);
}

void PageView::evaluateScript(const std::string& script, std::function<void(const ScriptResult&)> done) {
  evaluateOnMain(script, std::move(done));
}

void PageView::exportObject(const std::string& name, std::weak_ptr<ScriptObject> object) {
  bool known = exported_.count(name) > 0;
  exported_[name] = std::move(object);
  if (known) return;
  std::string script = bridge_.exportScript(name);
  engine().addUserScript({script, InjectionTime::AtDocumentStart, true});
  engine().evaluateScript(script, nullptr);
}

void PageView::updatePageClock(bool shownPage) {
  if (!PageClock::isEnabled()) {
    if (carriesClock_) engine().removeUserScript(PageClock::kUserScriptKey);
    carriesClock_ = false;
    return;
  }
  std::string script = PageClock::script();
  // Every frame: a game page may host the game in a frame of its own.
  engine().setUserScript(PageClock::kUserScriptKey, {script, InjectionTime::AtDocumentStart, false});
  if (shownPage) engine().evaluateScript(script, nullptr);
  carriesClock_ = true;
}

void PageView::setTrustedOrigin(std::string origin) { trustedOrigin_ = std::move(origin); }

std::shared_ptr<foundation::RunLoop> PageView::scriptLoop() const { return scriptThread_->loop(); }

std::thread::id PageView::scriptThreadId() const { return scriptThread_->id(); }

bool PageView::engineDecideNavigation(const NavigationAction& action) {
  auto keep = weak_from_this().lock();
  auto delegate = delegate_.lock();
  return !delegate || delegate->webViewShouldStartLoad(*this, action);
}

void PageView::engineLoadStarted() {
  auto keep = weak_from_this().lock();
  if (auto delegate = delegate_.lock()) delegate->webViewDidStartLoad(*this);
}

void PageView::engineLoadFinished() {
  auto keep = weak_from_this().lock();
  if (auto delegate = delegate_.lock()) delegate->webViewDidFinishLoad(*this);
}

void PageView::engineLoadFailed(const LoadError& error) {
  auto keep = weak_from_this().lock();
  if (auto delegate = delegate_.lock()) delegate->webViewDidFailLoad(*this, error);
}

void PageView::engineScriptMessage(const ScriptMessage& message) {
  if (message.name != PageBridge::handlerName()) return;
  std::optional<PageBridge::Call> call = message.body ? bridge_.readCall(*message.body) : std::nullopt;
  if (!call) {
    foundation::log("web: ignored a bridge message that no exported object sent ({})", message.pageURL);
    return;
  }
  // An opaque origin ("null": a sandboxed frame, a data: page) is nobody's, so it never
  // matches, even a trusted origin made from an address without a host.
  if (!trustedOrigin_.empty() && (call->origin != trustedOrigin_ || call->origin == "null")) {
    foundation::log("web: ignored a call of {} from {}", call->name, call->origin);
    return;
  }
  deliver(*call);
}

void PageView::deliver(const PageBridge::Call& call) {
  auto it = exported_.find(call.name);
  if (it == exported_.end()) return;
  scriptThread_->loop()->post([object = it->second, text = call.text] {
    if (auto target = object.lock()) target->call(text);
  });
}

}  // namespace web
