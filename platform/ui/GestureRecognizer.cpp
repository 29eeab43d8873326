/*
 * Drives gesture recognisers from the touches the window passes on. The base class records the
 * first touch's place on the screen at touch down and at each later touch event, calls the began,
 * moved and ended hooks, and moves the state through transition(), which asks the delegate before
 * a gesture starts and runs the actions. A tap fails once the finger strays more than
 * kAllowedMovement points; a pan begins after kHysteresis points.
 */
#include "ui/GestureRecognizer.h"

#include <cmath>

#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

namespace {
double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A touch whose window is gone keeps its window coordinates unchanged.
Point onScreen(const Touch& t) {
  auto window = t.window.lock();
  if (!window) return t.windowLocation;
  const Rect f = window->frame();
  return {t.windowLocation.x + f.minX(), t.windowLocation.y + f.minY()};
}
}  // namespace

GestureRecognizer::GestureRecognizer(Action action) {
  if (action) actions_.push_back({nullptr, {}, std::move(action)});
}

void GestureRecognizer::addTarget(const void* target, const std::string& actionName, Action action) {
  for (const auto& r : actions_) {
    if (r.target == target && r.name == actionName) return;
  }
  actions_.push_back({target, actionName, std::move(action)});
}

void GestureRecognizer::removeTarget(const void* target, const std::string& actionName) {
  std::erase_if(actions_, [&](const Registration& r) {
    return (!target || r.target == target) && (actionName.empty() || r.name == actionName);
  });
}

void GestureRecognizer::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // Turning a recogniser off in the middle of its gesture cancels the gesture.
  if (!e && (state_ == GestureRecognizerState::Began || state_ == GestureRecognizerState::Changed)) {
    transition(GestureRecognizerState::Cancelled);
  }
  // Turning a recogniser off always leaves it in Possible, even after the Cancelled actions ran.
  if (!e) reset();
}

Point GestureRecognizer::locationInView(const View* view) const {
  // Measured from the finger's place on the screen: an action may have moved the touch's
  // window since (a dragged floating window), and the finger did not move with it.
  Touch now = touch_;
  if (auto window = now.window.lock()) {
    const Point origin = window->frame().origin;
    // The finger's screen point minus the window's current origin gives where it is in that window
    // now.
    now.windowLocation = {current_.x - origin.x, current_.y - origin.y};
  }
  return now.locationInView(view);
}

bool GestureRecognizer::hasRecognized() const {
  return state_ == GestureRecognizerState::Began || state_ == GestureRecognizerState::Changed ||
         state_ == GestureRecognizerState::Ended;
}

void GestureRecognizer::transition(GestureRecognizerState next) {
  // Ended counts as a start too, for a gesture such as a tap that goes straight from Possible to
  // recognised.
  const bool starting = state_ == GestureRecognizerState::Possible &&
                        (next == GestureRecognizerState::Began || next == GestureRecognizerState::Ended);
  if (starting) {
    if (auto d = delegate(); d && !d->gestureRecognizerShouldBegin(*this)) {
      // A refused start sets Failed directly, so no action runs.
      state_ = GestureRecognizerState::Failed;
      return;
    }
  }
  state_ = next;
  if (next == GestureRecognizerState::Failed || next == GestureRecognizerState::Possible) return;
  // An action may remove registrations or the recogniser itself: run from a copy, keep self.
  auto keep = shared_from_this();
  std::vector<Action> due;
  // Every registration runs on each transition that gets this far; nothing filters by state.
  for (const auto& r : actions_) due.push_back(r.action);
  for (auto& a : due) {
    if (a) a(*this);
  }
}

void GestureRecognizer::touchesBegan(const Touches& touches) {
  if (!enabled_ || touches.empty()) return;
  touching_ = true;
  touch_ = touches.front();
  start_ = current_ = onScreen(touch_);
  began(touch_);
}

void GestureRecognizer::touchesMoved(const Touches& touches) {
  if (!enabled_ || touches.empty() || !touching_) return;
  touch_ = touches.front();
  current_ = onScreen(touch_);
  moved(touch_);
}

void GestureRecognizer::touchesEnded(const Touches& touches) {
  if (!enabled_ || touches.empty() || !touching_) return;
  touch_ = touches.front();
  current_ = onScreen(touch_);
  touching_ = false;
  ended(touch_);
  // A recogniser whose subclass left it in Possible when the finger lifted fails here.
  if (state_ == GestureRecognizerState::Possible) state_ = GestureRecognizerState::Failed;
}

void GestureRecognizer::touchesCancelled(const Touches&) {
  touching_ = false;
  if (state_ == GestureRecognizerState::Began || state_ == GestureRecognizerState::Changed) {
    transition(GestureRecognizerState::Cancelled);
  } else {
    // With no gesture under way no action runs, and Possible and Ended alike become Failed.
    state_ = GestureRecognizerState::Failed;
  }
}

void GestureRecognizer::fail() {
  touching_ = false;
  if (state_ == GestureRecognizerState::Possible) state_ = GestureRecognizerState::Failed;
}

void GestureRecognizer::reset() {
  touching_ = false;
  state_ = GestureRecognizerState::Possible;
}

// --- tap

void TapGestureRecognizer::moved(const Touch&) {
  // Movement is measured in a straight line from the down point, so a finger that strays and comes
  // back has still failed.
  if (state() == GestureRecognizerState::Possible && distance(currentOnScreen(), startOnScreen()) > kAllowedMovement) {
    transition(GestureRecognizerState::Failed);
  }
}

void TapGestureRecognizer::ended(const Touch& t) {
  if (state() != GestureRecognizerState::Possible) return;
  // tapCount comes from the touch: with two taps required, the first lift (tapCount 1) fails.
  if (distance(currentOnScreen(), startOnScreen()) > kAllowedMovement || t.tapCount < numberOfTapsRequired()) {
    transition(GestureRecognizerState::Failed);
    return;
  }
  transition(GestureRecognizerState::Ended);
}

// --- pan

void PanGestureRecognizer::began(const Touch&) { origin_ = startOnScreen(); }

void PanGestureRecognizer::moved(const Touch&) {
  if (state() == GestureRecognizerState::Possible) {
    // A minimum above 1 or a maximum of 0 keeps the pan from ever beginning.
    if (minTouches_ > 1 || maxTouches_ < 1) return;
    // Below kHysteresis the pan stays Possible: a move of 6 by 8 points is exactly 10 and begins.
    if (distance(currentOnScreen(), startOnScreen()) < kHysteresis) return;
    transition(GestureRecognizerState::Began);
    return;
  }
  if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed) {
    transition(GestureRecognizerState::Changed);
  }
}

void PanGestureRecognizer::ended(const Touch&) {
  if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed) {
    transition(GestureRecognizerState::Ended);
  }
}

Point PanGestureRecognizer::translationInView(const View*) const {
  const Point now = currentOnScreen();
  // Without setTranslation the origin is the down point, so a finger at (130, 50) that went down
  // at (100, 40) gives (30, 10).
  return {now.x - origin_.x, now.y - origin_.y};
}

void PanGestureRecognizer::setTranslation(Point translation, const View*) {
  const Point now = currentOnScreen();
  // Moving the origin makes translationInView answer translation at once; setTranslation({0, 0})
  // measures from here on.
  origin_ = {now.x - translation.x, now.y - translation.y};
}

}  // namespace ui
