/*
 * Keeps each view's geometry as bounds, centre, anchor point and transform, and derives the frame
 * and point conversions from them. It also manages the subview tree and its window, responder,
 * layout and hit-test passes. Animation blocks push their timing onto a main-thread stack. Setters
 * call willChange before storing, which records a movement from the value shown now to the new
 * model value, while the model changes at once. The renderer reads the presentation methods at a
 * clock time to draw those movements, with keyed animations over them. A view taken out with an
 * exit stays in its old superview's departures until its way out ends.
 */
#include "ui/View.h"

#include <algorithm>
#include <cmath>

#include <foundation/Clock.h>
#include <foundation/DispatchQueue.h>

#include "ui/GestureRecognizer.h"
#include "ui/MainThread.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace ui {

namespace {

// The animation blocks running now, innermost last: what a setter changes inside one moves on
// screen with its timing. Main thread only, like every view.
struct OpenBlock {
  AnimationTiming timing;
  // Clock time when the block opened. Each movement's starting value is read at this time, not at
  // the delayed start.
  double now = 0;
};

std::vector<OpenBlock>& openBlocks() {
  // Nested blocks push and pop in order, so back() is the innermost open block.
  static std::vector<OpenBlock> blocks;
  return blocks;
}

// Every property is packed into four doubles so that one movement type can interpolate all of
// them; unused slots stay zero.
AnimatedValue valueOf(const Rect& r) { return {r.origin.x, r.origin.y, r.size.width, r.size.height}; }
AnimatedValue valueOf(Point p) { return {p.x, p.y, 0, 0}; }
AnimatedValue valueOf(const Transform& t) { return {t.sx, t.sy, t.tx, t.ty}; }
AnimatedValue valueOf(double alpha) { return {alpha, 0, 0, 0}; }
// Premultiplied, so a fade from clear to a colour passes through that colour, not through black.
AnimatedValue valueOf(const std::optional<Color>& c) {
  // No colour counts as transparent black. With premultiplying, a fade from none to red (1,0,0,1)
  // is at (0.5,0,0,0.5) halfway, which colorOf reads back as red at half alpha.
  if (!c) return {0, 0, 0, 0};
  const double a = c->alpha();
  return {c->red() * a, c->green() * a, c->blue() * a, a};
}

Color colorOf(const AnimatedValue& v) {
  // Alpha and each component are clamped to 0...1. At zero alpha the components cannot be divided
  // back out, so the result is clear.
  const double a = std::clamp(v[3], 0.0, 1.0);
  if (a <= 0) return Color::clear();
  auto component = [a](double premultiplied) { return std::clamp(premultiplied / a, 0.0, 1.0); };
  return Color(component(v[0]), component(v[1]), component(v[2]), a);
}

AnimationCurve curveOf(unsigned options) {
  // The curve sits in bits 16-19 of the options, and other bits are ignored here. Any value not
  // listed, 0 included, gives ease-in-ease-out.
  switch (options & (0xFu << 16)) {
    case AnimationCurveEaseIn: return AnimationCurve(TimingFunction::EaseIn);
    case AnimationCurveEaseOut: return AnimationCurve(TimingFunction::EaseOut);
    case AnimationCurveLinear: return AnimationCurve(TimingFunction::Linear);
    default: return AnimationCurve(TimingFunction::EaseInEaseOut);
  }
}

}  // namespace

View::View() = default;

// Goes through setFrame, so the frame is turned into a bounds size and a centre.
View::View(const Rect& frame) { setFrame(frame); }

View::~View() = default;

// --- geometry

Rect View::untransformedFrame() const {
  // The frame with the transform left out: the anchor's share of the size is taken back off the
  // centre. Centre (100,50), anchor (0.5,0.5) and size 40x20 give origin (80,40).
  const double w = bounds_.size.width, h = bounds_.size.height;
  return Rect(center_.x - anchorPoint_.x * w, center_.y - anchorPoint_.y * h, w, h);
}

Rect View::frame() const {
  const double w = bounds_.size.width, h = bounds_.size.height;
  // The corners relative to the anchor point, transformed, then placed at the centre.
  Point a = transform_.apply({-anchorPoint_.x * w, -anchorPoint_.y * h});
  Point b = transform_.apply({(1 - anchorPoint_.x) * w, (1 - anchorPoint_.y) * h});
  return Rect(center_.x + std::min(a.x, b.x), center_.y + std::min(a.y, b.y), std::abs(b.x - a.x),
              std::abs(b.y - a.y));
}

void View::setFrame(const Rect& frame) {
  UI_CHECK_MAIN_THREAD();
  if (frame.isNull()) return;
  Rect f = frame.standardized();
  // A scaled view keeps its scale: its bounds are the frame's size before scaling (a view
  // flattened to nothing keeps its size on that axis).
  Size size{transform_.sx != 0 ? f.size.width / std::abs(transform_.sx) : bounds_.size.width,
            transform_.sy != 0 ? f.size.height / std::abs(transform_.sy) : bounds_.size.height};
  // Only a change of size asks for layout; moving the frame alone does not lay out the subviews
  // again.
  if (size != bounds_.size) setNeedsLayout();
  // The anchor point lands at its share of the frame, less the translation the frame already
  // includes. Frame (10,20,100,50) with anchor (0.5,0.5) and no translation gives centre (60,45).
  const Point center{f.minX() + anchorPoint_.x * f.width() - transform_.tx,
                     f.minY() + anchorPoint_.y * f.height() - transform_.ty};
  // Both willChange calls run before any field is stored, because each compares against or starts
  // from the current model value.
  willChange(AnimatedProperty::Bounds, valueOf(Rect(bounds_.origin, size)));
  willChange(AnimatedProperty::Center, valueOf(center));
  bounds_.size = size;
  center_ = center;
}

std::optional<Point> View::convertPointFromSuperview(Point p) const {
  // A transform with no inverse, such as a zero scale, flattens the view, so no single local point
  // exists.
  if (!transform_.isInvertible()) return std::nullopt;
  // Undoes convertPointToSuperview: take off the centre, invert the transform, then add back the
  // anchor's share of the size and the bounds origin.
  Point r = transform_.invert({p.x - center_.x, p.y - center_.y});
  return Point{r.x + anchorPoint_.x * bounds_.size.width + bounds_.origin.x,
               r.y + anchorPoint_.y * bounds_.size.height + bounds_.origin.y};
}

Point View::convertPointToSuperview(Point p) const {
  Point r = transform_.apply({p.x - bounds_.origin.x - anchorPoint_.x * bounds_.size.width,
                              p.y - bounds_.origin.y - anchorPoint_.y * bounds_.size.height});
  return {center_.x + r.x, center_.y + r.y};
}

void View::setBounds(const Rect& bounds) {
  UI_CHECK_MAIN_THREAD();
  if (bounds.isNull()) return;
  // Unlike setFrame, this stores the bounds origin too. A change of origin alone shifts the
  // content without requesting layout.
  if (bounds.size != bounds_.size) setNeedsLayout();
  willChange(AnimatedProperty::Bounds, valueOf(bounds.standardized()));
  bounds_ = bounds.standardized();
}

void View::setCenter(Point center) {
  UI_CHECK_MAIN_THREAD();
  willChange(AnimatedProperty::Center, valueOf(center));
  center_ = center;
}

void View::setTransform(const Transform& t) {
  UI_CHECK_MAIN_THREAD();
  willChange(AnimatedProperty::Transform, valueOf(t));
  transform_ = t;
}

void View::setAlpha(double alpha) {
  UI_CHECK_MAIN_THREAD();
  // Clamped before willChange, so a block moves toward the value actually stored.
  alpha = std::clamp(alpha, 0.0, 1.0);
  willChange(AnimatedProperty::Alpha, valueOf(alpha));
  alpha_ = alpha;
}

void View::setBackgroundColor(std::optional<Color> color) {
  UI_CHECK_MAIN_THREAD();
  // A pattern has no colour to pass through: it comes and goes at once.
  const bool patterned = (color && color->pattern()) || (backgroundColor_ && backgroundColor_->pattern());
  if (patterned) movements_.end(AnimatedProperty::BackgroundColor);
  else willChange(AnimatedProperty::BackgroundColor, valueOf(color));
  backgroundColor_ = std::move(color);
}

void View::setHidden(bool hidden) {
  UI_CHECK_MAIN_THREAD();
  // Hidden is not an animated property, so it changes at once even inside a block.
  hidden_ = hidden;
}

// --- hierarchy

void View::attach(const std::shared_ptr<View>& view, std::size_t index) {
  UI_CHECK_MAIN_THREAD();
  // Refuses null, the view itself, or an ancestor of this view; adding an ancestor would make a
  // cycle of owning pointers.
  if (!view || view.get() == this || isDescendantOf(view.get())) return;
  // Read before the move, so the window notifications go out only when the move changes the
  // window.
  auto oldWindow = view->window();
  if (auto leftFrom = view->departedFrom_.lock()) {
    // Back before its way out was over: it shows where its model stands.
    leftFrom->dropDeparture(view.get());
    view->endMovements();
  }
  view->departedFrom_.reset();
  if (auto old = view->superview()) {
    auto& siblings = old->subviews_;
    auto it = std::find(siblings.begin(), siblings.end(), view);
    if (it != siblings.end()) {
      std::size_t oldIndex = static_cast<std::size_t>(it - siblings.begin());
      siblings.erase(it);
      // When reordering within this view, erasing shifts later indices down. In [A,B,C,D],
      // inserting B at 3 erases it to give [A,C,D], and index 2 then gives [A,C,B,D].
      if (old.get() == this && oldIndex < index) --index;
    }
  }
  // An index past the end appends, so it acts like addSubview.
  index = std::min(index, subviews_.size());
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  // The link up is weak; ownership runs down through subviews_ only.
  view->superview_ = weak_from_this();
  view->didMoveToSuperview();
  if (view->window() != oldWindow) view->notifyMovedToWindow();
}

void View::addSubview(const std::shared_ptr<View>& view) { attach(view, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) { attach(view, index); }

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling) {
  for (std::size_t i = 0; i < subviews_.size(); ++i) {
    if (subviews_[i].get() == sibling) return attach(view, i);
  }
  // A sibling that is not found here, null included, puts the view on top instead.
  addSubview(view);
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling) {
  for (std::size_t i = 0; i < subviews_.size(); ++i) {
    if (subviews_[i].get() == sibling) return attach(view, i + 1);
  }
  // As in insertSubviewBelow, an unknown sibling means adding on top.
  addSubview(view);
}

void View::bringSubviewToFront(const View* view) {
  UI_CHECK_MAIN_THREAD();
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
  if (it == subviews_.end()) return;
  // Holding a copy keeps the view alive between the erase and the reinsertion.
  auto keep = *it;
  subviews_.erase(it);
  subviews_.push_back(keep);
}

void View::sendSubviewToBack(const View* view) {
  UI_CHECK_MAIN_THREAD();
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
  if (it == subviews_.end()) return;
  auto keep = *it;
  subviews_.erase(it);
  subviews_.insert(subviews_.begin(), keep);
}

void View::removeFromSuperview() {
  UI_CHECK_MAIN_THREAD();
  auto parent = superview();
  if (!parent) return;
  // Held because the parent's list may hold the last owning pointer, which is erased below.
  auto keep = shared_from_this();
  auto win = window();
  if (win) {
    // Editing cannot go on in a view that leaves the screen.
    if (auto fr = win->firstResponder(); fr && fr->isDescendantOf(this)) fr->resignFirstResponderForced();
  }
  auto& siblings = parent->subviews_;
  // Drops every entry equal to the view, not only the first.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
  superview_.reset();
  // Put back, the view shows where its model stands, not the rest of an old way there.
  endMovements();
  didMoveToSuperview();
  // Only a view that had a window is told, since without a superview it now reads as having none.
  if (win) notifyMovedToWindow();
}

bool View::isDescendantOf(const View* view) const {
  // Walks up the weak superview links, starting with this view itself.
  for (const View* v = this; v; v = v->superview_.lock().get()) {
    if (v == view) return true;
  }
  return false;
}

std::shared_ptr<View> View::viewWithTag(int tag) {
  // Depth first: this view is checked before its subviews, so an ancestor with the tag wins over
  // its descendants.
  if (tag_ == tag) return shared_from_this();
  for (auto& sub : subviews_) {
    if (auto found = sub->viewWithTag(tag)) return found;
  }
  return nullptr;
}

std::shared_ptr<Window> View::window() const {
  auto parent = superview();
  // Recurses to the root; a tree whose root is not a Window, which overrides this, has no window.
  return parent ? parent->window() : nullptr;
}

void View::notifyMovedToWindow() {
  didMoveToWindow();
  if (controller_) {
    auto win = window();
    // The controller learns whether its root is now visible: in a window, and that window not
    // hidden.
    controller_->rootViewMovedToWindow(win && !win->isHidden());
  }
  // Iterates over a copy, so a didMoveToWindow that adds or removes subviews cannot invalidate the
  // loop.
  for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->notifyMovedToWindow();
}

// --- coordinates

namespace {

// A point in v's coordinates expressed in its root's coordinates; answers the root.
const View* toRoot(const View* v, Point& p) {
  // Converts p one level at a time until the topmost ancestor, which it returns.
  while (true) {
    auto parent = v->superview();
    if (!parent) return v;
    p = v->convertPointToSuperview(p);
    v = parent.get();
  }
}

// The screen position of a root: windows stand at their frame, other roots at the origin.
Point rootOrigin(const View* root) {
  // Only a Window root's frame origin gives a screen position; any other root counts as standing
  // at the origin.
  if (dynamic_cast<const Window*>(root)) return root->frame().origin;
  return {};
}

}  // namespace

Point View::convertPointToView(Point p, const View* view) const {
  const View* root = toRoot(this, p);
  // With no target, the point stays in root coordinates, which for a view in a window are window
  // coordinates.
  if (!view) return p;
  return view->convertPointFromView(p, root);
}

Point View::convertPointFromView(Point p, const View* view) const {
  // p in view's coordinates (root coordinates when view is null) -> this view's coordinates.
  std::vector<std::shared_ptr<const View>> chain;  // this view's ancestors, from its parent up
  const View* myRoot = this;
  // Collects the ancestors so the conversion can run top-down. myRoot ends at the topmost
  // ancestor, or at this view when it has none.
  for (auto parent = superview(); parent; parent = parent->superview()) {
    chain.push_back(parent);
    myRoot = parent.get();
  }
  Point q = p;
  if (view) {
    const View* theirRoot = toRoot(view, q);
    // Points between separate trees pass through screen space. Example: (10,10) in a window at
    // (100,0), taken into a window at (50,0), becomes (60,10).
    if (theirRoot != myRoot) {
      Point a = rootOrigin(theirRoot), b = rootOrigin(myRoot);
      q = {q.x + a.x - b.x, q.y + a.y - b.y};
    }
  }
  // Down from the root to this view, undoing each view's place (and scale) in its parent.
  if (!chain.empty()) chain.pop_back();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) q = (*it)->convertPointFromSuperview(q).value_or(Point{});
  if (superview()) q = convertPointFromSuperview(q).value_or(Point{});
  return q;
}

Rect View::convertRectToView(const Rect& r, const View* view) const {
  Point o = convertPointToView(r.origin, view);
  return Rect(o, r.size);
}

// Tests against the bounds including their origin, so a scrolled view takes points in content
// coordinates.
bool View::pointInside(Point p) const { return bounds_.contains(p); }

std::shared_ptr<View> View::hitTest(Point p) {
  // Hidden views, non-interactive views and views with alpha under 0.01 are skipped together with
  // their subviews.
  if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01) return nullptr;
  // A point outside the bounds never reaches the subviews, even those drawn outside them.
  if (!pointInside(p)) return nullptr;
  // The last subview, drawn in front, is tried first; a subview whose transform has no inverse
  // cannot be hit.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    const auto& sub = *it;
    auto local = sub->convertPointFromSuperview(p);
    if (!local) continue;
    if (auto hit = sub->hitTest(*local)) return hit;
  }
  return shared_from_this();
}

Responder* View::nextResponder() const {
  // A root view passes events to its controller before its superview.
  if (controller_) return controller_;
  return superview_.lock().get();
}

// --- gesture recognisers

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  UI_CHECK_MAIN_THREAD();
  // Adding the same recogniser twice does nothing.
  if (!recognizer || std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end()) return;
  // A recogniser watches one view.
  if (auto old = recognizer->view()) old->removeGestureRecognizer(recognizer.get());
  recognizers_.push_back(recognizer);
  // The recogniser's link back is weak, so it does not keep this view alive.
  recognizer->setView(weak_from_this());
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
  UI_CHECK_MAIN_THREAD();
  auto it = std::find_if(recognizers_.begin(), recognizers_.end(), [&](auto& r) { return r.get() == recognizer; });
  if (it == recognizers_.end()) return;
  (*it)->setView({});
  recognizers_.erase(it);
}

// --- first responder

bool View::becomeFirstResponder() {
  UI_CHECK_MAIN_THREAD();
  // Fails without a window. The current first responder must agree to resign, and a view that is
  // already first responder just answers true.
  if (!canBecomeFirstResponder()) return false;
  auto win = window();
  if (!win) return false;
  auto current = win->firstResponder();
  if (current.get() == this) return true;
  if (current && !current->resignFirstResponder()) return false;
  win->setFirstResponder(shared_from_this());
  return true;
}

bool View::resignFirstResponder() {
  UI_CHECK_MAIN_THREAD();
  auto win = window();
  // Answers true even when the view was not first responder, in which case nothing changes.
  if (win && win->firstResponder().get() == this) win->setFirstResponder(nullptr);
  return true;
}

bool View::isFirstResponder() const {
  auto win = window();
  return win && win->firstResponder().get() == this;
}

bool View::endEditing(bool force) {
  auto win = window();
  if (!win) return true;
  auto fr = win->firstResponder();
  // Having nothing to end counts as success; only a first responder inside this view is asked.
  if (!fr || !fr->isDescendantOf(this)) return true;
  return force ? fr->resignFirstResponderForced() : fr->resignFirstResponder();
}

// --- layout

Size View::sizeThatFits(Size) const { return bounds_.size; }

void View::sizeToFit() {
  // Keeps the frame origin and takes whatever sizeThatFits gives for the current frame size.
  Rect f = frame();
  Size s = sizeThatFits(f.size);
  setFrame(Rect(f.origin, s));
}

void View::layoutIfNeeded() {
  UI_CHECK_MAIN_THREAD();
  if (needsLayout_) {
    // Cleared first, so a layoutSubviews that marks the view again leaves that mark for the next
    // pass instead of looping.
    needsLayout_ = false;
    // In order: the controller hears first, then constraints or stacking place the subviews, then
    // layoutSubviews can adjust the result.
    if (controller_) controller_->viewWillLayoutSubviews();
    if (!constraints_.empty() || stackAxis_ != StackAxis::None) applyConstraints(*this);
    layoutSubviews();
  }
  // Descends into every subview, marked or not, over a copy of the list.
  for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->layoutIfNeeded();
}

void View::addConstraint(std::shared_ptr<LayoutConstraint> constraint) {
  UI_CHECK_MAIN_THREAD();
  if (!constraint) return;
  constraints_.push_back(std::move(constraint));
  setNeedsLayout();
}

void View::removeConstraint(const LayoutConstraint* constraint) {
  UI_CHECK_MAIN_THREAD();
  // Matched by pointer; layout is requested even when no constraint matched.
  std::erase_if(constraints_, [&](const auto& c) { return c.get() == constraint; });
  setNeedsLayout();
}

void View::setStackAxis(StackAxis axis) {
  UI_CHECK_MAIN_THREAD();
  stackAxis_ = axis;
  setNeedsLayout();
}

EdgeInsets View::safeAreaInsets() const {
  auto win = window();
  if (!win) return {};
  EdgeInsets w = win->safeAreaInsets();
  Rect r = convertRectToView(bounds_, nullptr);
  Rect b = win->bounds();
  // Each edge's inset is how far the window's unsafe margin reaches into this view, clamped to
  // zero and to the view's size. A top inset of 44 with the view 30 below the window top gives 14.
  auto clampTo = [](double v, double limit) { return std::clamp(v, 0.0, std::max(limit, 0.0)); };
  return {clampTo(w.top - (r.minY() - b.minY()), r.height()), clampTo(w.left - (r.minX() - b.minX()), r.width()),
          clampTo(w.bottom - (b.maxY() - r.maxY()), r.height()), clampTo(w.right - (b.maxX() - r.maxX()), r.width())};
}

void View::drawContent(cairo_t*) const {}

// --- animations

void View::animate(double duration, const std::function<void()>& animations, std::function<void(bool)> completion) {
  animate(duration, 0, AnimationNone, animations, std::move(completion));
}

void View::animate(double duration, double delay, unsigned options, const std::function<void()>& animations,
                   std::function<void(bool)> completion) {
  animateAlong(curveOf(options), duration, delay, animations, std::move(completion));
}

void View::animateWithSpring(double duration, double delay, double damping, double velocity, unsigned,
                             const std::function<void()>& animations, std::function<void(bool)> completion) {
  // The spring curve gets the clamped duration, so a negative one acts as zero.
  animateAlong(AnimationCurve::spring(damping, velocity, std::max(0.0, duration)), duration, delay, animations,
               std::move(completion));
}

void View::animateAlong(const AnimationCurve& curve, double duration, double delay,
                        const std::function<void()>& animations, std::function<void(bool)> completion) {
  UI_CHECK_MAIN_THREAD();
  duration = std::max(0.0, duration);
  delay = std::max(0.0, delay);
  if (animations) {
    // The model takes its final values now; the setters note the way there for the renderer.
    auto clock = foundation::Clock::current();
    const double now = clock->now();
    // The timing starts after the delay, but now is kept as well, to read where each property is
    // shown when the block runs.
    openBlocks().push_back({AnimationTiming{now + delay, duration, curve, clock}, now});
    // Close pops the entry when the scope ends, even if the block throws, which keeps the stack
    // balanced.
    struct Close {
      ~Close() { openBlocks().pop_back(); }
    } close;
    animations();
  }
  if (!completion) return;
  // Scheduled even when there is no block, and passed true; ending a movement early does not
  // change when it runs.
  foundation::DispatchQueue::main()->after(delay + duration, [completion = std::move(completion)] { completion(true); });
}

AnimatedValue View::shownValue(AnimatedProperty property, double t) const {
  // A running movement wins; once there is none at t, the model value is shown.
  if (auto moving = movements_.valueAt(property, t)) return *moving;
  return modelValue(property);
}

AnimatedValue View::modelValue(AnimatedProperty property) const {
  switch (property) {
    case AnimatedProperty::Bounds: return valueOf(bounds_);
    case AnimatedProperty::Center: return valueOf(center_);
    case AnimatedProperty::Transform: return valueOf(transform_);
    case AnimatedProperty::Alpha: return valueOf(alpha_);
    case AnimatedProperty::BackgroundColor: return valueOf(backgroundColor_);
  }
  return {};
}

void View::willChange(AnimatedProperty property, const AnimatedValue& value) {
  auto& blocks = openBlocks();
  if (blocks.empty()) {
    // A layout pass that places a view where it already stands leaves its movement going.
    if (!movements_.empty() && value != modelValue(property))
      movements_.end(property);
    return;
  }
  const OpenBlock& block = blocks.back();
  // Starts from what is drawn when the block opens, so a movement that is interrupted goes on from
  // where it was instead of jumping. Alpha halfway along a linear 0-to-1 shows 0.5, so setting 0
  // then moves from 0.5 to 0.
  const AnimatedValue from = shownValue(property, block.now);
  // Setting the value already shown ends the movement instead of adding one that stands still.
  if (from == value) {
    movements_.end(property);
    return;
  }
  movements_.add(property, from, value, block.timing, block.now);
}

void View::enterFrom(Point offset, double alpha, double duration) {
  UI_CHECK_MAIN_THREAD();
  // Zero or a negative duration adds nothing, and the view shows its model state at once.
  if (duration <= 0) return;
  auto clock = foundation::Clock::current();
  const double now = clock->now();
  const AnimationTiming timing{now, duration, AnimationCurve(), clock};
  // The offset is added over the current transform, and the view moves back to it. An offset of
  // zero, or an alpha of 1, adds no movement for that property.
  if (offset != Point{0, 0}) {
    const Transform from{transform_.sx, transform_.sy, transform_.tx + offset.x, transform_.ty + offset.y};
    movements_.add(AnimatedProperty::Transform, valueOf(from), valueOf(transform_), timing, now);
  }
  // Alpha 0.8 with a factor of 0.5 fades in from 0.4 to 0.8.
  if (alpha != 1) movements_.add(AnimatedProperty::Alpha, valueOf(alpha_ * alpha), valueOf(alpha_), timing, now);
}

void View::removeFromSuperviewLeaving(Point offset, double alpha, double duration, bool drawnAbove) {
  UI_CHECK_MAIN_THREAD();
  auto parent = superview();
  if (!parent) return;
  auto keep = shared_from_this();
  auto clock = foundation::Clock::current();
  const double now = clock->now();
  // Where it is shown now, before taking it out ends its movements.
  const AnimatedValue transform = shownValue(AnimatedProperty::Transform, now);
  const AnimatedValue shownAlpha = shownValue(AnimatedProperty::Alpha, now);
  // removeFromSuperview ends every movement, which is why the shown values were read above.
  removeFromSuperview();
  if (duration <= 0) return;
  const AnimationTiming timing{now, duration, AnimationCurve(), clock};
  movements_.add(AnimatedProperty::Transform, transform,
                 {transform[0], transform[1], transform[2] + offset.x, transform[3] + offset.y}, timing, now);
  // Fades from the shown alpha to that alpha times the factor: shown 1 with a factor of 0 ends
  // invisible.
  movements_.add(AnimatedProperty::Alpha, shownAlpha, valueOf(shownAlpha[0] * alpha), timing, now);
  // The parent holds an owning pointer while it draws the view, and the view points back weakly.
  parent->departures_.push_back({keep, drawnAbove, timing.end()});
  departedFrom_ = parent;
  // Let go when the way out is over (unless the view came back meanwhile).
  foundation::DispatchQueue::main()->after(duration, [weakParent = std::weak_ptr<View>(parent), view = this,
                                                      end = timing.end()] {
    // The end time picks out this departure, so an older timer does not drop a later exit of the
    // same view; the raw pointer is only compared.
    if (auto p = weakParent.lock()) p->dropDeparture(view, end);
  });
}

void View::dropDeparture(const View* leaving, std::optional<double> end) {
  std::erase_if(departures_, [&](const Departure& d) {
    // With no end given, every departure of the view is dropped; with one, only the departure
    // ending then.
    if (d.view.get() != leaving || (end && d.end != *end)) return false;
    // Cleared only if the link still names this superview, since the view may be leaving another
    // one by now.
    if (d.view->departedFrom_.lock().get() == this) d.view->departedFrom_.reset();
    return true;
  });
}

void View::endMovements() {
  movements_.endAll();
  // Recurses so that a whole subtree shows its model values.
  for (auto& sub : subviews_) sub->endMovements();
}

// --- keyed animations

void View::addAnimation(const BasicAnimation& animation, const std::string& key) {
  UI_CHECK_MAIN_THREAD();
  auto copy = std::make_shared<BasicAnimation>(animation);
  // A begin time of 0 means now.
  if (copy->beginTime() == 0) copy->setBeginTime(foundation::Clock::current()->now());
  // Whatever the key held is removed first, so each key holds at most one animation.
  removeAnimationForKey(key);
  animations_.emplace_back(key, std::move(copy));
}

void View::removeAnimationForKey(const std::string& key) {
  UI_CHECK_MAIN_THREAD();
  std::erase_if(animations_, [&](const auto& entry) { return entry.first == key; });
}

void View::removeAllAnimations() {
  UI_CHECK_MAIN_THREAD();
  animations_.clear();
}

std::vector<std::string> View::animationKeys() const {
  const double now = foundation::Clock::current()->now();
  std::vector<std::string> keys;
  for (const auto& [key, animation] : animations_) {
    // Animations that are over stay stored and animationForKey still returns them, but they are
    // not listed here.
    if (now < animation->endTime()) keys.push_back(key);
  }
  return keys;
}

std::shared_ptr<const BasicAnimation> View::animationForKey(const std::string& key) const {
  for (const auto& [k, animation] : animations_) {
    if (k == key) return animation;
  }
  return nullptr;
}

Rect View::presentationBounds(double t) const {
  if (auto v = movements_.valueAt(AnimatedProperty::Bounds, t)) return Rect((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
  return bounds_;
}

Point View::presentationCenter(double t) const {
  if (auto v = movements_.valueAt(AnimatedProperty::Center, t)) return {(*v)[0], (*v)[1]};
  return center_;
}

Transform View::presentationTransform(double t) const {
  Transform shown = transform_;
  // Keyed scale animations override the block's scale; they are applied in order, so the last one
  // running wins. Other key paths are ignored here.
  if (auto v = movements_.valueAt(AnimatedProperty::Transform, t)) shown = {(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
  for (const auto& [key, animation] : animations_) {
    auto value = animation->valueAt(t);
    if (!value) continue;
    const std::string& path = animation->keyPath();
    if (path == "transform.scale" || path == "transform.scale.x") shown.sx = *value;
    if (path == "transform.scale" || path == "transform.scale.y") shown.sy = *value;
  }
  return shown;
}

double View::presentationAlpha(double t) const {
  double shown = alpha_;
  // Only "opacity" applies, and the last running one wins over the block's alpha.
  if (auto v = movements_.valueAt(AnimatedProperty::Alpha, t)) shown = std::clamp((*v)[0], 0.0, 1.0);
  for (const auto& [key, animation] : animations_) {
    if (animation->keyPath() != "opacity") continue;
    if (auto value = animation->valueAt(t)) shown = std::clamp(*value, 0.0, 1.0);
  }
  return shown;
}

std::optional<Color> View::presentationBackgroundColor(double t) const {
  if (auto v = movements_.valueAt(AnimatedProperty::BackgroundColor, t)) return colorOf(*v);
  return backgroundColor_;
}

Transform View::presentationPlacement(double t) const {
  const Transform m = presentationTransform(t);
  const Rect b = presentationBounds(t);
  const Point c = presentationCenter(t);
  // Scales about the anchor, then places it at the centre. Bounds (0,0,100,50), centre (200,100)
  // and scale 2 put the bounds point (0,0) at (100,50).
  return {m.sx, m.sy, c.x + m.tx - m.sx * (b.minX() + anchorPoint_.x * b.width()),
          c.y + m.ty - m.sy * (b.minY() + anchorPoint_.y * b.height())};
}

bool View::isAnimating(double t) const {
  if (movements_.endAfter(t)) return true;
  return std::any_of(animations_.begin(), animations_.end(), [t](const auto& entry) { return t < entry.second->endTime(); });
}

std::optional<double> View::animationsEndAfter(double t) const {
  std::optional<double> last = movements_.endAfter(t);
  for (const auto& [key, animation] : animations_) {
    const double end = animation->endTime();
    // Keyed animations with no finite end still count in isAnimating but give no end here; the
    // latest of the other ends is returned.
    if (t < end && std::isfinite(end)) last = std::max(last.value_or(end), end);
  }
  return last;
}

}  // namespace ui
