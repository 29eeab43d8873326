#include "desktop/PaintLayers.h"

#include <algorithm>

#include "foundation/Clock.h"
#include "ui/Application.h"
#include "web/EngineView.h"

namespace desktop {
namespace {

// One placement after the other: inner into outer's coordinates, then on as outer goes.
ui::Transform then(const ui::Transform& inner, const ui::Transform& outer) {
  return {outer.sx * inner.sx, outer.sy * inner.sy, outer.sx * inner.tx + outer.tx, outer.sy * inner.ty + outer.ty};
}

ui::Rect mapped(const ui::Transform& m, const ui::Rect& r) {
  const ui::Point a = m.apply(r.origin), b = m.apply({r.maxX(), r.maxY()});
  return ui::Rect(a, ui::Size{b.x - a.x, b.y - a.y}).standardized();
}

class Planner {
 public:
  LayerPlan plan;

  explicit Planner(double now) : now_(now) { plan.layers.emplace_back(); }

  void window(const ui::Window& window) {
    if (window.isHidden() || (window.alpha() <= 0 && window.presentationAlpha(now_) <= 0)) return;
    const ui::Rect frame = window.frame();
    visit(window, window, 1.0, ui::Transform::identity(), frame);
  }

 private:
  // Views are drawn where their animations have them now, while touches go by the model, as
  // hit-testing does. toScreen: the parent's bounds to the screen as drawn. touchClip: the
  // screen area where the view's ancestors let touches through (null when an ancestor takes
  // none; always null on a view's way out, which takes no touches).
  // moving: an ancestor is animated, so the view moves with it.
  void visit(const ui::View& view, const ui::Window& window, double alpha, const ui::Transform& toScreen,
             ui::Rect touchClip, bool moving = false, bool leaving = false) {
    const double shownAlpha = view.presentationAlpha(now_);
    if (view.isHidden() || (view.alpha() <= 0 && shownAlpha <= 0)) return;
    alpha *= shownAlpha;
    const ui::Transform placement = then(view.presentationPlacement(now_), toScreen);
    moving = noteAnimations(view) || moving;
    const bool interactive = view.isUserInteractionEnabled() && view.alpha() > 0.01 && !touchClip.isNull();
    touchClip = interactive && !leaving ? touchClip.intersection(onScreen(view, window)) : ui::Rect::null();

    DrawingLayer& layer = plan.layers.back();
    layer.views.insert(&view);
    layer.moving = layer.moving || moving;
    if (!touchClip.isNull() && !touchClip.isEmpty()) layer.touchAreas.push_back(touchClip);

    // A page on its way out is not shown: its native view would have to leave with it.
    auto* web = leaving ? nullptr : dynamic_cast<const web::EngineView*>(&view);
    if (web && web->nativeWidget()) {
      const ui::Rect shown = mapped(placement, view.presentationBounds(now_));
      plan.webViews.push_back({const_cast<web::EngineView*>(web), web->nativeWidget(), shown, alpha});
      plan.layers.emplace_back();
    }
    departures(view, false, window, alpha, placement, moving);
    for (const auto& sub : view.subviews()) visit(*sub, window, alpha, placement, touchClip, moving, leaving);
    departures(view, true, window, alpha, placement, moving);
  }

  void departures(const ui::View& view, bool above, const ui::Window& window, double alpha,
                  const ui::Transform& placement, bool moving) {
    for (const auto& departure : view.departures()) {
      if (departure.above == above && now_ < departure.end)
        visit(*departure.view, window, alpha, placement, ui::Rect::null(), moving, true);
    }
  }

  // Whether the view itself is animated now.
  bool noteAnimations(const ui::View& view) {
    if (!view.isAnimating(now_)) return false;
    plan.animating = true;
    if (auto end = view.animationsEndAfter(now_)) plan.movingUntil = std::max(plan.movingUntil, *end);
    return true;
  }

  static ui::Rect onScreen(const ui::View& view, const ui::Window& window) {
    const ui::Rect inWindow = &view == &window ? ui::Rect(ui::Point{}, window.bounds().size)
                                                : view.convertRectToView(view.bounds(), nullptr);
    const ui::Point origin = window.frame().origin;
    return inWindow.offsetBy(origin.x, origin.y);
  }

  double now_;
};

}  // namespace

LayerPlan planLayers() {
  auto& app = ui::Application::shared();
  Planner planner(foundation::Clock::current()->now());
  for (const auto& window : app.windows()) planner.window(*window);
  for (const auto& window : app.overlayWindows()) planner.window(*window);
  return std::move(planner.plan);
}

}  // namespace desktop
