/*
 * Draws only a stretch of the stored polyline: the setters hold strokeStart and strokeEnd as
 * fractions in 0 to 1, pathLength sums the segment lengths, and drawContent turns the two
 * fractions into distances along the path and strokes the part between them as one cairo path.
 */
#include "ui/ShapeLayer.h"

#include <algorithm>
#include <cmath>

namespace ui {

ShapeLayer::ShapeLayer() { setOpaque(false); }

ShapeLayer::ShapeLayer(const Rect& frame) : View(frame) { setOpaque(false); }

// A NaN fraction becomes 0; any other is held in 0 to 1, so 1.4 becomes 1.
void ShapeLayer::setStrokeStart(double f) { strokeStart_ = std::isnan(f) ? 0 : std::clamp(f, 0.0, 1.0); }

void ShapeLayer::setStrokeEnd(double f) { strokeEnd_ = std::isnan(f) ? 0 : std::clamp(f, 0.0, 1.0); }

double ShapeLayer::pathLength() const {
  double total = 0;
  for (std::size_t i = 1; i < path_.size(); ++i) {
    total += std::hypot(path_[i].x - path_[i - 1].x, path_[i].y - path_[i - 1].y);
  }
  return total;
}

void ShapeLayer::drawContent(cairo_t* cr) const {
  if (!strokeColor_ || strokeColor_->isClear() || lineWidth_ <= 0 || path_.size() < 2) return;
  const double total = pathLength();
  // For a path (0,0), (10,0), (10,10) the total is 20, so fractions 0.25 and 0.75 give from 5 and
  // to 15: the first segment is drawn from (5,0) to (10,0), the second from (10,0) to (10,5).
  const double from = total * strokeStart_, to = total * strokeEnd_;
  if (to <= from) return;
  // Walk the segments, drawing the part between the two lengths.
  double walked = 0;
  bool drawing = false;
  for (std::size_t i = 1; i < path_.size(); ++i) {
    const Point a = path_[i - 1], b = path_[i];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    auto at = [&](double d) {
      // A zero-length segment maps every distance to its start point, which avoids dividing by
      // zero.
      const double t = len > 0 ? std::clamp((d - walked) / len, 0.0, 1.0) : 0.0;
      return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    };
    if (walked + len >= from && walked <= to) {
      const Point s = at(std::max(from, walked));
      const Point e = at(std::min(to, walked + len));
      // Only the first piece moves the pen, so the pieces join into one subpath and are stroked
      // together.
      if (!drawing) cairo_move_to(cr, s.x, s.y);
      cairo_line_to(cr, e.x, e.y);
      drawing = true;
    }
    walked += len;
  }
  const Color& c = *strokeColor_;
  cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha());
  cairo_set_line_width(cr, lineWidth_);
  cairo_stroke(cr);
}

}  // namespace ui
