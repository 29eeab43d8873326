#pragma once
// Recognisers watch the touches of the view they are attached to (and of its subviews) before
// the views get them. The window hands every touch to the recognisers on the touched view's
// way up; the first one that recognises its gesture runs its actions, the others fail, and
// the touched view's touches are cancelled (cancelsTouchesInView). A recogniser that delays
// touch-began keeps the touch from the view until it has failed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Geometry.h"
#include "ui/Responder.h"

namespace ui {

class GestureRecognizer;
class View;

enum class GestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed };

class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  // Answering false makes the recogniser fail instead of beginning.
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
};

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
 public:
  using Action = std::function<void(GestureRecognizer&)>;
  explicit GestureRecognizer(Action action = nullptr);
  virtual ~GestureRecognizer() = default;

  virtual std::string className() const { return "GestureRecognizer"; }

  // A target and an action name identify a registration, as on controls.
  void addTarget(const void* target, const std::string& actionName, Action action);
  void removeTarget(const void* target, const std::string& actionName);

  GestureRecognizerState state() const { return state_; }
  std::shared_ptr<View> view() const { return view_.lock(); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e);
  bool cancelsTouchesInView() const { return cancelsTouches_; }
  void setCancelsTouchesInView(bool c) { cancelsTouches_ = c; }
  bool delaysTouchesBegan() const { return delaysBegan_; }
  void setDelaysTouchesBegan(bool d) { delaysBegan_ = d; }
  std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<GestureRecognizerDelegate> d) { delegate_ = std::move(d); }

  // Where the finger is now, in a view's coordinates whichever window the view is in
  // (coordinates of the touch's window when view is null).
  Point locationInView(const View* view) const;
  std::size_t numberOfTouches() const { return touching_ ? 1 : 0; }

  // --- driven by the window
  void touchesBegan(const Touches& touches);
  void touchesMoved(const Touches& touches);
  void touchesEnded(const Touches& touches);
  void touchesCancelled(const Touches& touches);
  // Another recogniser took the touch.
  void fail();
  // Back to Possible after a touch sequence.
  void reset();
  bool hasRecognized() const;

 protected:
  friend class View;
  void setView(std::weak_ptr<View> v) { view_ = std::move(v); }
  // Subclasses decide from the touches; they call transition() to move the state.
  virtual void began(const Touch&) {}
  virtual void moved(const Touch&) {}
  virtual void ended(const Touch&) {}
  // Moves to a state, asking the delegate before beginning (or recognising at once);
  // runs the actions for Began, Changed, Ended and Cancelled.
  void transition(GestureRecognizerState next);
  const Touch& touch() const { return touch_; }
  // Positions on the screen: a window that moves under the finger (a dragged floating
  // window) does not change them.
  Point startOnScreen() const { return start_; }
  Point currentOnScreen() const { return current_; }

 private:
  struct Registration {
    const void* target;
    std::string name;
    Action action;
  };
  std::vector<Registration> actions_;
  std::weak_ptr<View> view_;
  std::weak_ptr<GestureRecognizerDelegate> delegate_;
  GestureRecognizerState state_ = GestureRecognizerState::Possible;
  bool enabled_ = true;
  bool cancelsTouches_ = true;
  bool delaysBegan_ = false;
  bool touching_ = false;
  Touch touch_;
  Point start_;
  Point current_;
};

// Recognises a touch that lifts near where it went down (numberOfTapsRequired taps).
class TapGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  std::string className() const override { return "TapGestureRecognizer"; }
  int numberOfTapsRequired() const { return taps_; }
  void setNumberOfTapsRequired(int n) { taps_ = n < 1 ? 1 : n; }
  static constexpr double kAllowedMovement = 10;

 protected:
  void moved(const Touch&) override;
  void ended(const Touch&) override;

 private:
  int taps_ = 1;
};

// Recognises a drag: it begins once the finger has moved kHysteresis points, then changes
// with every move and ends when the finger lifts. The translation is the move since the touch
// went down (or since the last setTranslation).
class PanGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  std::string className() const override { return "PanGestureRecognizer"; }
  static constexpr double kHysteresis = 10;

  // In view's coordinate space (window's when null; only the scale of a view matters and
  // views do not scale, so both give the same numbers).
  Point translationInView(const View* view) const;
  void setTranslation(Point translation, const View* view);
  std::size_t maximumNumberOfTouches() const { return maxTouches_; }
  void setMaximumNumberOfTouches(std::size_t n) { maxTouches_ = n; }
  std::size_t minimumNumberOfTouches() const { return minTouches_; }
  void setMinimumNumberOfTouches(std::size_t n) { minTouches_ = n; }

 protected:
  void began(const Touch&) override;
  void moved(const Touch&) override;
  void ended(const Touch&) override;

 private:
  Point origin_;  // screen point the translation is measured from
  std::size_t maxTouches_ = static_cast<std::size_t>(-1);
  std::size_t minTouches_ = 1;
};

}  // namespace ui
