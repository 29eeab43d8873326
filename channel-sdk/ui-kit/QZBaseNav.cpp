/*
 * Sets the bar's colours when the view loads. It can also install, once per process, a full-screen
 * pan that pops a screen when released after dragging right more than half the view's width.
 */
#include "channel-sdk/ui-kit/QZBaseNav.h"

#include <atomic>

#include "ui/BarButtonItem.h"
#include "ui/Color.h"

void QZBaseNav::viewDidLoad() {
  ui::NavigationController::viewDidLoad();
  initView();
}

void QZBaseNav::initView() {
  ui::BarButtonItem::setAppearanceTitleColor(ui::Color::black());
  navigationBar()->setBarTintColor(ui::Color::white());
}

namespace {

// One flag for the whole process, shared by every QZBaseNav; forgetGestureForTesting clears it.
std::atomic<bool> gestureInstalled{false};

}  // namespace

void QZBaseNav::forgetGestureForTesting() { gestureInstalled = false; }

void QZBaseNav::overrideGesture() {
  // exchange reads and sets the flag in one step, so only the first caller goes on to install the
  // pan, even when two calls race.
  if (gestureInstalled.exchange(true)) return;
  auto pan = std::make_shared<ui::PanGestureRecognizer>();
  pan->setMaximumNumberOfTouches(1);
  // shared_from_this needs this controller to be owned by a shared_ptr before overrideGesture is
  // called.
  auto self = std::dynamic_pointer_cast<QZBaseNav>(shared_from_this());
  pan->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(self));
  std::weak_ptr<QZBaseNav> weak = self;
  // The action holds the controller weakly, so the gesture kept by its view does not keep the
  // controller alive.
  pan->addTarget(this, "handleNavigationTransition:", [weak](ui::GestureRecognizer& recognizer) {
    if (auto nav = weak.lock()) nav->handleNavigationTransition(recognizer);
  });
  view()->addGestureRecognizer(pan);
}

bool QZBaseNav::gestureRecognizerShouldBegin(ui::GestureRecognizer&) {
  return viewControllers().size() > 1 && !isTransitioning();
}

void QZBaseNav::handleNavigationTransition(ui::GestureRecognizer& recognizer) {
  auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer);
  if (!pan || pan->state() != ui::GestureRecognizerState::Ended) return;
  // Example: on a view 375 points wide, a release after a 200-point rightward drag pops, but one
  // after 180 points does not.
  if (pan->translationInView(view().get()).x > view()->bounds().width() / 2) popViewController(true);
}
