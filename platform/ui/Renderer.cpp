/*
 * Draws view trees with cairo at their presentation values for one Clock time, recursing through
 * subviews. Each view is placed by its transform about its anchor point, then its background, its
 * clipped content and subviews and its border are drawn, inside a group faded as one when alpha is
 * below 1. Subviews are drawn between departing views below and above them; a ReplicatorLayer
 * instead draws its subviews once per copy, turned and running late. An optional PaintFilter
 * decides which views paint themselves, while every view still places, clips and fades its
 * children.
 */
#include "ui/Renderer.h"

#include <algorithm>
#include <cmath>

#include <foundation/Clock.h>

#include "ui/Application.h"
#include "ui/ReplicatorLayer.h"
#include "ui/Screen.h"

namespace ui {

namespace {

void roundedRectPath(cairo_t* cr, double w, double h, double r) {
  // The radius is at most half the shorter side. Example: 100 by 40 with radius 30 uses 20, a pill
  // shape.
  r = std::clamp(r, 0.0, std::min(w, h) / 2);
  if (r <= 0) {
    cairo_rectangle(cr, 0, 0, w, h);
    return;
  }
  cairo_new_sub_path(cr);
  // Corners go in increasing angle from the top right: top right, bottom right, bottom left, top
  // left.
  cairo_arc(cr, w - r, r, r, -M_PI / 2, 0);
  cairo_arc(cr, w - r, h - r, r, 0, M_PI / 2);
  cairo_arc(cr, r, h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void setSource(cairo_t* cr, const Color& color) {
  if (const auto& image = color.pattern()) {
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image->surface());
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    // The pattern matrix maps user space to the image, so scaling by the image's scale tiles a
    // scale-2 image 64 pixels wide every 32 points.
    cairo_matrix_init_scale(&m, image->scale(), image->scale());
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr, pattern);
    // cairo_set_source keeps its own reference, so the pattern can be released here.
    cairo_pattern_destroy(pattern);
    return;
  }
  cairo_set_source_rgba(cr, color.red(), color.green(), color.blue(), color.alpha());
}

}  // namespace

namespace {
double clockNow() { return foundation::Clock::current()->now(); }
}  // namespace

void Renderer::drawView(cairo_t* cr, const View& view) const { drawTree(cr, view, nullptr, clockNow()); }

void Renderer::drawTree(cairo_t* cr, const View& view, const PaintFilter* paints, double time) const {
  const double alpha = view.presentationAlpha(time);
  // A hidden or fully transparent view skips its whole subtree, subviews and departures included.
  if (view.isHidden() || alpha <= 0) return;
  // A scale of 0 flattens the view to nothing (and would break the context's matrix).
  const Transform t = view.presentationTransform(time);
  if (!t.isInvertible()) return;
  // With no filter every view paints itself.
  const bool paintsSelf = !paints || (*paints)(view);
  const Rect b = view.presentationBounds(time);
  const Point anchor = view.anchorPoint();
  const Point center = view.presentationCenter(time);
  cairo_save(cr);
  // Moves to the centre, scales there, then shifts back by the anchor's share of the size.
  // Example: anchor (0.5, 0.5) on 100 by 40 puts the origin 50 left and 20 above the centre.
  cairo_translate(cr, center.x + t.tx, center.y + t.ty);
  cairo_scale(cr, t.sx, t.sy);
  cairo_translate(cr, -anchor.x * b.width(), -anchor.y * b.height());
  const bool faded = alpha < 1;
  // Drawing into a group and painting it once keeps overlapping children from showing through each
  // other as they fade.
  if (faded) cairo_push_group(cr);

  if (const auto bg = view.presentationBackgroundColor(time); paintsSelf && bg && !bg->isClear()) {
    roundedRectPath(cr, b.width(), b.height(), view.cornerRadius());
    setSource(cr, *bg);
    cairo_fill(cr);
  }
  cairo_save(cr);
  if (view.clipsToBounds()) {
    roundedRectPath(cr, b.width(), b.height(), view.cornerRadius());
    cairo_clip(cr);
  }
  // Shifting by the bounds origin makes a scroll view's content offset scroll its content and
  // subviews.
  cairo_translate(cr, -b.minX(), -b.minY());
  if (paintsSelf) {
    cairo_save(cr);
    view.drawContent(cr);
    cairo_restore(cr);
  }
  drawSubviews(cr, view, paints, time);
  cairo_restore(cr);

  if (paintsSelf && view.borderWidth() > 0) {
    // The border lies inside the bounds, above the content.
    const double w = view.borderWidth();
    cairo_save(cr);
    // A stroke lies half inside and half outside its path, so the path is inset by half the width.
    // Example: width 2 on 100 by 40 strokes a 98 by 38 path at (1, 1), covering 0 to 100.
    cairo_translate(cr, w / 2, w / 2);
    roundedRectPath(cr, b.width() - w, b.height() - w, std::max(0.0, view.cornerRadius() - w / 2));
    // The path is kept in device space after the restore, so only its inset is undone, not the
    // path.
    cairo_restore(cr);
    setSource(cr, view.borderColor());
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
  }

  if (faded) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
  }
  cairo_restore(cr);
}

void Renderer::drawSubviews(cairo_t* cr, const View& view, const PaintFilter* paints, double time) const {
  const auto* replicator = dynamic_cast<const ReplicatorLayer*>(&view);
  if (!replicator) {
    drawDepartures(cr, view, false, paints, time);
    for (const auto& sub : view.subviews()) drawTree(cr, *sub, paints, time);
    drawDepartures(cr, view, true, paints, time);
    return;
  }
  // Copies turn about the middle of the bounds, in the bounds space set up by drawTree.
  const Point middle = view.bounds().center();
  for (int i = 0; i < replicator->instanceCount(); ++i) {
    cairo_save(cr);
    cairo_translate(cr, middle.x, middle.y);
    cairo_rotate(cr, i * replicator->instanceRotation());
    cairo_translate(cr, -middle.x, -middle.y);
    // Copy i runs i delays behind. Example: delay 0.1 puts copy 3 at the animation's state 0.3
    // seconds earlier.
    for (const auto& sub : view.subviews()) drawTree(cr, *sub, paints, time - i * replicator->instanceDelay());
    cairo_restore(cr);
  }
}

void Renderer::drawDepartures(cairo_t* cr, const View& view, bool above, const PaintFilter* paints, double time) const {
  for (const auto& departure : view.departures()) {
    // A departure is drawn only until its end time.
    if (departure.above == above && time < departure.end) drawTree(cr, *departure.view, paints, time);
  }
}

void Renderer::drawWindow(cairo_t* cr, const Window& window) const {
  if (window.isHidden()) return;
  // Layout runs before drawing so pending frames are what gets drawn.
  const_cast<Window&>(window).layoutIfNeeded();
  drawView(cr, window);
}

void Renderer::drawScreen(cairo_t* cr) const {
  auto& app = Application::shared();
  for (const auto& w : app.windows()) drawWindow(cr, *w);
  for (const auto& w : app.overlayWindows()) drawWindow(cr, *w);
}

void Renderer::drawScreen(cairo_t* cr, const PaintFilter& paints) const {
  auto& app = Application::shared();
  auto windows = app.windows();
  auto overlays = app.overlayWindows();
  // Copies, so joining the overlays after the windows leaves the application's lists as they are.
  windows.insert(windows.end(), overlays.begin(), overlays.end());
  for (const auto& w : windows) {
    if (w->isHidden()) continue;
    w->layoutIfNeeded();
    drawTree(cr, *w, &paints, clockNow());
  }
}

std::shared_ptr<Image> Renderer::renderScreen(double scale) const {
  auto screen = Screen::main();
  // A scale of zero or below means the screen's own scale.
  if (scale <= 0) scale = screen->scale();
  const Rect sb = screen->bounds();
  auto image = Image::blank(sb.size, scale);
  cairo_t* cr = cairo_create(image->surface());
  cairo_scale(cr, scale, scale);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // The black ground is painted before the origin shift, so it fills the whole image.
  cairo_paint(cr);
  cairo_translate(cr, -sb.minX(), -sb.minY());
  drawScreen(cr);
  cairo_destroy(cr);
  return image;
}

std::shared_ptr<Image> Renderer::renderView(const View& view, double scale) const {
  if (scale <= 0) scale = Screen::main()->scale();
  const Rect f = view.frame();
  auto image = Image::blank(f.size, scale);
  cairo_t* cr = cairo_create(image->surface());
  cairo_scale(cr, scale, scale);
  // drawView places the view at its frame, so shifting by the frame origin puts the view at the
  // image's corner.
  cairo_translate(cr, -f.minX(), -f.minY());
  const_cast<View&>(view).layoutIfNeeded();
  drawView(cr, view);
  cairo_destroy(cr);
  return image;
}

bool snapshot(const std::filesystem::path& png) { return Renderer().renderScreen()->writePng(png); }

}  // namespace ui
