/*
 * Keeps a stack of child screens and shows only the top one's view, inside a clipping container
 * under the navigation bar. Push, pop, popToRoot and setViewControllers change stack_ first and
 * then call show. show moves the views, sends appearance events when this controller is appearing,
 * refreshes the bar and lays out. Before the view loads, the stack is only recorded; loadView adds
 * the children and the top view then. An animated change sets transitioning_ until a main-queue
 * timer, tagged with a generation number, clears it.
 */
#include "ui/NavigationController.h"

#include <foundation/DispatchQueue.h>

#include <algorithm>

#include "ui/MainThread.h"
#include "ui/Screen.h"

namespace ui {

NavigationController::NavigationController() = default;

// A null root leaves the stack empty.
NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
  if (root) stack_.push_back(std::move(root));
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
  return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
  auto top = topViewController();
  // Only one level is followed; a screen that the presented screen itself presents is not
  // returned.
  if (top && top->presentedViewController()) return top->presentedViewController();
  return top;
}

const std::shared_ptr<NavigationBar>& NavigationController::navigationBar() {
  // The bar is made lazily, so loadView and the callers share one bar. updateNavigationBar does
  // nothing until this has run.
  if (!bar_) bar_ = std::make_shared<NavigationBar>();
  return bar_;
}

void NavigationController::loadView() {
  auto root = std::make_shared<View>(Screen::main()->bounds());
  container_ = std::make_shared<View>(root->bounds());
  // Clipping keeps a screen that is sliding in or out from drawing outside the container, over the
  // bar.
  container_->setClipsToBounds(true);
  root->addSubview(container_);
  // The bar is added after the container, so it draws above the top screen.
  root->addSubview(navigationBar());
  setView(root);
  // The stack given before the view loaded joins now.
  for (auto& c : stack_) addChildViewController(c);
  if (auto top = topViewController()) container_->addSubview(top->view());
  updateNavigationBar();
  placeViews();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::appearanceChildren() const {
  if (auto top = topViewController()) return {top};
  return {};
}

void NavigationController::placeViews() {
  if (!isViewLoaded()) return;
  const auto& root = view();
  const Rect b = root->bounds();
  // The bar's height includes the top safe-area inset. With an inset of 20, the bar is 64 high and
  // the container starts at y 64.
  const double barHeight = NavigationBar::kHeight + root->safeAreaInsets().top;
  bar_->setFrame(Rect(0, 0, b.width(), barHeight));
  bar_->setHidden(barHidden_);
  const double top = barHidden_ ? 0 : barHeight;
  // max keeps the container's height at zero or more when the view is shorter than the bar.
  container_->setFrame(Rect(0, top, b.width(), std::max(0.0, b.height() - top)));
  if (auto c = topViewController()) c->view()->setFrame(container_->bounds());
}

void NavigationController::viewWillLayoutSubviews() { placeViews(); }

void NavigationController::updateNavigationBar() {
  if (!bar_) return;
  auto top = topViewController();
  if (!top) {
    bar_->showItem(nullptr, {}, nullptr);
    return;
  }
  std::shared_ptr<BarButtonItem> back;
  // The back title is the previous screen's navigation item title, else that screen's own title,
  // else "Back".
  if (stack_.size() > 1) {
    const auto& previous = stack_[stack_.size() - 2];
    std::string title = previous->navigationItem()->title();
    if (title.empty()) title = previous->title();
    auto weak = weakSelf<NavigationController>();
    back = std::make_shared<BarButtonItem>(title.empty() ? std::string("Back") : title, BarButtonItemStyle::Plain,
                                           [weak](BarButtonItem&) {
                                             if (auto nav = weak.lock()) nav->popViewController(true);
                                           });
  }
  // top->title() is the fallback used when the navigation item has no title.
  bar_->showItem(top->navigationItem(), top->title(), back);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
  barHidden_ = hidden;
  if (isViewLoaded()) view()->setNeedsLayout();
  placeViews();
}

void NavigationController::startTransition(bool animated) {
  if (!animated) return;
  transitioning_ = true;
  // Each animated change raises the generation. If a change tagged 1 is followed by one tagged 2,
  // timer 1 finds 2 and leaves the flag alone, so the flag clears only after the last change.
  const unsigned generation = ++transitionGeneration_;
  auto weak = weakSelf<NavigationController>();
  foundation::DispatchQueue::main()->after(kTransitionDuration, [weak, generation] {
    auto nav = weak.lock();
    if (nav && nav->transitionGeneration_ == generation) nav->transitioning_ = false;
  });
}

// Moves the screen from `from` to `to` (either may be null); the stack already holds `to` on top.
// Animated, a screen pushed (forward) slides in from the right over the one it covers, which
// draws back a third of the width; popped, it slides out to the right, uncovering the one below.
void NavigationController::show(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
                                bool animated, bool forward) {
  if (!isViewLoaded()) return;
  // Appearance events are sent only while this controller is appearing; off screen, the views move
  // without them.
  const bool onScreen = isAppearing();
  const double width = container_->bounds().width();
  // With a width of 375, covered is -125 and offstage is 375.
  const Point covered{-width / 3, 0}, offstage{width, 0};
  if (onScreen && to) to->beginAppearanceTransition(true, animated);
  if (onScreen && from) from->beginAppearanceTransition(false, animated);
  // Only a view still in the container is removed; a screen never loaded, or whose view sits
  // elsewhere, is left alone.
  if (from && from->isViewLoaded() && from->view()->superview() == container_) {
    if (animated) from->view()->removeFromSuperviewLeaving(forward ? covered : offstage, 1, kTransitionDuration, !forward);
    else from->view()->removeFromSuperview();
  }
  if (to) {
    to->view()->setFrame(container_->bounds());
    container_->addSubview(to->view());
  }
  // The end events follow the view swap, so both screens see the change finished within this call.
  if (onScreen && to) to->endAppearanceTransition();
  if (onScreen && from) from->endAppearanceTransition();
  updateNavigationBar();
  placeViews();
  // The slide starts only after placeViews has set the final frame: a push enters from offstage, a
  // pop from covered.
  if (to && animated) to->view()->enterFrom(forward ? offstage : covered, 1, kTransitionDuration);
  startTransition(animated);
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
  UI_CHECK_MAIN_THREAD();
  // A null controller, or one already on the stack, is ignored, so no screen is ever on the stack
  // twice.
  if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
  auto from = topViewController();
  stack_.push_back(controller);
  addChildViewController(controller);
  show(from, controller, animated, true);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
  UI_CHECK_MAIN_THREAD();
  if (stack_.size() < 2) return nullptr;
  auto popped = stack_.back();
  stack_.pop_back();
  show(popped, topViewController(), animated, false);
  // The parent link is cut only after show, so the popped screen gets its disappearing events
  // while it is still a child.
  popped->removeFromParentViewController();
  return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
  std::vector<std::shared_ptr<ViewController>> popped;
  if (stack_.size() < 2) return popped;
  auto from = stack_.back();
  // Returns every screen above the root, bottom first. Only the old top's view moves.
  popped.assign(stack_.begin() + 1, stack_.end());
  stack_.resize(1);
  show(from, topViewController(), animated, false);
  for (auto& c : popped) c->removeFromParentViewController();
  return popped;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
  UI_CHECK_MAIN_THREAD();
  std::erase(controllers, nullptr);
  auto from = topViewController();
  auto old = std::move(stack_);
  stack_ = std::move(controllers);
  for (auto& c : old) {
    // Screens that leave the stack lose their parent; screens that stay keep it.
    if (std::find(stack_.begin(), stack_.end(), c) == stack_.end()) c->removeFromParentViewController();
  }
  for (auto& c : stack_) addChildViewController(c);
  auto to = topViewController();
  // A top screen new to the stack comes as a push, one already there as a pop.
  const bool forward = std::find(old.begin(), old.end(), to) == old.end();
  // When the top screen is the same, no views move and only the bar is refreshed, since the back
  // item may have changed.
  if (from != to) show(from, to, animated, forward);
  else updateNavigationBar();
}

bool NavigationController::shouldAutorotate() const {
  auto top = topViewController();
  return top ? top->shouldAutorotate() : ViewController::shouldAutorotate();
}

unsigned NavigationController::supportedInterfaceOrientations() const {
  auto top = topViewController();
  return top ? top->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

InterfaceOrientation NavigationController::preferredInterfaceOrientationForPresentation() const {
  auto top = topViewController();
  return top ? top->preferredInterfaceOrientationForPresentation()
             : ViewController::preferredInterfaceOrientationForPresentation();
}

bool NavigationController::prefersStatusBarHidden() const {
  auto top = topViewController();
  return top ? top->prefersStatusBarHidden() : ViewController::prefersStatusBarHidden();
}

}  // namespace ui
