#pragma once
// A named number that places a view inside its superview: an edge's distance, a width or a
// height. Code changes the constant and the next layout pass places the views again. There is
// no solver: a superview places each constrained subview from its own constraints, and a
// stacking superview lays its subviews one after another, so a row whose height becomes 0
// closes up.
#include <memory>
#include <string>

namespace ui {

class View;

enum class LayoutAttribute { Left, Right, Top, Bottom, Width, Height, CenterX, CenterY };
enum class StackAxis { None, Vertical, Horizontal };

class LayoutConstraint {
 public:
  LayoutConstraint(const std::shared_ptr<View>& item, LayoutAttribute attribute, double constant,
                   std::string name = {});

  const std::string& name() const { return name_; }
  LayoutAttribute attribute() const { return attribute_; }
  std::shared_ptr<View> item() const { return item_.lock(); }
  double constant() const { return constant_; }
  // Marks the item's superview for layout; the views move at its next layout pass.
  void setConstant(double constant);
  bool isActive() const { return active_; }
  void setActive(bool active);

 private:
  void invalidate() const;
  std::weak_ptr<View> item_;
  LayoutAttribute attribute_;
  double constant_;
  std::string name_;
  bool active_ = true;
};

// Places container's subviews from their constraints and the container's stacking axis.
void applyConstraints(View& container);

}  // namespace ui
