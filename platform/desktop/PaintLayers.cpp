#include "desktop/PaintLayers.h"

#include "ui/Application.h"
#include "web/EngineView.h"

namespace desktop {
namespace {

class Planner {
 public:
  LayerPlan plan;

  Planner() { plan.layers.emplace_back(); }

  void window(const ui::Window& window) {
    if (window.isHidden() || window.alpha() <= 0) return;
    const ui::Rect frame = window.frame();
    visit(window, window, 1.0, frame);
  }

 private:
  // touchClip: the screen area where the view's ancestors let touches through (null when an
  // ancestor takes none).
  void visit(const ui::View& view, const ui::Window& window, double alpha, ui::Rect touchClip) {
    if (view.isHidden() || view.alpha() <= 0) return;
    alpha *= view.alpha();
    const ui::Rect screenRect = onScreen(view, window);
    const bool interactive = view.isUserInteractionEnabled() && view.alpha() > 0.01 && !touchClip.isNull();
    touchClip = interactive ? touchClip.intersection(screenRect) : ui::Rect::null();

    DrawingLayer& layer = plan.layers.back();
    layer.views.insert(&view);
    if (!touchClip.isNull() && !touchClip.isEmpty()) layer.touchAreas.push_back(touchClip);

    auto* web = dynamic_cast<const web::EngineView*>(&view);
    if (web && web->nativeWidget()) {
      plan.webViews.push_back({const_cast<web::EngineView*>(web), web->nativeWidget(), screenRect, alpha});
      plan.layers.emplace_back();
    }
    for (const auto& sub : view.subviews()) visit(*sub, window, alpha, touchClip);
  }

  static ui::Rect onScreen(const ui::View& view, const ui::Window& window) {
    const ui::Rect inWindow = &view == &window ? ui::Rect(ui::Point{}, window.bounds().size)
                                                : view.convertRectToView(view.bounds(), nullptr);
    const ui::Point origin = window.frame().origin;
    return inWindow.offsetBy(origin.x, origin.y);
  }
};

}  // namespace

LayerPlan planLayers() {
  auto& app = ui::Application::shared();
  Planner planner;
  for (const auto& window : app.windows()) planner.window(*window);
  for (const auto& window : app.overlayWindows()) planner.window(*window);
  return std::move(planner.plan);
}

}  // namespace desktop
