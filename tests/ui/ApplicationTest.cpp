#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ui/UITestSupport.h"
#include "ui/Application.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

using namespace ui;

namespace {

std::vector<Window*> listed() {
  std::vector<Window*> out;
  for (auto& w : Application::shared().windows()) out.push_back(w.get());
  return out;
}

class RecordingDelegate : public ApplicationDelegate {
 public:
  std::vector<std::string> events;
  bool applicationDidFinishLaunchingWithOptions(Application&, const foundation::Value& options) override {
    events.push_back("launch " + options.dump());
    return true;
  }
  void applicationDidBecomeActive(Application&) override { events.push_back("active"); }
  void applicationWillResignActive(Application&) override { events.push_back("resign"); }
  void applicationDidEnterBackground(Application&) override { events.push_back("background"); }
  void applicationWillEnterForeground(Application&) override { events.push_back("foreground"); }
  bool applicationOpenURLOptions(Application&, const std::string& url, const foundation::Value&) override {
    events.push_back("open " + url);
    return true;
  }
};

}  // namespace

class Windows : public testing::Test {
 protected:
  testsupport::ScopedUIReset reset;
};

TEST_F(Windows, AreListedByLevelThenByTheOrderTheyCameUp) {
  auto game = std::make_shared<Window>();
  auto overlay = std::make_shared<Window>();
  auto ball = std::make_shared<Window>(Rect(0, 0, 60, 60));
  ball->setWindowLevel(WindowLevelAlert * 2);
  game->makeKeyAndVisible();
  overlay->setHidden(false);
  EXPECT_EQ(listed(), (std::vector<Window*>{game.get(), overlay.get(), ball.get()})) << "hidden windows are listed too";
  game->setHidden(true);
  game->setHidden(false);
  EXPECT_EQ(listed(), (std::vector<Window*>{overlay.get(), game.get(), ball.get()}));
  Window* gone = overlay.get();
  overlay.reset();
  for (Window* w : listed()) EXPECT_NE(w, gone);
}

TEST_F(Windows, KeyWindowGoesThroughAReplaceableQuery) {
  auto game = std::make_shared<Window>();
  auto sdk = std::make_shared<Window>();
  game->makeKeyAndVisible();
  sdk->makeKeyAndVisible();
  auto& app = Application::shared();
  EXPECT_TRUE(sdk->isKeyWindow());
  EXPECT_FALSE(game->isKeyWindow());
  EXPECT_EQ(app.keyWindow(), sdk);
  app.setKeyWindowQuery([game](Application& a) {
    EXPECT_EQ(a.defaultKeyWindow() != nullptr, true);
    return game;
  });
  EXPECT_EQ(app.keyWindow(), game);
  EXPECT_EQ(app.defaultKeyWindow(), sdk) << "the real key window stays reachable";
  app.setKeyWindowQuery(nullptr);
  sdk->setHidden(true);
  EXPECT_EQ(app.keyWindow(), nullptr) << "a hidden window is no key window";
  game->makeKeyWindow();
  EXPECT_EQ(app.keyWindow(), game);
}

TEST_F(Windows, RootControllerHearsAppearanceWhenTheWindowShowsAndWhenReplaced) {
  struct Page : ViewController {
    std::vector<std::string>* log;
    std::string name;
    void viewDidLoad() override { log->push_back(name + " load"); }
    void viewWillAppear(bool) override { log->push_back(name + " willAppear"); }
    void viewDidAppear(bool) override { log->push_back(name + " didAppear"); }
    void viewWillDisappear(bool) override { log->push_back(name + " willDisappear"); }
    void viewDidDisappear(bool) override { log->push_back(name + " didDisappear"); }
  };
  std::vector<std::string> log;
  auto first = std::make_shared<Page>();
  first->log = &log;
  first->name = "first";
  auto second = std::make_shared<Page>();
  second->log = &log;
  second->name = "second";
  auto window = std::make_shared<Window>(Rect(0, 0, 300, 200));
  window->setRootViewController(first);
  EXPECT_EQ(first->view()->frame(), Rect(0, 0, 300, 200));
  window->makeKeyAndVisible();
  window->setRootViewController(second);
  EXPECT_EQ(log, (std::vector<std::string>{"first load", "first willAppear", "first didAppear", "first willDisappear",
                                           "first didDisappear", "second load", "second willAppear", "second didAppear"}));
  EXPECT_EQ(window->subviews().size(), 1u);
  EXPECT_EQ(window->subviews().front(), second->view());
}

TEST_F(Windows, TouchesGoToTheFrontmostWindowThatTakesThem) {
  auto back = std::make_shared<Window>();
  auto front = std::make_shared<Window>(Rect(100, 100, 50, 50));
  back->makeKeyAndVisible();
  front->setHidden(false);
  auto backButton = std::make_shared<Button>(back->bounds());
  auto frontButton = std::make_shared<Button>(front->bounds());
  back->addSubview(backButton);
  front->addSubview(frontButton);
  int backTaps = 0, frontTaps = 0;
  backButton->addAction(ControlEventTouchUpInside, [&](Control&) { ++backTaps; });
  frontButton->addAction(ControlEventTouchUpInside, [&](Control&) { ++frontTaps; });
  auto& app = Application::shared();
  for (Point p : {Point{120, 120}, Point{10, 10}}) {
    EXPECT_TRUE(app.sendTouch(Touch::Phase::Began, p));
    EXPECT_TRUE(app.sendTouch(Touch::Phase::Ended, p));
  }
  EXPECT_EQ(frontTaps, 1);
  EXPECT_EQ(backTaps, 1);
}

TEST(ApplicationEvents, ReachTheDelegate) {
  testsupport::ScopedUIReset reset;
  auto& app = Application::shared();
  auto delegate = std::make_shared<RecordingDelegate>();
  app.setDelegate(delegate);
  EXPECT_TRUE(app.launch({{"k", 1}}));
  app.resignActive();
  app.enterBackground();
  app.enterForeground();
  app.becomeActive();
  EXPECT_TRUE(app.handleOpenURL("QeltAliPayScheme7://safepay/?r=1"));
  app.setDelegate(nullptr);
  EXPECT_FALSE(app.handleOpenURL("x://y"));
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"launch {\"k\":1}", "active", "resign", "background", "foreground",
                                                        "active", "open QeltAliPayScheme7://safepay/?r=1"}));
}

TEST(ApplicationURLs, OpeningIsRecordedInTestsAndAnsweredByTheQuery) {
  testsupport::ScopedUIReset reset;
  auto& app = Application::shared();
  EXPECT_TRUE(app.openURL("https://example.org/pay"));
  EXPECT_EQ(reset.openedURLs(), (std::vector<std::string>{"https://example.org/pay"}));
  EXPECT_TRUE(app.canOpenURL("https://example.org/"));
  EXPECT_FALSE(app.canOpenURL("not a url"));
  app.setCanOpenURLQuery([](const std::string& url) { return url.starts_with("tovuBox://"); });
  EXPECT_TRUE(app.canOpenURL("tovuBox://open"));
  EXPECT_FALSE(app.canOpenURL("mqq://x"));
}
