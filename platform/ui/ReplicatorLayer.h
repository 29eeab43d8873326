#pragma once
// A view that draws its subviews several times, each copy turned further about the view's
// middle and running its animations later than the one before: nine copies of one dot, each
// 40 degrees on and a little later, pulse round a circle. The copies are drawn only; the
// model holds the one set of subviews. It takes no touches.
#include "ui/View.h"

namespace ui {

class ReplicatorLayer : public View {
 public:
  ReplicatorLayer() = default;
  explicit ReplicatorLayer(const Rect& frame) : View(frame) {}

  std::string className() const override { return "ReplicatorLayer"; }

  // Copies drawn, the first one in place (at least 1).
  int instanceCount() const { return instanceCount_; }
  void setInstanceCount(int count) { instanceCount_ = count < 1 ? 1 : count; }
  // Radians each copy turns about the z axis from the one before.
  double instanceRotation() const { return instanceRotation_; }
  void setInstanceRotation(double radians) { instanceRotation_ = radians; }
  // Seconds each copy's animations run behind the one before.
  double instanceDelay() const { return instanceDelay_; }
  void setInstanceDelay(double seconds) { instanceDelay_ = seconds; }

  std::shared_ptr<View> hitTest(Point) override { return nullptr; }

 private:
  int instanceCount_ = 1;
  double instanceRotation_ = 0;
  double instanceDelay_ = 0;
};

}  // namespace ui
