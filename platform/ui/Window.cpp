#include "ui/Window.h"

#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"

namespace ui {

Window::Window() : Window(Screen::main()->bounds()) {}

Window::Window(const Rect& frame) : View(frame) {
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

void Window::setWindowLevel(WindowLevel level) { level_ = level; }

void Window::setHidden(bool hidden) {
  if (hidden == isHidden()) return;
  // A window that comes up stands in front of the windows of its level.
  if (!hidden) orderStamp_ = Application::shared().nextOrderStamp();
  auto root = root_;
  if (root) root->beginAppearanceTransition(!hidden, false);
  View::setHidden(hidden);
  if (hidden) {
    if (auto fr = firstResponder()) fr->resignFirstResponderForced();
  }
  if (root) root->endAppearanceTransition();
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
  if (controller == root_) return;
  const bool visible = !isHidden();
  auto old = root_;
  if (old) {
    if (visible) old->beginAppearanceTransition(false, false);
    if (old->isViewLoaded() && old->view()->superview().get() == this) old->view()->removeFromSuperview();
    if (visible) old->endAppearanceTransition();
  }
  root_ = std::move(controller);
  if (!root_) return;
  const auto& v = root_->view();
  v->setFrame(bounds());
  if (visible) root_->beginAppearanceTransition(true, false);
  insertSubview(v, 0);
  if (visible) root_->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
  setHidden(false);
  makeKeyWindow();
}

void Window::makeKeyWindow() {
  Application::shared().windowBecameKey(std::static_pointer_cast<Window>(shared_from_this()));
}

bool Window::isKeyWindow() const { return Application::shared().defaultKeyWindow().get() == this; }

bool Window::sendTouch(Touch::Phase phase, Point location) {
  layoutIfNeeded();
  std::shared_ptr<View> target;
  if (phase == Touch::Phase::Began) {
    lastTouch_ = location;
    target = hitTest(location);
    touchView_ = target;
  } else {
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
  switch (phase) {
    case Touch::Phase::Began: target->touchesBegan(touches); break;
    case Touch::Phase::Moved: target->touchesMoved(touches); break;
    case Touch::Phase::Ended: target->touchesEnded(touches); break;
    case Touch::Phase::Cancelled: target->touchesCancelled(touches); break;
  }
  if (phase == Touch::Phase::Ended || phase == Touch::Phase::Cancelled) touchView_.reset();
  return true;
}

std::shared_ptr<Window> Window::window() const {
  return std::const_pointer_cast<Window>(std::static_pointer_cast<const Window>(shared_from_this()));
}

std::shared_ptr<View> Window::hitTest(Point p) {
  if (isHidden()) return nullptr;
  return View::hitTest(p);
}

EdgeInsets Window::safeAreaInsets() const {
  auto screen = Screen::main();
  EdgeInsets s = screen->safeAreaInsets();
  Rect sb = screen->bounds();
  Rect f = frame();
  auto part = [](double inset, double distance) { return std::max(0.0, inset - distance); };
  return {part(s.top, f.minY() - sb.minY()), part(s.left, f.minX() - sb.minX()), part(s.bottom, sb.maxY() - f.maxY()),
          part(s.right, sb.maxX() - f.maxX())};
}

}  // namespace ui
