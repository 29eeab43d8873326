#include "web/EngineView.h"

#include "foundation/RunLoop.h"

namespace web {

EngineView::EngineView(const ui::Rect& frame) : ui::View(frame) {
  engine_ = Engine::create(*this);
  updateNativeBackdrop();
}

EngineView::~EngineView() = default;

void EngineView::updateNativeBackdrop() {
  int wanted = isOpaque() ? 1 : 0;
  if (wanted == backdrop_) return;
  backdrop_ = wanted;
  engine_->setBackgroundColor(1, 1, 1, wanted ? 1.0 : 0.0);
}

void EngineView::onMain(std::function<void()> task) {
  if (foundation::RunLoop::isMainThread()) {
    task();
    return;
  }
  std::weak_ptr<ui::View> weak = weak_from_this();
  foundation::RunLoop::main()->post([weak, task = std::move(task)] {
    if (weak.lock()) task();
  });
}

}  // namespace web
