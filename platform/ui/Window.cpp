/*
 * Implements windows. Each window registers itself with the application on construction, starts
 * hidden, and takes an order stamp that later places it in front of its level when shown. Showing,
 * hiding and swapping the root controller wrap the view change in that controller's appearance
 * begin/end pair. sendTouch routes one touch sequence: Began hit-tests a target and gathers the
 * enabled gesture recognizers from it up to the window, later phases reuse them, and recognizers
 * see each phase before the view does. The view's touchesBegan can be held back while a delaying
 * recognizer is still possible.
 */
#include "ui/Window.h"

#include <algorithm>

#include "ui/Application.h"
#include "ui/GestureRecognizer.h"
#include "ui/MainThread.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"

namespace ui {

Window::Window() : Window(Screen::main()->bounds()) {}

Window::Window(const Rect& frame) : View(frame) {
  // Calls View::setHidden directly, bypassing Window::setHidden, so construction sends no
  // appearance events and takes no extra stamp.
  View::setHidden(true);
  orderStamp_ = Application::shared().nextOrderStamp();
  Application::shared().registerWindow(this);
}

Window::Window(const Rect& frame, OverlayTag) : View(frame), overlay_(true) {
  View::setHidden(true);
  orderStamp_ = Application::shared().nextOrderStamp();
  Application::shared().registerWindow(this);
}

Window::~Window() { Application::shared().unregisterWindow(this); }

void Window::setWindowLevel(WindowLevel level) {
  UI_CHECK_MAIN_THREAD();
  level_ = level;
}

void Window::setHidden(bool hidden) {
  UI_CHECK_MAIN_THREAD();
  if (hidden == isHidden()) return;
  // A window that comes up stands in front of the windows of its level.
  if (!hidden) orderStamp_ = Application::shared().nextOrderStamp();
  auto root = root_;
  // The root's begin comes before the visibility change and its end after it, both unanimated;
  // when hiding, the first responder is forced to resign in between.
  if (root) root->beginAppearanceTransition(!hidden, false);
  View::setHidden(hidden);
  if (hidden) {
    if (auto fr = firstResponder()) fr->resignFirstResponderForced();
  }
  if (root) root->endAppearanceTransition();
}

void Window::orderFront() { orderStamp_ = Application::shared().nextOrderStamp(); }

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
  UI_CHECK_MAIN_THREAD();
  if (controller == root_) return;
  const bool visible = !isHidden();
  auto old = root_;
  if (old) {
    if (visible) old->beginAppearanceTransition(false, false);
    // Removes the old root's view only when it is loaded and still a direct subview of this
    // window; isViewLoaded is checked first, so view() does not force a load here.
    if (old->isViewLoaded() && old->view()->superview().get() == this) old->view()->removeFromSuperview();
    if (visible) old->endAppearanceTransition();
  }
  root_ = std::move(controller);
  if (!root_) return;
  const auto& v = root_->view();
  v->setFrame(bounds());
  if (visible) root_->beginAppearanceTransition(true, false);
  // Index 0 places the root view beneath any other subviews of the window.
  insertSubview(v, 0);
  if (visible) root_->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
  UI_CHECK_MAIN_THREAD();
  setHidden(false);
  makeKeyWindow();
}

void Window::makeKeyWindow() {
  UI_CHECK_MAIN_THREAD();
  Application::shared().windowBecameKey(std::static_pointer_cast<Window>(shared_from_this()));
}

bool Window::isKeyWindow() const { return Application::shared().defaultKeyWindow().get() == this; }

bool Window::sendTouch(Touch::Phase phase, Point location) {
  // Layout is brought up to date before hit-testing, so frames are current.
  layoutIfNeeded();
  std::shared_ptr<View> target;
  if (phase == Touch::Phase::Began) {
    lastTouch_ = location;
    target = hitTest(location);
    touchView_ = target;
    touchRecognizers_.clear();
    touchBeganInView_ = touchHeld_ = touchCancelled_ = false;
    // Gathers recognizers from the hit view up through its superviews, nearest first, resetting
    // each one, so a view's own recognizers are tried first.
    for (auto v = target; v; v = v->superview()) {
      for (const auto& r : v->gestureRecognizers()) {
        if (!r->isEnabled()) continue;
        r->reset();
        touchRecognizers_.push_back(r);
      }
    }
  } else {
    // Later phases go to the view hit at Began, held weakly; when that view is gone the phase is
    // dropped and false is returned.
    target = touchView_.lock();
  }
  if (!target) return false;
  Touch touch;
  touch.phase = phase;
  touch.view = target;
  touch.window = std::static_pointer_cast<Window>(shared_from_this());
  touch.windowLocation = location;
  touch.previousWindowLocation = lastTouch_;
  lastTouch_ = location;
  const Touches touches{touch};
  const bool ends = phase == Touch::Phase::Ended || phase == Touch::Phase::Cancelled;

  // The recognisers first; the first to recognise takes the gesture and the others fail.
  auto recognizers = touchRecognizers_;
  // Failed recognizers are skipped; the first one that recognizes or cancels makes all others fail
  // and ends the loop, so later recognizers do not see this phase.
  for (const auto& r : recognizers) {
    if (r->state() == GestureRecognizerState::Failed) continue;
    switch (phase) {
      case Touch::Phase::Began: r->touchesBegan(touches); break;
      case Touch::Phase::Moved: r->touchesMoved(touches); break;
      case Touch::Phase::Ended: r->touchesEnded(touches); break;
      case Touch::Phase::Cancelled: r->touchesCancelled(touches); break;
    }
    if (r->hasRecognized() || r->state() == GestureRecognizerState::Cancelled) {
      for (const auto& other : recognizers) {
        if (other != r) other->fail();
      }
      // The view gets touchesCancelled at most once per sequence, and only when it already
      // received touchesBegan.
      if (r->cancelsTouchesInView() && !touchCancelled_) {
        touchCancelled_ = true;
        if (touchBeganInView_) target->touchesCancelled(touches);
      }
      break;
    }
  }

  if (!touchCancelled_) {
    const bool delayed = std::any_of(recognizers.begin(), recognizers.end(), [](const auto& r) {
      return r->delaysTouchesBegan() && r->state() == GestureRecognizerState::Possible;
    });
    if (phase == Touch::Phase::Began) {
      if (delayed) {
        touchHeld_ = true;
        heldTouch_ = touch;
      } else {
        touchBeganInView_ = true;
        target->touchesBegan(touches);
      }
    } else {
      // The view gets the held touch-began once every delaying recogniser has failed.
      if (touchHeld_ && !delayed) {
        touchHeld_ = false;
        touchBeganInView_ = true;
        // Example: a delaying recognizer is still Possible at Began, so the view gets nothing; at
        // Moved it fails, delayed turns false, and the view gets the held Began with its original
        // location and then the Moved.
        target->touchesBegan({heldTouch_});
      }
      if (touchBeganInView_) {
        switch (phase) {
          case Touch::Phase::Moved: target->touchesMoved(touches); break;
          case Touch::Phase::Ended: target->touchesEnded(touches); break;
          case Touch::Phase::Cancelled: target->touchesCancelled(touches); break;
          case Touch::Phase::Began: break;
        }
      }
    }
  }
  // An end or cancel clears the target and recognizer list, so the next sequence must start with
  // Began.
  if (ends) {
    touchView_.reset();
    touchRecognizers_.clear();
  }
  return true;
}

std::shared_ptr<Window> Window::window() const {
  return std::const_pointer_cast<Window>(std::static_pointer_cast<const Window>(shared_from_this()));
}

std::shared_ptr<View> Window::hitTest(Point p) {
  // A hidden window hits nothing, so sendTouch returns false for it.
  if (isHidden()) return nullptr;
  return View::hitTest(p);
}

EdgeInsets Window::safeAreaInsets() const {
  auto screen = Screen::main();
  EdgeInsets s = screen->safeAreaInsets();
  Rect sb = screen->bounds();
  Rect f = frame();
  // Each screen inset shrinks by how far the window's edge lies inside the screen's edge, never
  // below 0: top inset 47 with the window's minY at 20 gives 27, and at 60 it gives 0.
  auto part = [](double inset, double distance) { return std::max(0.0, inset - distance); };
  return {part(s.top, f.minY() - sb.minY()), part(s.left, f.minX() - sb.minX()), part(s.bottom, sb.maxY() - f.maxY()),
          part(s.right, sb.maxX() - f.maxX())};
}

}  // namespace ui
