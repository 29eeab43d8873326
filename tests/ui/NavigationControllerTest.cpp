/*
 * Checks a navigation controller on a 320x480 window. Page writes each appearance callback into a
 * shared log and reports a chosen orientation mask. NavOnScreen puts a landscape-only root page
 * under a controller, shows and lays it out, then clears the log so each test sees only the
 * callbacks it causes. The tests follow the content frame under the bar, the callback order on
 * push and pop, the back button, popping to the root, replacing the stack, bar items and hiding,
 * orientation questions and an animated push timed by a manual clock.
 */
#include <gtest/gtest.h>

#include <foundation/Clock.h>

#include "support/ui/UITestSupport.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

using namespace ui;

namespace {

class Page : public ViewController {
 public:
  // Pages default to every orientation but upside down. The log is only pointed to, so it must
  // outlive the page.
  Page(std::string name, std::vector<std::string>* log, unsigned orientations = InterfaceOrientationMaskAllButUpsideDown)
      : name_(std::move(name)), log_(log), orientations_(orientations) {
    setTitle(name_);
  }
  void viewWillAppear(bool) override { log_->push_back(name_ + " willAppear"); }
  void viewDidAppear(bool) override { log_->push_back(name_ + " didAppear"); }
  void viewWillDisappear(bool) override { log_->push_back(name_ + " willDisappear"); }
  void viewDidDisappear(bool) override { log_->push_back(name_ + " didDisappear"); }
  unsigned supportedInterfaceOrientations() const override { return orientations_; }

 private:
  std::string name_;
  // Shared by every page of one test, so the entries from two pages interleave in call order.
  std::vector<std::string>* log_;
  unsigned orientations_;
};

struct NavOnScreen {
  // Declared before root so the vector exists when root takes its address, and destroyed after it.
  std::vector<std::string> log;
  std::shared_ptr<Page> root = std::make_shared<Page>("root", &log, InterfaceOrientationMaskLandscape);
  std::shared_ptr<NavigationController> nav = std::make_shared<NavigationController>(root);
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 320, 480));
  NavOnScreen() {
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    // Drops the callbacks from the first show, so the tests compare only what they trigger.
    log.clear();
  }
};

}  // namespace

TEST(NavigationController, ShowsTheRootUnderTheBar) {
  testsupport::ScopedUIReset reset;
  NavOnScreen s;
  EXPECT_EQ(s.nav->topViewController(), s.root);
  EXPECT_EQ(s.root->navigationController(), s.nav);
  EXPECT_TRUE(s.root->isAppearing());
  // The bar can be taller than its constant height, so the expected content frame uses the
  // measured height: with a bar h points high the root's view covers (0, h, 320, 480 - h) in
  // window coordinates.
  const double barHeight = s.nav->navigationBar()->frame().height();
  EXPECT_GE(barHeight, NavigationBar::kHeight);
  EXPECT_EQ(s.root->view()->convertRectToView(s.root->view()->bounds(), nullptr),
            Rect(0, barHeight, 320, 480 - barHeight));
  EXPECT_EQ(s.nav->navigationBar()->titleLabel()->text(), "root");
  EXPECT_EQ(s.nav->navigationBar()->leftItemView(), nullptr) << "the root has no back button";
  s.root->setTitle("renamed");
  // Retitling the top controller updates the bar without a layout pass.
  EXPECT_EQ(s.nav->navigationBar()->titleLabel()->text(), "renamed") << "the bar follows its item at once";
}

TEST(NavigationController, PushAndPopMoveTheAppearanceAndTheBackButtonPops) {
  testsupport::ScopedUIReset reset;
  NavOnScreen s;
  auto next = std::make_shared<Page>("next", &s.log);
  s.nav->pushViewController(next, false);
  // The incoming page's willAppear comes before the outgoing page's willDisappear, and the
  // didAppear/didDisappear pair keeps the same order.
  EXPECT_EQ(s.log, (std::vector<std::string>{"next willAppear", "root willDisappear", "next didAppear",
                                             "root didDisappear"}));
  EXPECT_EQ(s.nav->viewControllers().size(), 2u);
  EXPECT_EQ(s.nav->navigationBar()->titleLabel()->text(), "next");
  // The covered page's view is taken out of the hierarchy, not just hidden.
  EXPECT_EQ(s.root->view()->superview(), nullptr);
  // Pushing a controller that is already on the stack leaves the stack at two.
  s.nav->pushViewController(next, false);
  EXPECT_EQ(s.nav->viewControllers().size(), 2u) << "a screen is on the stack once";

  s.log.clear();
  // Once a second page is on the stack, the bar's left item view is the back button, and tapping
  // it pops.
  ASSERT_TRUE(testsupport::tap(s.nav->navigationBar()->leftItemView()));
  EXPECT_EQ(s.nav->topViewController(), s.root);
  EXPECT_EQ(next->navigationController(), nullptr);
  EXPECT_EQ(s.log, (std::vector<std::string>{"root willAppear", "next willDisappear", "root didAppear",
                                             "next didDisappear"}));
  // With only the root left, popping returns null and changes nothing.
  EXPECT_EQ(s.nav->popViewController(false), nullptr) << "the root stays";
}

TEST(NavigationController, PopToRootAndReplaceTheStack) {
  testsupport::ScopedUIReset reset;
  NavOnScreen s;
  auto a = std::make_shared<Page>("a", &s.log);
  auto b = std::make_shared<Page>("b", &s.log);
  s.nav->pushViewController(a, false);
  s.nav->pushViewController(b, false);
  // The popped controllers come back in stack order, bottom first.
  EXPECT_EQ(s.nav->popToRootViewController(false), (std::vector<std::shared_ptr<ViewController>>{a, b}));
  EXPECT_FALSE(b->isAppearing());
  // Replacing the whole stack drops the root, so it no longer reports a navigation controller, and
  // the new top appears.
  s.nav->setViewControllers({a, b}, false);
  EXPECT_EQ(s.nav->topViewController(), b);
  EXPECT_EQ(s.root->navigationController(), nullptr);
  EXPECT_TRUE(b->isAppearing());
}

TEST(NavigationController, BarItemsTitleViewTintAndHiding) {
  testsupport::ScopedUIReset reset;
  NavOnScreen s;
  int taps = 0;
  auto item = s.root->navigationItem();
  // The Done item's callback counts taps, so the tap below can be observed.
  item->setRightBarButtonItem(
      std::make_shared<BarButtonItem>("Done", BarButtonItemStyle::Done, [&](BarButtonItem&) { ++taps; }));
  auto titleView = std::make_shared<View>(Rect(0, 0, 120, 30));
  titleView->setTag(10001);
  item->setTitleView(titleView);
  auto bar = s.nav->navigationBar();
  bar->setBarTintColor(Color::white());
  bar->setTitleTextAttributes({Font::boldSystemFont(20), Color(1, 0, 0)});
  // The title view and the item views are only placed in the bar by a layout pass.
  s.window->layoutIfNeeded();
  EXPECT_EQ(bar->viewWithTag(10001), titleView);
  // The 120-point title view is centred on the 320-point bar, so its centre x is 160.
  EXPECT_EQ(titleView->center().x, 160);
  ASSERT_TRUE(bar->backgroundColor());
  // The bar tint shows up as the bar's background colour.
  EXPECT_EQ(*bar->backgroundColor(), Color::white());
  ASSERT_TRUE(testsupport::tap(bar->rightItemView()));
  EXPECT_EQ(taps, 1);

  // With the bar hidden, the root's view covers the whole 320x480 window.
  s.nav->setNavigationBarHidden(true, false);
  s.window->layoutIfNeeded();
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(s.root->view()->convertRectToView(s.root->view()->bounds(), nullptr), Rect(0, 0, 320, 480));
}

TEST(NavigationController, RotationQuestionsGoToTheTopScreen) {
  testsupport::ScopedUIReset reset;
  NavOnScreen s;
  // The controller reports the top page's mask, first the landscape root and then the portrait
  // page pushed over it.
  EXPECT_EQ(s.nav->supportedInterfaceOrientations(), static_cast<unsigned>(InterfaceOrientationMaskLandscape));
  s.nav->pushViewController(std::make_shared<Page>("p", &s.log, InterfaceOrientationMaskPortrait), false);
  EXPECT_EQ(s.nav->supportedInterfaceOrientations(), static_cast<unsigned>(InterfaceOrientationMaskPortrait));
}

TEST(NavigationController, AnAnimatedPushTransitionsUntilTheClockPassesIt) {
  testsupport::ScopedUIReset reset;
  // The manual clock stands still until advanced, so the transition stays in progress until the
  // test moves time past its duration.
  foundation::ScopedManualClock clock;
  NavOnScreen s;
  s.nav->pushViewController(std::make_shared<Page>("p", &s.log), true);
  // The stack changes when the push is called; only the transition waits for the clock.
  EXPECT_EQ(s.nav->viewControllers().size(), 2u) << "the model changes at once";
  EXPECT_TRUE(s.nav->isTransitioning());
  clock.advance(ViewController::kTransitionDuration);
  EXPECT_FALSE(s.nav->isTransitioning());
}
