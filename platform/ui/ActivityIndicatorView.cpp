/*
 * Builds a hidden, non-interactive spinner sized by its style. startAnimating and stopAnimating
 * only flip a flag and the visibility, and drawing paints twelve fading spokes in the current
 * colour.
 */
#include "ui/ActivityIndicatorView.h"

#include <cmath>

namespace ui {

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style)
    : style_(style), color_(style == ActivityIndicatorStyle::Gray ? Color::gray(0.5) : Color::white()) {
  setOpaque(false);
  setUserInteractionEnabled(false);
  setHidden(true);
  // The size passed in is ignored: WhiteLarge gives 37×37 and the others 20×20, so the frame
  // starts at that size at the origin.
  Size s = sizeThatFits({});
  setFrame(Rect({0, 0}, s));
}

void ActivityIndicatorView::startAnimating() {
  animating_ = true;
  setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
  animating_ = false;
  // With hidesWhenStopped off, the wheel stays visible after stopping.
  if (hidesWhenStopped_) setHidden(true);
}

Size ActivityIndicatorView::sizeThatFits(Size) const {
  return style_ == ActivityIndicatorStyle::WhiteLarge ? Size{37, 37} : Size{20, 20};
}

void ActivityIndicatorView::drawContent(cairo_t* cr) const {
  // Twelve spokes fading round the wheel.
  const Rect& b = bounds();
  const double r = std::min(b.width(), b.height()) / 2;
  const double cx = b.midX(), cy = b.midY();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Line width scales with the radius but never drops below 1.5; a 20×20 view has r = 10, giving
  // max(1.5, 1.8) = 1.8.
  cairo_set_line_width(cr, std::max(1.5, r * 0.18));
  for (int i = 0; i < 12; ++i) {
    const double angle = i * M_PI / 6;
    // The alpha multiplier runs from 0.25 on spoke 0 up to 1.0 on spoke 11, which makes the fade
    // go round the wheel; spokes sit 30 degrees apart.
    const double fade = 0.25 + 0.75 * (i / 11.0);
    cairo_set_source_rgba(cr, color_.red(), color_.green(), color_.blue(), color_.alpha() * fade);
    cairo_move_to(cr, cx + std::cos(angle) * r * 0.5, cy + std::sin(angle) * r * 0.5);
    cairo_line_to(cr, cx + std::cos(angle) * r * 0.95, cy + std::sin(angle) * r * 0.95);
    cairo_stroke(cr);
  }
}

}  // namespace ui
