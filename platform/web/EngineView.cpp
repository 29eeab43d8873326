/*
 * Forwards a web view's loading and navigation calls to an engine of the process's backend. The
 * engine is made in the constructor with the view as its client. The view also keeps the engine's
 * backdrop in line with its own opacity.
 */
#include "web/EngineView.h"

#include "foundation/DispatchQueue.h"

namespace web {

EngineView::EngineView(const ui::Rect& frame) : ui::View(frame) {
  engine_ = Engine::create(*this);
  updateNativeBackdrop();
}

EngineView::~EngineView() = default;

void EngineView::updateNativeBackdrop() {
  // backdrop_ starts at -1, so the first call always sets the colour; later calls reach the engine
  // only when opacity has changed.
  int wanted = isOpaque() ? 1 : 0;
  if (wanted == backdrop_) return;
  backdrop_ = wanted;
  engine_->setBackgroundColor(1, 1, 1, wanted ? 1.0 : 0.0);
}

void EngineView::onMain(std::function<void()> task) {
  // The task may drop the last owner of the view (a script result that closes the page), so
  // the reference it runs under is kept until it returns.
  foundation::DispatchQueue::runOnMain([weak = weakSelf<EngineView>(), task = std::move(task)] {
    // If the view has no owner left by the time the task comes up, the task is skipped.
    if (auto keep = weak.lock()) task();
  });
}

void EngineView::loadRequest(const std::string& url) { engine_->loadURL(url); }
void EngineView::loadRequest(const URLRequest& request) { engine_->loadRequest(request); }

void EngineView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  engine_->loadHTML(html, baseURL);
}

void EngineView::reload() { engine_->reload(); }
void EngineView::stopLoading() { engine_->stopLoading(); }
bool EngineView::isLoading() const { return engine_->isLoading(); }
bool EngineView::canGoBack() const { return engine_->canGoBack(); }
void EngineView::goBack() { engine_->goBack(); }
std::string EngineView::title() const { return engine_->title(); }
std::string EngineView::url() const { return engine_->url(); }

void EngineView::evaluateOnMain(const std::string& script, std::function<void(const ScriptResult&)> done) {
  // Captures this, which is only safe because onMain runs the task solely while the view still has
  // an owner.
  onMain([this, script, done = std::move(done)]() mutable { engine_->evaluateScript(script, std::move(done)); });
}

}  // namespace web
