/*
 * Implements a screen controller. It builds its root view lazily and tracks appearing and
 * disappearing through a begin/end pair. It presents and dismisses other controllers over a window
 * and keeps a list of child controllers. Appearance uses transition_ (1 appearing, -1
 * disappearing, 0 idle) together with visible_, so repeated begins are dropped and an end with no
 * begin does nothing; windows, presentation and root-view moves all drive this same pair, and each
 * step is forwarded to appearanceChildren(). A presenter holds its presented controller strongly
 * while the back link is weak, and parents own their children the same way.
 */
#include "ui/ViewController.h"

#include <algorithm>
#include <optional>

#include <foundation/DispatchQueue.h>

#include "ui/InterfaceFile.h"
#include "ui/MainThread.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace ui {

ViewController::ViewController() = default;

ViewController::~ViewController() {
  // Clears the back link only when the view still names this controller, because another
  // controller may have taken the view over since.
  if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
}

const std::shared_ptr<View>& ViewController::view() {
  if (!view_) {
    loadView();
    // Fallback for an overriding loadView that leaves view_ empty: a plain screen-sized view is
    // set, so viewDidLoad and callers get a non-null view.
    if (!view_) setView(std::make_shared<View>(Screen::main()->bounds()));
    viewDidLoad();
  }
  return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
  UI_CHECK_MAIN_THREAD();
  auto old = view_;
  // The same pointer, including null to null, returns early, so the view's controller link is not
  // dropped and then set again.
  if (old == view) return;
  if (old && old->viewController() == this) old->setViewController(nullptr);
  view_ = std::move(view);
  if (view_) view_->setViewController(this);
  // When the old view sits in a superview, the new one is inserted just above it before the old
  // one is removed, which keeps the new view in the old one's place among its siblings.
  if (old && view_) {
    if (auto parent = old->superview()) {
      parent->insertSubviewAbove(view_, old.get());
      old->removeFromSuperview();
    }
  }
}

void ViewController::loadView() {
  if (storyboard_) {
    // A scene that yields no view falls through to the plain screen-sized view below.
    if (auto v = storyboard_->loadSceneView(sceneIdentifier_, *this)) {
      setView(std::move(v));
      return;
    }
  }
  setView(std::make_shared<View>(Screen::main()->bounds()));
}

void ViewController::setTitle(const std::string& title) {
  UI_CHECK_MAIN_THREAD();
  title_ = title;
  if (navigationItem_) navigationItem_->setTitle(title);
}

void ViewController::setStoryboardScene(std::shared_ptr<const InterfaceFile> storyboard, std::string identifier) {
  storyboard_ = std::move(storyboard);
  sceneIdentifier_ = std::move(identifier);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
  // Walks up the parent chain nearest first, so a controller nested several levels inside a
  // navigation controller still finds it.
  for (auto c = parentViewController(); c; c = c->parentViewController()) {
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(c)) return nav;
  }
  return nullptr;
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem() {
  if (!navigationItem_) {
    navigationItem_ = std::make_shared<NavigationItem>();
    // Seeds the lazily made item with the current title; after this, setTitle keeps the two in
    // step.
    navigationItem_->setTitle(title_);
  }
  return navigationItem_;
}

// The responder chain continues at the root view's superview, or ends here when no view is loaded.
Responder* ViewController::nextResponder() const { return view_ ? view_->superview().get() : nullptr; }

// --- appearance

void ViewController::viewWillTransitionToSize(Size size) {
  // Iterates a copy of children_ and a local copy of presented_, so handlers that add or remove
  // controllers do not invalidate the loop.
  for (auto& child : std::vector(children_)) child->viewWillTransitionToSize(size);
  if (auto presented = presented_) presented->viewWillTransitionToSize(size);
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  // Examples: idle and already visible, begin(true) is dropped; while appearing, a second
  // begin(true) is dropped; while appearing, begin(false) switches to disappearing and sends
  // viewWillDisappear.
  if (transition_ == 0 && appearing == visible_) return;
  if (transition_ == (appearing ? 1 : -1)) return;
  transition_ = appearing ? 1 : -1;
  animatedTransition_ = animated;
  if (appearing) viewWillAppear(animated);
  else viewWillDisappear(animated);
  for (auto& child : appearanceChildren()) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
  if (transition_ == 0) return;
  const bool appearing = transition_ == 1;
  transition_ = 0;
  // visible_ changes only here, after the will/did pair completes.
  visible_ = appearing;
  if (appearing) viewDidAppear(animatedTransition_);
  else viewDidDisappear(animatedTransition_);
  for (auto& child : appearanceChildren()) child->endAppearanceTransition();
}

void ViewController::rootViewMovedToWindow(bool onScreen) {
  // Presentation and windows send the events themselves around their own view changes.
  if (transition_ != 0 || onScreen == visible_) return;
  // Sent as an immediate, unanimated begin/end pair.
  beginAppearanceTransition(onScreen, false);
  endAppearanceTransition();
}

// --- presentation

namespace {

// FullScreen, PageSheet, FormSheet and CurrentContext count as covering, so for these the
// presenter also gets disappear and appear events.
bool coversPresenter(ModalPresentationStyle style) {
  // These styles leave the presenting screen visible underneath.
  return style != ModalPresentationStyle::OverFullScreen && style != ModalPresentationStyle::OverCurrentContext &&
         style != ModalPresentationStyle::Custom;
}

// Where a presented screen comes from on screen and goes back to, as its transition style
// says; none for a flip, which the flat renderer cannot turn over: that screen comes at once.
struct TransitionWay {
  Point offset;
  double alpha = 1;
};

std::optional<TransitionWay> transitionWay(ModalTransitionStyle style, const Rect& bounds) {
  switch (style) {
    // Cover vertical starts one full height below: bounds 390 by 844 give offset (0, 844) at alpha
    // 1; cross-dissolve starts in place at alpha 0.
    case ModalTransitionStyle::CoverVertical: return TransitionWay{{0, bounds.height()}, 1};
    case ModalTransitionStyle::CrossDissolve: return TransitionWay{{0, 0}, 0};
    case ModalTransitionStyle::FlipHorizontal: break;
  }
  return std::nullopt;
}

void finish(bool animated, std::function<void()> completion) {
  if (!completion) return;
  if (!animated) {
    completion();
    return;
  }
  // Animated completions are scheduled on the main queue kTransitionDuration (0.3 s) later, a
  // fixed delay rather than the animation's actual end.
  foundation::DispatchQueue::main()->after(ViewController::kTransitionDuration, std::move(completion));
}

}  // namespace

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion) {
  UI_CHECK_MAIN_THREAD();
  // Refuses a null controller, a second presentation from this one, and a controller that is
  // already presented by someone.
  if (!controller || presented_ || controller->presentingViewController()) return;
  // view() loads this view if needed; the presented view is sized to the window's bounds and added
  // to the window itself, not under this view.
  auto win = view()->window();
  if (!win) return;  // a screen that is not on screen cannot present
  auto self = shared_from_this();
  presented_ = controller;
  controller->presenting_ = self;
  const auto& v = controller->view();
  v->setFrame(win->bounds());
  const bool covers = coversPresenter(controller->modalPresentationStyle());
  // Both begins run before the view enters the window and both ends run right after, so appearance
  // events complete at once even while the entry animation runs.
  controller->beginAppearanceTransition(true, animated);
  if (covers) beginAppearanceTransition(false, animated);
  win->addSubview(v);
  if (auto way = transitionWay(controller->modalTransitionStyle(), win->bounds()); way && animated)
    v->enterFrom(way->offset, way->alpha, kTransitionDuration);
  controller->endAppearanceTransition();
  if (covers) endAppearanceTransition();
  finish(animated, std::move(completion));
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
  UI_CHECK_MAIN_THREAD();
  // Called on a presenter, it dismisses what that presenter shows; called on the presented screen,
  // it dismisses that screen through its presenter.
  auto target = presented_ ? presented_ : shared_from_this();
  auto presenter = target->presentingViewController();
  if (!presenter) return;
  // Whatever the dismissed screen presents goes with it.
  if (target->presented_) target->presented_->dismissViewController(false);
  const bool covers = coversPresenter(target->modalPresentationStyle());
  target->beginAppearanceTransition(false, animated);
  if (covers) presenter->beginAppearanceTransition(true, animated);
  // Skipped when the view was never loaded, so dismissal does not force a load.
  if (target->isViewLoaded()) {
    const auto& v = target->view();
    auto place = v->superview();
    auto way = place ? transitionWay(target->modalTransitionStyle(), place->bounds()) : std::nullopt;
    if (way && animated) v->removeFromSuperviewLeaving(way->offset, way->alpha, kTransitionDuration, true);
    else v->removeFromSuperview();
  }
  target->endAppearanceTransition();
  if (covers) presenter->endAppearanceTransition();
  // The links are cut last; the local target keeps the dismissed controller alive until this
  // function returns, even when presented_ was its last other owner.
  presenter->presented_.reset();
  target->presenting_.reset();
  finish(animated, std::move(completion));
}

// --- children

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
  UI_CHECK_MAIN_THREAD();
  // Ignores a null child, this controller itself, and a child already under this parent, so
  // children_ holds no duplicates.
  if (!child || child.get() == this || child->parentViewController().get() == this) return;
  // Detaches the child from any previous parent first, so a controller sits in at most one
  // children_ list.
  child->removeFromParentViewController();
  children_.push_back(child);
  child->parent_ = weak_from_this();
}

void ViewController::removeFromParentViewController() {
  UI_CHECK_MAIN_THREAD();
  auto parent = parent_.lock();
  parent_.reset();
  if (!parent) return;
  // keep holds a strong reference, so erasing the parent's entry, which may be the last other
  // owner, cannot destroy this object mid-call.
  auto keep = shared_from_this();
  std::erase(parent->children_, keep);
}

}  // namespace ui
