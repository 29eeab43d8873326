#pragma once
// The retained view tree. Views live on the main thread; a view is owned by its superview
// (and by whoever else holds it), and knows its superview weakly.
#include <cairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/BasicAnimation.h"
#include "ui/Color.h"
#include "ui/Geometry.h"
#include "ui/LayoutConstraint.h"
#include "ui/MainThread.h"
#include "ui/Outlets.h"
#include "ui/PropertyAnimations.h"
#include "ui/Responder.h"

namespace ui {

class GestureRecognizer;
class ViewController;
class Window;

// Options of View::animate. Animations never delay the model: the final values are set at
// once and the completion runs when the clock passes delay + duration. The curve says how the
// renderer draws the way there.
enum AnimationOptions : unsigned {
  AnimationNone = 0,
  AnimationAllowUserInteraction = 1u << 1,
  AnimationCurveEaseInOut = 0,
  AnimationCurveEaseIn = 1u << 16,
  AnimationCurveEaseOut = 2u << 16,
  AnimationCurveLinear = 3u << 16,
};

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, Top, Bottom, Left, Right };

class View : public Responder, public std::enable_shared_from_this<View> {
 public:
  View();
  explicit View(const Rect& frame);
  ~View() override;

  template <typename T = View, typename... Args>
  static std::shared_ptr<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
  }

  // The class name for diagnostics and interface files ("View", "Label", ...).
  virtual std::string className() const { return "View"; }

  // --- geometry
  // frame is in the superview's coordinates; with a transform it is the transformed box.
  Rect frame() const;
  void setFrame(const Rect& frame);
  // bounds: the view's own coordinate space; its origin shifts the content (scroll offset).
  const Rect& bounds() const { return bounds_; }
  void setBounds(const Rect& bounds);
  // Where the anchor point stands in the superview (the middle, unless the anchor moved).
  Point center() const { return center_; }
  void setCenter(Point center);
  // The point of the bounds, in fractions of the size, that stands at center() and that the
  // transform scales about: (0.5, 0.5) by default, (0.5, 0) grows a view from its top edge.
  // Moving it keeps center() and so moves the frame.
  Point anchorPoint() const { return anchorPoint_; }
  void setAnchorPoint(Point anchor) { UI_CHECK_MAIN_THREAD(); anchorPoint_ = anchor; }
  const Transform& transform() const { return transform_; }
  void setTransform(const Transform& t);
  // A point of the superview in this view's bounds coordinates (nullopt when the transform
  // flattens the view), and back.
  std::optional<Point> convertPointFromSuperview(Point p) const;
  Point convertPointToSuperview(Point p) const;

  // --- appearance
  double alpha() const { return alpha_; }
  void setAlpha(double alpha);
  bool isHidden() const { return hidden_; }
  virtual void setHidden(bool hidden);
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool opaque) { UI_CHECK_MAIN_THREAD(); opaque_ = opaque; }
  const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<Color> color);
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double r) { UI_CHECK_MAIN_THREAD(); cornerRadius_ = r; }
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double w) { UI_CHECK_MAIN_THREAD(); borderWidth_ = w; }
  const Color& borderColor() const { return borderColor_; }
  void setBorderColor(const Color& c) { UI_CHECK_MAIN_THREAD(); borderColor_ = c; }
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool clips) { UI_CHECK_MAIN_THREAD(); clipsToBounds_ = clips; }
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode) { UI_CHECK_MAIN_THREAD(); contentMode_ = mode; }

  int tag() const { return tag_; }
  void setTag(int tag) { UI_CHECK_MAIN_THREAD(); tag_ = tag; }
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { UI_CHECK_MAIN_THREAD(); userInteractionEnabled_ = enabled; }
  // Name given by an interface file (an outlet) or by code, for lookups.
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // --- hierarchy
  std::shared_ptr<View> superview() const { return superview_.lock(); }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  // Adds on top (moving the view from its old superview).
  void addSubview(const std::shared_ptr<View>& view);
  void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
  void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
  void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
  void bringSubviewToFront(const View* view);
  void sendSubviewToBack(const View* view);
  void removeFromSuperview();
  bool isDescendantOf(const View* view) const;  // true for the view itself
  // This view or the first descendant (depth first, in subview order) with the tag.
  std::shared_ptr<View> viewWithTag(int tag);
  // The window the view is in, or nullptr.
  virtual std::shared_ptr<Window> window() const;

  // The controller whose root view this is (not owned).
  ViewController* viewController() const { return controller_; }

  // --- coordinates and touches
  Point convertPointToView(Point p, const View* view) const;    // view null: window coords
  Point convertPointFromView(Point p, const View* view) const;  // view null: window coords
  Rect convertRectToView(const Rect& r, const View* view) const;
  // Whether p (own coordinates) is inside the view.
  virtual bool pointInside(Point p) const;
  // The deepest visible, interactive descendant containing p (own coordinates), front first.
  virtual std::shared_ptr<View> hitTest(Point p);
  Responder* nextResponder() const override;

  // --- gesture recognisers (see GestureRecognizer): they see this view's touches and its
  // subviews' before the views do.
  void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  void removeGestureRecognizer(const GestureRecognizer* recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

  // --- first responder and editing
  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool becomeFirstResponder();
  virtual bool resignFirstResponder();
  bool isFirstResponder() const;
  // Resigns the first responder inside this view; answers whether one resigned (or none was).
  bool endEditing(bool force);

  // --- layout
  // The size that would fit the content, for a proposed size.
  virtual Size sizeThatFits(Size size) const;
  void sizeToFit();
  // Places the subviews; called by layoutIfNeeded when marked.
  virtual void layoutSubviews() {}
  void setNeedsLayout() { needsLayout_ = true; }
  void layoutIfNeeded();
  // Constraints placing the subviews (see LayoutConstraint); the next layout pass applies them.
  const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }
  void addConstraint(std::shared_ptr<LayoutConstraint> constraint);
  void removeConstraint(const LayoutConstraint* constraint);
  StackAxis stackAxis() const { return stackAxis_; }
  void setStackAxis(StackAxis axis);
  // The insets of the screen's unsafe edges for this view (those of its window).
  virtual EdgeInsets safeAreaInsets() const;

  // --- drawing
  // Draws the view's own content (not its background, border or subviews) in bounds
  // coordinates; the renderer has already translated, clipped and faded.
  virtual void drawContent(cairo_t* cr) const;
  // A view whose content another component shows natively (a web view the desktop
  // presenter embeds): the renderer still draws its background and subviews.
  virtual bool isNativeHost() const { return false; }

  // --- interface files
  // The outlets of the interface file this view is the top-level object of (empty otherwise).
  const Outlets& outlets() const { return outlets_ ? *outlets_ : Outlets::none(); }
  void setOutlets(std::shared_ptr<const Outlets> outlets) { outlets_ = std::move(outlets); }
  // Called once an interface file has made this view, with its tree, outlets and actions bound.
  virtual void awakeFromNib() {}

  // Called after a view moved to another window or superview (default: nothing).
  virtual void didMoveToWindow() {}
  virtual void didMoveToSuperview() {}

  // --- animations
  // The block sets the model's final values at once; the completion runs when the clock passes
  // delay + duration. On screen each frame, bounds, centre, transform, alpha and background
  // colour the block changed moves there from what was shown when the block ran: along the
  // options' curve, or for a spring along a damped curve of the damping ratio and initial
  // velocity (shares of the way a second). Setting one of them to another value outside a
  // block, or taking the view out of its superview, ends its movement at the model's value.
  static void animate(double duration, const std::function<void()>& animations,
                      std::function<void(bool)> completion = nullptr);
  static void animate(double duration, double delay, unsigned options, const std::function<void()>& animations,
                      std::function<void(bool)> completion = nullptr);
  static void animateWithSpring(double duration, double delay, double damping, double velocity, unsigned options,
                                const std::function<void()>& animations,
                                std::function<void(bool)> completion = nullptr);

  // Keyed animations (see BasicAnimation): a copy of the animation runs under the key, from
  // now unless it has a begin time; a new one replaces the key's animation. The model keeps
  // its values; the renderer draws the animated ones.
  void addAnimation(const BasicAnimation& animation, const std::string& key);
  void removeAnimationForKey(const std::string& key);
  void removeAllAnimations();
  // The keys of the animations not over yet, in the order added.
  std::vector<std::string> animationKeys() const;
  std::shared_ptr<const BasicAnimation> animationForKey(const std::string& key) const;
  // What the renderer draws at Clock time t: the model's values on their way from an animation
  // block, with the running "transform.scale" ("transform.scale.x", ".y") and "opacity" keyed
  // animations applied over them.
  Rect presentationBounds(double t) const;
  Point presentationCenter(double t) const;
  Transform presentationTransform(double t) const;
  double presentationAlpha(double t) const;
  std::optional<Color> presentationBackgroundColor(double t) const;
  // How a point of the bounds lands in the superview as drawn at t (windows: on the screen).
  Transform presentationPlacement(double t) const;
  // Whether an animation of this view (a block's or a keyed one) is drawn at t, and when the
  // last of those running at t that come to an end ends (nullopt when none does).
  bool isAnimating(double t) const;
  std::optional<double> animationsEndAfter(double t) const;

  // --- screens coming and going (presentation, navigation): drawn only, the model is untouched
  // On screen the view comes from `offset` (a translation over its transform) and `alpha` times
  // its alpha to where its model stands, over duration seconds, easing in and out.
  void enterFrom(Point offset, double alpha, double duration);
  // Takes the view out as removeFromSuperview does, while its former superview still draws it
  // going from where it is shown to `offset` and `alpha` times its alpha over duration seconds,
  // above its subviews or below them; touches no longer reach it.
  void removeFromSuperviewLeaving(Point offset, double alpha, double duration, bool drawnAbove);
  struct Departure {
    std::shared_ptr<View> view;
    bool above = false;
    double end = 0;  // Clock time its way out ends
  };
  // The views on their way out of this one (drawn while the Clock is before their end).
  const std::vector<Departure>& departures() const { return departures_; }

 protected:
  friend class ViewController;
  friend class Window;
  void setViewController(ViewController* c) { controller_ = c; }
  // The window that holds this tree, for the root view of a window (Window overrides).
  void notifyMovedToWindow();
  // endEditing(true): the view gives up editing without asking anyone (a text field skips
  // its delegate).
  virtual bool resignFirstResponderForced() { return resignFirstResponder(); }

 private:
  void attach(const std::shared_ptr<View>& view, std::size_t index);
  Rect untransformedFrame() const;
  // Called before a setter stores value: inside an animation block the property starts moving
  // from what is drawn now; outside one a change ends its movement.
  void willChange(AnimatedProperty property, const AnimatedValue& value);
  AnimatedValue modelValue(AnimatedProperty property) const;
  AnimatedValue shownValue(AnimatedProperty property, double t) const;
  void endMovements();
  // Lets go of leaving: its way out (the one ending at end, when given) is over, or it is back
  // in a superview.
  void dropDeparture(const View* leaving, std::optional<double> end = std::nullopt);
  static void animateAlong(const AnimationCurve& curve, double duration, double delay,
                           const std::function<void()>& animations, std::function<void(bool)> completion);

  Rect bounds_;
  Point center_;
  Point anchorPoint_{0.5, 0.5};
  Transform transform_;
  double alpha_ = 1.0;
  bool hidden_ = false;
  bool opaque_ = true;
  std::optional<Color> backgroundColor_;
  double cornerRadius_ = 0;
  double borderWidth_ = 0;
  Color borderColor_ = Color::black();
  bool clipsToBounds_ = false;
  ContentMode contentMode_ = ContentMode::ScaleToFill;
  int tag_ = 0;
  bool userInteractionEnabled_ = true;
  bool needsLayout_ = false;
  std::string name_;
  std::weak_ptr<View> superview_;
  std::vector<std::shared_ptr<View>> subviews_;
  ViewController* controller_ = nullptr;
  std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
  StackAxis stackAxis_ = StackAxis::None;
  std::shared_ptr<const Outlets> outlets_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
  std::vector<std::pair<std::string, std::shared_ptr<const BasicAnimation>>> animations_;
  PropertyAnimations movements_;
  std::vector<Departure> departures_;
  std::weak_ptr<View> departedFrom_;  // the superview drawing this view on its way out
};

}  // namespace ui
