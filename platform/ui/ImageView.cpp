/*
 * Shows an optional image in a view and places it within a rectangle by content mode. drawImage
 * does the placement for any caller with a cairo context. The view sizes itself to the image and
 * is not touchable by default.
 */
#include "ui/ImageView.h"

#include <algorithm>

namespace ui {

ImageView::ImageView() { setUserInteractionEnabled(false); }

ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(std::shared_ptr<const Image> image) : image_(std::move(image)) {
  setUserInteractionEnabled(false);
  // The frame starts at the origin with the image's size in points, not pixels.
  if (image_) setFrame(Rect({0, 0}, image_->size()));
}

Size ImageView::sizeThatFits(Size) const { return image_ ? image_->size() : Size{}; }

void ImageView::drawContent(cairo_t* cr) const {
  if (image_) drawImage(cr, *image_, bounds(), contentMode());
}

void drawImage(cairo_t* cr, const Image& image, const Rect& rect, ContentMode mode, double alpha) {
  const Size is = image.size();
  if (is.width <= 0 || is.height <= 0 || rect.isEmpty()) return;
  // Scale factors that stretch the image to the rect. For a 100 by 50 point image in a 200 by 200
  // rect, ScaleAspectFit takes min(2, 4) = 2, giving 200 by 100 and a y offset of 50.
  double sx = rect.width() / is.width, sy = rect.height() / is.height;
  switch (mode) {
    case ContentMode::ScaleToFill: break;
    case ContentMode::ScaleAspectFit: sx = sy = std::min(sx, sy); break;
    case ContentMode::ScaleAspectFill: sx = sy = std::max(sx, sy); break;
    // Every other mode draws at the image's own point size; Top, Bottom, Left and Right then pin
    // that edge below, while the rest stay centred.
    default: sx = sy = 1; break;
  }
  const double w = is.width * sx, h = is.height * sy;
  double x = rect.minX() + (rect.width() - w) / 2, y = rect.minY() + (rect.height() - h) / 2;
  switch (mode) {
    case ContentMode::Top: y = rect.minY(); break;
    case ContentMode::Bottom: y = rect.maxY() - h; break;
    case ContentMode::Left: x = rect.minX(); break;
    case ContentMode::Right: x = rect.maxX() - w; break;
    default: break;
  }
  cairo_save(cr);
  // Clipping keeps an aspect-filled or oversized image inside rect.
  cairo_rectangle(cr, rect.minX(), rect.minY(), rect.width(), rect.height());
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  // The extra division by the image's scale converts the surface's pixels into points before the
  // mode's own scaling applies.
  cairo_scale(cr, sx / image.scale(), sy / image.scale());
  cairo_set_source_surface(cr, image.surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

}  // namespace ui
