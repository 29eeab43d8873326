/*
 * Holds the numbers that place a view, and places a container's subviews from them. Changing a
 * constraint's constant or active flag marks the view and its superview for layout. During layout,
 * applyConstraints gathers each subview's active constraints from the container by attribute. A
 * free container sets both axes with placeAxis. A stacking container sets the cross axis with
 * placeAxis and lays the stacking axis end to end with a running cursor, whose final value becomes
 * a stacking ScrollView's content length.
 */
#include "ui/LayoutConstraint.h"

#include <algorithm>
#include <optional>

#include "ui/ScrollView.h"
#include "ui/View.h"

namespace ui {

LayoutConstraint::LayoutConstraint(const std::shared_ptr<View>& item, LayoutAttribute attribute, double constant,
                                   std::string name)
    : item_(item), attribute_(attribute), constant_(constant), name_(std::move(name)) {}

void LayoutConstraint::setConstant(double constant) {
  constant_ = constant;
  invalidate();
}

void LayoutConstraint::setActive(bool active) {
  active_ = active;
  invalidate();
}

// The item is held weakly; once it is gone there is nothing to mark.
void LayoutConstraint::invalidate() const {
  auto view = item_.lock();
  if (!view) return;
  view->setNeedsLayout();
  // The superview is marked because applyConstraints runs on the container, which reads its own
  // constraints list.
  if (auto parent = view->superview()) parent->setNeedsLayout();
}

namespace {

// Holds one optional value per LayoutAttribute, indexed in enum order; the eight slots match the
// eight attributes.
struct Rules {
  std::optional<double> at[8];
  const std::optional<double>& operator[](LayoutAttribute a) const { return at[static_cast<int>(a)]; }
};

// One axis: the origin and length from a leading edge, a trailing edge, a length and a centre
// offset, in a container of length extent.
void placeAxis(double& origin, double& length, double extent, const std::optional<double>& lead,
               const std::optional<double>& trail, const std::optional<double>& len,
               const std::optional<double>& centre) {
  // Two edges stretch the view unless a length is given. With extent 320 and lead and trail of 16,
  // the origin is 16 and the length 288. With only trail 16 and length 100, the origin is 204.
  // With centre 0 and length 100, it is 110. With no rule at all, the frame keeps its own values.
  if (len) length = std::max(0.0, *len);
  if (lead && trail) {
    origin = *lead;
    if (!len) length = std::max(0.0, extent - *lead - *trail);
  } else if (lead) {
    origin = *lead;
  } else if (trail) {
    origin = extent - *trail - length;
  } else if (centre) {
    origin = (extent - length) / 2 + *centre;
  }
}

}  // namespace

void applyConstraints(View& container) {
  const Size extent = container.bounds().size;
  const StackAxis axis = container.stackAxis();
  double cursor = 0;
  for (const auto& sub : container.subviews()) {
    Rules rules;
    bool any = false;
    // When two constraints share an attribute, the later one overwrites the earlier.
    for (const auto& c : container.constraints()) {
      if (!c->isActive() || c->item() != sub) continue;
      rules.at[static_cast<int>(c->attribute())] = c->constant();
      any = true;
    }
    // In a free container an unconstrained subview keeps its frame; in a stacking container every
    // subview is placed.
    if (!any && axis == StackAxis::None) continue;
    Rect f = sub->frame();
    double x = f.minX(), y = f.minY(), w = f.width(), h = f.height();
    using A = LayoutAttribute;
    // Top is the gap before a row and Bottom the gap after it. Rows of height 40, 0 and 30 with no
    // gaps land at y 0, 40 and 40, and the cursor ends at 70.
    if (axis == StackAxis::Vertical) {
      placeAxis(x, w, extent.width, rules[A::Left], rules[A::Right], rules[A::Width], rules[A::CenterX]);
      if (rules[A::Height]) h = std::max(0.0, *rules[A::Height]);
      y = cursor + rules[A::Top].value_or(0);
      cursor = y + h + rules[A::Bottom].value_or(0);
    } else if (axis == StackAxis::Horizontal) {
      placeAxis(y, h, extent.height, rules[A::Top], rules[A::Bottom], rules[A::Height], rules[A::CenterY]);
      if (rules[A::Width]) w = std::max(0.0, *rules[A::Width]);
      x = cursor + rules[A::Left].value_or(0);
      cursor = x + w + rules[A::Right].value_or(0);
    } else {
      placeAxis(x, w, extent.width, rules[A::Left], rules[A::Right], rules[A::Width], rules[A::CenterX]);
      placeAxis(y, h, extent.height, rules[A::Top], rules[A::Bottom], rules[A::Height], rules[A::CenterY]);
    }
    // The frame is set even when nothing changed.
    sub->setFrame(Rect(x, y, w, h));
  }
  // A stacking scroll view scrolls over exactly its stacked content.
  if (auto* scroll = dynamic_cast<ScrollView*>(&container); scroll && axis != StackAxis::None) {
    Size content = scroll->contentSize();
    // The content covers the container's full cross length, and its stacking length is the cursor,
    // which includes the last row's trailing gap.
    if (axis == StackAxis::Vertical) content = {extent.width, cursor};
    else content = {cursor, extent.height};
    scroll->setContentSize(content);
  }
}

}  // namespace ui
