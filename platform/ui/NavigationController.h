#pragma once
// A screen that shows a stack of screens under a navigation bar: the top screen's view fills
// the space under the bar (all of it when the bar is hidden); pushing and popping change the
// top screen, with appearance events while the navigation screen is on screen. Animated
// changes happen at once in the model and slide on screen; isTransitioning() stays true until
// the clock passes the transition time. Rotation questions go to the top screen.
#include <memory>
#include <vector>

#include "ui/NavigationBar.h"
#include "ui/ViewController.h"

namespace ui {

class NavigationController : public ViewController {
 public:
  NavigationController();
  explicit NavigationController(std::shared_ptr<ViewController> root);

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
  std::shared_ptr<ViewController> topViewController() const;
  // The screen the top screen presents, if any, else the top screen.
  std::shared_ptr<ViewController> visibleViewController() const;

  void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
  // Pops the top screen (never the root); answers it, or nullptr.
  std::shared_ptr<ViewController> popViewController(bool animated);
  std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
  bool isTransitioning() const { return transitioning_; }

  const std::shared_ptr<NavigationBar>& navigationBar();
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated);
  // The bar's item of the top screen changed (title, items): show it again.
  void updateNavigationBar();

  bool shouldAutorotate() const override;
  unsigned supportedInterfaceOrientations() const override;
  InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;
  bool prefersStatusBarHidden() const override;

  void loadView() override;
  void viewWillLayoutSubviews() override;

 protected:
  std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;

 private:
  void show(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to, bool animated,
            bool forward);
  void placeViews();
  void startTransition(bool animated);

  std::vector<std::shared_ptr<ViewController>> stack_;
  std::shared_ptr<NavigationBar> bar_;
  std::shared_ptr<View> container_;
  bool barHidden_ = false;
  bool transitioning_ = false;
  unsigned transitionGeneration_ = 0;
};

}  // namespace ui
