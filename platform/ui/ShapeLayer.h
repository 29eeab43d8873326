#pragma once
// A view that strokes a path of straight segments (the shape layers of the channel's
// screens: a loading line). Only the part of the path from strokeStart to strokeEnd (fractions
// of its length) is drawn. It takes no touches.
#include <optional>
#include <vector>

#include "ui/View.h"

namespace ui {

class ShapeLayer : public View {
 public:
  ShapeLayer();
  explicit ShapeLayer(const Rect& frame);

  std::string className() const override { return "ShapeLayer"; }

  // Points of a polyline in the view's coordinates.
  const std::vector<Point>& path() const { return path_; }
  void setPath(std::vector<Point> path) { path_ = std::move(path); }
  double lineWidth() const { return lineWidth_; }
  void setLineWidth(double w) { lineWidth_ = std::max(0.0, w); }
  const std::optional<Color>& strokeColor() const { return strokeColor_; }
  void setStrokeColor(std::optional<Color> c) { strokeColor_ = std::move(c); }
  double strokeStart() const { return strokeStart_; }
  void setStrokeStart(double f);
  double strokeEnd() const { return strokeEnd_; }
  void setStrokeEnd(double f);

  // The length of the path.
  double pathLength() const;

  std::shared_ptr<View> hitTest(Point) override { return nullptr; }
  void drawContent(cairo_t* cr) const override;

 private:
  std::vector<Point> path_;
  double lineWidth_ = 1;
  std::optional<Color> strokeColor_;
  double strokeStart_ = 0;
  double strokeEnd_ = 1;
};

}  // namespace ui
