#pragma once
// Draws the application's windows, back to front and the overlays above them, with cairo and
// pango: what a person would see on the screen.
#include <cairo.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "ui/Image.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

class Renderer {
 public:
  // Draws the whole screen into cr, whose user space is the screen's points.
  void drawScreen(cairo_t* cr) const;
  // Draws one window at its frame (cr in screen points).
  void drawWindow(cairo_t* cr, const Window& window) const;
  // Draws a view and its subviews with cr's origin at the view's superview origin.
  void drawView(cairo_t* cr, const View& view) const;

  // Which views paint themselves (background, content, border) in a partial drawing.
  using PaintFilter = std::function<bool(const View&)>;
  // The screen as drawScreen draws it, but only the views that paints() accepts paint
  // themselves; the others still place, clip and fade their subviews. The desktop presenter
  // draws the screen in layers this way, with native web views between the layers.
  void drawScreen(cairo_t* cr, const PaintFilter& paints) const;

  // The screen as an image at the screen's scale (or the given one), on an opaque black ground.
  std::shared_ptr<Image> renderScreen(double scale = 0) const;
  // One view tree alone, on a transparent ground.
  std::shared_ptr<Image> renderView(const View& view, double scale = 0) const;

 private:
  // time: the Clock time the view's animations are drawn at (a replicator's copies run late).
  void drawTree(cairo_t* cr, const View& view, const PaintFilter* paints, double time) const;
  void drawSubviews(cairo_t* cr, const View& view, const PaintFilter* paints, double time) const;
  // The views on their way out of view, drawn below (above: false) or above its subviews.
  void drawDepartures(cairo_t* cr, const View& view, bool above, const PaintFilter* paints, double time) const;
};

// Writes a PNG of the screen; answers false when the file could not be written.
bool snapshot(const std::filesystem::path& png);

}  // namespace ui
