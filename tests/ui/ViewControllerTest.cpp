/*
 * Checks the view controller lifecycle: lazy view loading, swapping a root view inside its window,
 * modal presentation and dismissal with the order of appearance callbacks, child containment, and
 * the appearance events sent when a controller's view joins or leaves a shown window.
 * LoggingScreen writes each callback into a shared log, and after each step the test compares that
 * log as one ordered list.
 */
#include <gtest/gtest.h>

#include <foundation/Clock.h>

#include "support/ui/UITestSupport.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

using namespace ui;

namespace {

// Records each lifecycle callback as its name plus the event; the log is borrowed, so it must
// outlive the screen.
class LoggingScreen : public ViewController {
 public:
  explicit LoggingScreen(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  void viewDidLoad() override { log_->push_back(name_ + " load"); }
  void viewWillAppear(bool) override { log_->push_back(name_ + " willAppear"); }
  void viewDidAppear(bool) override { log_->push_back(name_ + " didAppear"); }
  void viewWillDisappear(bool) override { log_->push_back(name_ + " willDisappear"); }
  void viewDidDisappear(bool) override { log_->push_back(name_ + " didDisappear"); }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

}  // namespace

TEST(ViewController, LoadsItsViewOnceOnFirstUse) {
  testsupport::ScopedUIReset reset;
  std::vector<std::string> log;
  auto screen = std::make_shared<LoggingScreen>("a", &log);
  EXPECT_FALSE(screen->isViewLoaded());
  // The first call to view() loads the view and logs "a load"; the second call returns the same
  // view without loading again.
  auto view = screen->view();
  EXPECT_EQ(screen->view(), view);
  EXPECT_EQ(view->frame(), Screen::main()->bounds());
  EXPECT_EQ(view->viewController(), screen.get());
  EXPECT_EQ(log, std::vector<std::string>{"a load"});
}

TEST(ViewController, AReplacedRootViewTakesTheOldOnesPlace) {
  testsupport::ScopedUIReset reset;
  auto window = std::make_shared<Window>();
  auto screen = std::make_shared<ViewController>();
  window->setRootViewController(screen);
  auto old = screen->view();
  auto scroll = std::make_shared<ScrollView>(old->frame());
  // Setting a new view moves both the window slot and the controller link from the old view to the
  // new one.
  screen->setView(scroll);
  EXPECT_EQ(old->superview(), nullptr);
  EXPECT_EQ(scroll->superview(), window);
  EXPECT_EQ(scroll->viewController(), screen.get());
  EXPECT_EQ(old->viewController(), nullptr);
}

TEST(ViewController, PresentsOverItsWindowAndDismissesWithCompletionsOnTheClock) {
  testsupport::ScopedUIReset reset;
  foundation::ScopedManualClock clock;
  std::vector<std::string> log;
  auto window = std::make_shared<Window>();
  auto root = std::make_shared<LoggingScreen>("root", &log);
  auto panel = std::make_shared<LoggingScreen>("panel", &log);
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  // Drops the root's own load and appearance events, so only the presentation's events are
  // compared.
  log.clear();
  bool presented = false;
  root->presentViewController(panel, true, [&] { presented = true; });
  // The panel's view is in the window at once, but the completion waits for the transition time on
  // the clock.
  EXPECT_EQ(panel->view()->superview(), window);
  EXPECT_EQ(root->presentedViewController(), panel);
  EXPECT_EQ(panel->presentingViewController(), root);
  EXPECT_FALSE(presented);
  clock.advance(ViewController::kTransitionDuration);
  EXPECT_TRUE(presented);
  // Both will-callbacks come before both did-callbacks, with the incoming panel first in each
  // pair.
  EXPECT_EQ(log, (std::vector<std::string>{"panel load", "panel willAppear", "root willDisappear", "panel didAppear",
                                           "root didDisappear"}));
  log.clear();
  bool dismissed = false;
  panel->dismissViewController(false, [&] { dismissed = true; });
  EXPECT_TRUE(dismissed) << "without animation the completion runs at once";
  EXPECT_EQ(panel->view()->superview(), nullptr);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  // Dismissal mirrors presentation: the leaving panel comes first in each pair, and the root
  // reappears.
  EXPECT_EQ(log, (std::vector<std::string>{"panel willDisappear", "root willAppear", "panel didDisappear", "root didAppear"}));
}

TEST(ViewController, OverFullScreenPresentationLeavesThePresenterShowing) {
  testsupport::ScopedUIReset reset;
  std::vector<std::string> log;
  auto window = std::make_shared<Window>();
  auto root = std::make_shared<LoggingScreen>("root", &log);
  auto panel = std::make_shared<LoggingScreen>("panel", &log);
  // With the custom style, the root stays showing, so only the panel logs appearing and
  // disappearing, and the root logs nothing.
  panel->setModalPresentationStyle(ModalPresentationStyle::Custom);
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  log.clear();
  root->presentViewController(panel, false);
  // Dismissing through the presenter removes the panel it presented.
  root->dismissViewController(false);
  EXPECT_EQ(log, (std::vector<std::string>{"panel load", "panel willAppear", "panel didAppear", "panel willDisappear",
                                           "panel didDisappear"}));
}

TEST(ViewController, ChildrenHaveOneParent) {
  auto a = std::make_shared<ViewController>(), b = std::make_shared<ViewController>();
  auto child = std::make_shared<ViewController>();
  a->addChildViewController(child);
  // Adding the child to b first takes it away from a.
  b->addChildViewController(child);
  EXPECT_TRUE(a->childViewControllers().empty());
  EXPECT_EQ(b->childViewControllers().size(), 1u);
  EXPECT_EQ(child->parentViewController(), b);
  child->removeFromParentViewController();
  EXPECT_TRUE(b->childViewControllers().empty());
}

// A screen whose root view is put into a shown window by hand (a page sliding over another
// screen's view) hears its appearance as if shown, and its disappearance when taken out;
// a hidden window, or a presentation that sends the events itself, adds nothing.
TEST(ViewController, AViewJoiningAShownWindowBringsItsScreensAppearance) {
  testsupport::ScopedUIReset reset;
  std::vector<std::string> log;
  auto window = std::make_shared<Window>();
  auto host = std::make_shared<ViewController>();
  window->setRootViewController(host);
  window->makeKeyAndVisible();
  auto page = std::make_shared<LoggingScreen>("page", &log);
  // The view joins the shown window before the child link exists, and that alone brings the load
  // and appearance events.
  host->view()->addSubview(page->view());
  host->addChildViewController(page);
  EXPECT_EQ(log, (std::vector<std::string>{"page load", "page willAppear", "page didAppear"}));
  EXPECT_TRUE(page->isAppearing());
  log.clear();
  page->view()->removeFromSuperview();
  EXPECT_EQ(log, (std::vector<std::string>{"page willDisappear", "page didDisappear"}));
  EXPECT_FALSE(page->isAppearing());
  log.clear();
  window->setHidden(true);
  host->view()->addSubview(page->view());
  EXPECT_TRUE(log.empty()) << "not on screen";
  page->view()->removeFromSuperview();
  page->removeFromParentViewController();
  window->setHidden(false);
  auto presented = std::make_shared<LoggingScreen>("presented", &log);
  host->presentViewController(presented, false);
  // The presentation sends its own appearance events, and its view joining the window adds no
  // second copy.
  EXPECT_EQ(log, (std::vector<std::string>{"presented load", "presented willAppear", "presented didAppear"}));
}
