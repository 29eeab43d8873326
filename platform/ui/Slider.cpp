/*
 * Keeps a float value inside the range and maps it to the thumb's x along the track, and maps
 * horizontal finger travel back to a value. touchesBegan records the value and window x where the
 * finger went down, touchesMoved recomputes the value from that start, and touchesEnded sends
 * value-changed for a non-continuous slider and then touch-up inside or outside. Drawing splits
 * the track in two colours at the thumb's centre, then draws the thumb image or a tinted circle.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "ui/ImageView.h"

namespace ui {

namespace {
// The thumb's side when there is no image (capped by the slider's height), and the track's
// thickness.
constexpr double kThumb = 28;
constexpr double kTrack = 2;
}  // namespace

Slider::Slider() : Slider(Rect(0, 0, 120, 31)) {}

Slider::Slider(const Rect& frame) : Control(frame) { setOpaque(false); }

float Slider::clampedValue(float v) const {
  if (std::isnan(v)) return min_;
  // NaN becomes the minimum; the upper bound is never below min_, so the clamp's bounds stay
  // ordered.
  return std::clamp(v, min_, std::max(min_, max_));
}

void Slider::setValue(float value, bool) { value_ = clampedValue(value); }

void Slider::setMinimumValue(float v) {
  // Raising the minimum above the maximum drags the maximum along: min 5 with max 1 gives max 5
  // and value 5.
  min_ = v;
  if (max_ < min_) max_ = min_;
  value_ = clampedValue(value_);
}

void Slider::setMaximumValue(float v) {
  max_ = v;
  if (min_ > max_) min_ = max_;
  value_ = clampedValue(value_);
}

void Slider::setThumbImage(std::shared_ptr<const Image> image, unsigned state) {
  // A null image removes that state's entry, so the state falls back to the normal image.
  if (image) thumbImages_[state] = std::move(image);
  else thumbImages_.erase(state);
}

std::shared_ptr<const Image> Slider::thumbImageForState(unsigned state) const {
  // The exact state's image first, then the normal state's, else nullptr, which draws a tinted
  // circle.
  if (auto it = thumbImages_.find(state); it != thumbImages_.end()) return it->second;
  if (auto it = thumbImages_.find(ControlStateNormal); it != thumbImages_.end()) return it->second;
  return nullptr;
}

std::shared_ptr<const Image> Slider::currentThumbImage() const { return thumbImageForState(state()); }

Size Slider::thumbSize() const {
  if (auto image = currentThumbImage()) return image->size();
  const double side = std::min(kThumb, bounds().height());
  return {side, side};
}

Rect Slider::thumbRect() const {
  const Size t = thumbSize();
  const double travel = std::max(0.0, bounds().width() - t.width);
  // With width 120 and a 28-point thumb the travel is 92; value 0.5 in 0 to 1 puts the thumb at
  // minX + 46. An empty range keeps it at the left end.
  const double f = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0;
  return Rect(bounds().minX() + travel * f, bounds().midY() - t.height / 2, t.width, t.height);
}

void Slider::touchesBegan(const Touches& touches) {
  if (!isEnabled() || touches.empty()) return;
  dragging_ = true;
  changed_ = false;
  startValue_ = value_;
  startX_ = touches.front().windowLocation.x;
  setHighlighted(true);
  sendActionsForControlEvents(ControlEventTouchDown);
}

void Slider::touchesMoved(const Touches& touches) {
  if (!dragging_ || touches.empty()) return;
  // At least 1, so a thumb wider than the slider does not divide by zero.
  const double travel = std::max(1.0, bounds().width() - thumbSize().width);
  const double dx = touches.front().windowLocation.x - startX_;
  // Computed from the start, not added per move: with travel 92 and range 1, a 46-point move adds
  // 0.5, and returning to the start restores the start value.
  const float next = clampedValue(static_cast<float>(startValue_ + dx / travel * (max_ - min_)));
  if (next == value_) return;
  value_ = next;
  changed_ = true;
  if (continuous_) sendActionsForControlEvents(ControlEventValueChanged);
}

void Slider::touchesEnded(const Touches& touches) {
  if (!dragging_) return;
  dragging_ = false;
  setHighlighted(false);
  // A non-continuous slider reports the change once here, only if some move changed the value.
  if (changed_ && !continuous_) sendActionsForControlEvents(ControlEventValueChanged);
  // Empty touches count as outside.
  const bool inside = !touches.empty() && pointInside(touches.front().locationInView(this));
  sendActionsForControlEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

void Slider::touchesCancelled(const Touches&) {
  // A cancel sends no events and leaves the value where the drag left it.
  dragging_ = false;
  setHighlighted(false);
}

void Slider::drawContent(cairo_t* cr) const {
  const Rect thumb = thumbRect();
  const double y = bounds().midY() - kTrack / 2;
  auto fill = [&](const Color& c, double x0, double x1) {
    if (c.isClear() || x1 <= x0) return;
    cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha());
    cairo_rectangle(cr, x0, y, x1 - x0, kTrack);
    cairo_fill(cr);
  };
  // The minimum track runs from the left edge to the thumb's centre, the maximum track from there
  // to the right edge.
  fill(minTrack_, bounds().minX(), thumb.midX());
  fill(maxTrack_, thumb.midX(), bounds().maxX());
  if (auto image = currentThumbImage()) {
    drawImage(cr, *image, thumb, ContentMode::ScaleToFill);
    return;
  }
  if (thumbTint_.isClear()) return;
  cairo_arc(cr, thumb.midX(), thumb.midY(), thumb.width() / 2, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, thumbTint_.red(), thumbTint_.green(), thumbTint_.blue(), thumbTint_.alpha());
  // Preserving the circle lets the thin translucent black outline stroke the same path after the
  // fill.
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.15);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
}

}  // namespace ui
