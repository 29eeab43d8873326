#pragma once
// A screen: owns its root view (made lazily by loadView), hears appearance events, answers
// the status bar, edge-gesture and rotation questions, presents other screens.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Responder.h"
#include "ui/Screen.h"
#include "ui/View.h"

namespace ui {

class InterfaceFile;
class NavigationController;
class NavigationItem;

enum RectEdge : unsigned { RectEdgeNone = 0, RectEdgeTop = 1, RectEdgeLeft = 2, RectEdgeBottom = 4, RectEdgeRight = 8, RectEdgeAll = 15 };
enum class ModalPresentationStyle { FullScreen, PageSheet, FormSheet, CurrentContext, Custom, OverFullScreen, OverCurrentContext };
enum class ModalTransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve };

class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
 public:
  ViewController();
  ~ViewController() override;

  // The root view, made on first use: loadView(), then viewDidLoad().
  const std::shared_ptr<View>& view();
  bool isViewLoaded() const { return view_ != nullptr; }
  // Replaces the root view (in place, when the old one is in a window).
  void setView(std::shared_ptr<View> view);

  // Makes the root view: the scene's view tree for a screen made from a storyboard (its
  // outlets bound), otherwise a plain view of the screen's bounds.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}
  virtual void viewWillLayoutSubviews() {}
  // The screen is about to turn to size (Application::rotateTo), before the bounds change.
  // Screens that override it call this one to pass it on to their children and the screen
  // they present.
  virtual void viewWillTransitionToSize(Size size);

  const std::string& title() const { return title_; }
  // Also the navigation item's title, as the bar shows it.
  virtual void setTitle(const std::string& title);

  virtual bool prefersStatusBarHidden() const { return false; }
  virtual unsigned preferredScreenEdgesDeferringSystemGestures() const { return RectEdgeNone; }
  virtual bool shouldAutorotate() const { return true; }
  virtual unsigned supportedInterfaceOrientations() const { return InterfaceOrientationMaskAllButUpsideDown; }
  virtual InterfaceOrientation preferredInterfaceOrientationForPresentation() const {
    return InterfaceOrientation::Portrait;
  }

  // --- presentation: the presented screen's view covers the presenting screen's window
  ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
  void setModalPresentationStyle(ModalPresentationStyle s) { presentationStyle_ = s; }
  ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
  void setModalTransitionStyle(ModalTransitionStyle s) { transitionStyle_ = s; }
  // Completions run at once without animation, after the transition time on the clock with it.
  // Animated, the model changes at once while on screen the presented view comes up from the
  // bottom edge (cover vertical) or fades in (cross-dissolve) over the transition time, and
  // leaves the same way.
  void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                             std::function<void()> completion = nullptr);
  // Dismisses the screen this one presents, or, when it presents none, this screen itself.
  void dismissViewController(bool animated, std::function<void()> completion = nullptr);
  std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
  std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }

  // --- interface files
  // The storyboard and scene identifier this screen was made from (null when made in code).
  const std::shared_ptr<const InterfaceFile>& storyboard() const { return storyboard_; }
  const std::string& storyboardIdentifier() const { return sceneIdentifier_; }
  void setStoryboardScene(std::shared_ptr<const InterfaceFile> storyboard, std::string identifier);
  // The outlets of the scene, bound when the view loads.
  const Outlets& outlets() const { return outlets_ ? *outlets_ : Outlets::none(); }
  void setOutlets(std::shared_ptr<const Outlets> outlets) { outlets_ = std::move(outlets); }
  // Called when a storyboard has made this screen, before its view loads.
  virtual void awakeFromNib() {}

  // --- navigation
  // The navigation screen whose stack holds this screen, or nullptr.
  std::shared_ptr<NavigationController> navigationController() const;
  // The title and bar items the navigation bar shows for this screen, made on first use.
  const std::shared_ptr<NavigationItem>& navigationItem();

  // --- child screens
  void addChildViewController(const std::shared_ptr<ViewController>& child);
  void removeFromParentViewController();
  const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
  std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }

  // The touches not taken by the view go to the view's superview.
  Responder* nextResponder() const override;

  // Appearance events, sent by windows and presentation (once per change).
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();
  bool isAppearing() const { return visible_; }
  // The root view went into a window (onScreen: a shown one) or out of it outside any
  // transition: the screen hears its appearance events as if shown or taken away.
  void rootViewMovedToWindow(bool onScreen);

  static constexpr double kTransitionDuration = 0.3;

 protected:
  // The children that hear this screen's appearance events (all of them by default).
  virtual std::vector<std::shared_ptr<ViewController>> appearanceChildren() const { return children_; }

 private:
  std::shared_ptr<View> view_;
  std::string title_;
  ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
  ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;
  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  std::vector<std::shared_ptr<ViewController>> children_;
  std::weak_ptr<ViewController> parent_;
  bool visible_ = false;
  int transition_ = 0;  // 0 none, 1 appearing, -1 disappearing
  bool animatedTransition_ = false;
  std::shared_ptr<const InterfaceFile> storyboard_;
  std::string sceneIdentifier_;
  std::shared_ptr<const Outlets> outlets_;
  std::shared_ptr<NavigationItem> navigationItem_;
};

}  // namespace ui
