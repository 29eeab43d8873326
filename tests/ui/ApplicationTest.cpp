/*
 * Tests of the application layer: the order of the window list, lookup of the key window, and how
 * lifecycle events and URLs reach a delegate and then notifications. Further tests check URL
 * opening and rotation. A parameterised test replaces parts the application or the text measurer
 * keeps, each holding the last reference to a screen. The screen's teardown then reaches back into
 * the window list and the measurer, and a watchdog thread ends the process if that replacement
 * deadlocks. Most tests hold a testsupport::ScopedUIReset for their whole run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include <fmt/format.h>
#include <foundation/NotificationCenter.h>
#include "ui/TextMeasurer.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

using namespace ui;

namespace {

// Collects raw pointers, so the list itself keeps no window alive. The check after overlay.reset()
// depends on this.
std::vector<Window*> listed() {
  std::vector<Window*> out;
  for (auto& w : Application::shared().windows()) out.push_back(w.get());
  return out;
}

// Records each delegate callback as a string, in call order. Launch options are recorded as their
// dump() text, and both bool callbacks report that they handled the event.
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
  // Its level is above the default, so it is listed last even though it was made last and never
  // shown.
  ball->setWindowLevel(WindowLevelAlert * 2);
  game->makeKeyAndVisible();
  overlay->setHidden(false);
  EXPECT_EQ(listed(), (std::vector<Window*>{game.get(), overlay.get(), ball.get()})) << "hidden windows are listed too";
  game->setHidden(true);
  // Hiding and showing again counts as coming up anew, so game moves behind overlay within the
  // same level.
  game->setHidden(false);
  EXPECT_EQ(listed(), (std::vector<Window*>{overlay.get(), game.get(), ball.get()}));
  Window* gone = overlay.get();
  overlay.reset();
  // gone is only compared here and never dereferenced.
  for (Window* w : listed()) EXPECT_NE(w, gone);
}

// sdk is made key last, so it is the key window. An installed query decides keyWindow() while
// defaultKeyWindow() still reports the real one. Passing nullptr removes the query.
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
  // Hiding the key window does not make game key. Only makeKeyWindow does.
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
  // Setting the root before the window shows loads and sizes the view but logs no appearance. The
  // appear callbacks come with makeKeyAndVisible.
  window->setRootViewController(first);
  EXPECT_EQ(first->view()->frame(), Rect(0, 0, 300, 200));
  window->makeKeyAndVisible();
  window->setRootViewController(second);
  // On replacement, the old root disappears fully before the new one loads and appears.
  EXPECT_EQ(log, (std::vector<std::string>{"first load", "first willAppear", "first didAppear", "first willDisappear",
                                           "first didDisappear", "second load", "second willAppear", "second didAppear"}));
  ASSERT_EQ(window->subviews().size(), 1u);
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
  // (120, 120) lies inside the front window at 100 to 150, and (10, 10) lies outside it, so that
  // touch falls through to the back window. Each point sends Began then Ended, which is one tap.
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
  // The options dump as {"k":1}. The log shows that launching is followed by an active event.
  EXPECT_TRUE(app.launch({{"k", 1}}));
  app.resignActive();
  app.enterBackground();
  app.enterForeground();
  app.becomeActive();
  EXPECT_TRUE(app.handleOpenURL("QeltAliPayScheme7://safepay/?r=1"));
  app.setDelegate(nullptr);
  // With no delegate, opening a URL reports false and records nothing.
  EXPECT_FALSE(app.handleOpenURL("x://y"));
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"launch {\"k\":1}", "active", "resign", "background", "foreground",
                                                        "active", "open QeltAliPayScheme7://safepay/?r=1"}));
}

TEST(ApplicationEvents, ArePostedAfterTheDelegateHeardThem) {
  testsupport::ScopedUIReset reset;
  auto& app = Application::shared();
  auto delegate = std::make_shared<RecordingDelegate>();
  app.setDelegate(delegate);
  std::vector<std::string> heard;
  auto& center = foundation::NotificationCenter::defaultCenter();
  std::vector<foundation::NotificationCenter::Token> tokens;
  for (const char* name : {Application::didFinishLaunchingNotification, Application::willResignActiveNotification,
                           Application::didEnterBackgroundNotification, Application::willEnterForegroundNotification,
                           Application::didBecomeActiveNotification, Application::willTerminateNotification}) {
    // Each observer records the delegate's latest event, which shows the delegate heard it before
    // the notification was posted.
    tokens.push_back(center.addObserver(name, &app, [&, name](const foundation::Notification& note) {
      // The delegate has heard the event by the time the notification goes out.
      heard.push_back(std::string(name) + " after " + (delegate->events.empty() ? "" : delegate->events.back()));
      EXPECT_EQ(note.object, &app);
    }));
  }
  // Launching posts didFinishLaunching and then didBecomeActive, as the expected list shows.
  app.launch();
  app.resignActive();
  app.enterBackground();
  app.enterForeground();
  app.becomeActive();
  app.terminate();
  foundation::RunLoop::main()->takeStopRequest();
  for (auto token : tokens) center.removeObserver(token);
  app.setDelegate(nullptr);
  // The delegate records no terminate callback, so willTerminate is heard after "active".
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "ui.ApplicationDidFinishLaunching after launch {}", "ui.ApplicationDidBecomeActive after active",
                       "ui.ApplicationWillResignActive after resign", "ui.ApplicationDidEnterBackground after background",
                       "ui.ApplicationWillEnterForeground after foreground", "ui.ApplicationDidBecomeActive after active",
                       "ui.ApplicationWillTerminate after active"}));
}

TEST(ApplicationURLs, OpeningIsRecordedInTestsAndAnsweredByTheQuery) {
  testsupport::ScopedUIReset reset;
  auto& app = Application::shared();
  EXPECT_TRUE(app.openURL("https://example.org/pay"));
  // The URL is recorded by the reset instead of being opened.
  EXPECT_EQ(reset.openedURLs(), (std::vector<std::string>{"https://example.org/pay"}));
  EXPECT_TRUE(app.canOpenURL("https://example.org/"));
  EXPECT_FALSE(app.canOpenURL("not a url"));
  // The installed query replaces the default judgment entirely.
  app.setCanOpenURLQuery([](const std::string& url) { return url.starts_with("tovuBox://"); });
  EXPECT_TRUE(app.canOpenURL("tovuBox://open"));
  EXPECT_FALSE(app.canOpenURL("mqq://x"));
}

namespace {

// Runs work on this thread while a watchdog waits a generous while for it: a deadlock fails
// the test and ends the program instead of hanging it (the stuck lock would hang every later
// test too).
void runWithoutDeadlock(const std::function<void()>& work, const std::string& what) {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    // With a predicate, wait_for also sees a done flag set before the wait began, and it ignores
    // spurious wakeups.
    if (finished.wait_for(lock, std::chrono::seconds(30), [&] { return done; })) return;
    ADD_FAILURE() << what << " deadlocked";
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit skips destructors and exit handlers, so nothing tries to take the stuck lock on the
    // way out. The flushes above make sure the failure text is printed first.
    std::_Exit(EXIT_FAILURE);
  });
  work();
  {
    std::lock_guard lock(mutex);
    // done is set under the mutex so the watchdog's predicate cannot miss it.
    done = true;
  }
  finished.notify_one();
  // The join must come before returning, because the watchdog captures this frame's locals by
  // reference.
  watchdog.join();
}

// A screen whose teardown reaches back into the screen layer: its window unlists itself from
// the application, and it asks for the text measurer.
struct Screenful {
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 100, 100));
  // The window is released first, and then the measurer and the window list are read, all inside
  // whichever call dropped the last reference.
  ~Screenful() {
    window.reset();
    (void)TextMeasurer::current();
    (void)Application::shared().windows();
  }
};

// Overrides nothing. It only keeps a screen alive for as long as the application keeps the
// delegate.
struct HoldingDelegate : ApplicationDelegate {
  std::shared_ptr<Screenful> held;
};

// Forwards all measuring to a FixedTextMeasurer. Its only other job is to hold the screen.
class HoldingMeasurer : public TextMeasurer {
 public:
  explicit HoldingMeasurer(std::shared_ptr<Screenful> held) : held_(std::move(held)) {}
  Size measure(const std::string& text, const Font& font, double maxWidth, int maxLines) const override {
    return fixed_.measure(text, font, maxWidth, maxLines);
  }
  double lineHeight(const Font& font) const override { return fixed_.lineHeight(font); }

 private:
  std::shared_ptr<Screenful> held_;
  FixedTextMeasurer fixed_;
};

// Something the screen layer keeps until it is replaced: installed holding the last reference
// to a screen, then replaced, which lets the screen go.
struct ReplacedPart {
  const char* name;
  std::function<void(std::shared_ptr<Screenful>)> install;
  std::function<void()> replace;
};

// Each install stores the screen inside the part: as a member, or captured by value in a lambda.
// Once the test moves its own reference in, that part is the screen's only owner. Each replace
// installs nullptr and so destroys the screen.
const ReplacedPart kReplacedParts[] = {
    {"delegate",
     [](std::shared_ptr<Screenful> held) {
       auto delegate = std::make_shared<HoldingDelegate>();
       delegate->held = std::move(held);
       Application::shared().setDelegate(delegate);
     },
     [] { Application::shared().setDelegate(nullptr); }},
    {"URL opener",
     [](std::shared_ptr<Screenful> held) {
       Application::shared().setURLOpener([held](const std::string&) { return true; });
     },
     [] { Application::shared().setURLOpener(nullptr); }},
    {"can-open query",
     [](std::shared_ptr<Screenful> held) {
       Application::shared().setCanOpenURLQuery([held](const std::string&) { return true; });
     },
     [] { Application::shared().setCanOpenURLQuery(nullptr); }},
    {"key-window query",
     [](std::shared_ptr<Screenful> held) {
       Application::shared().setKeyWindowQuery([held](Application&) { return held->window; });
     },
     [] { Application::shared().setKeyWindowQuery(nullptr); }},
    {"text measurer",
     [](std::shared_ptr<Screenful> held) { TextMeasurer::install(std::make_shared<HoldingMeasurer>(std::move(held))); },
     [] { TextMeasurer::install(nullptr); }},
};

// Beside the type, where gtest's lookup finds it: a failure names the part, not its bytes.
void PrintTo(const ReplacedPart& part, std::ostream* os) { *os << part.name; }

}  // namespace

class ReplacingAPart : public testing::TestWithParam<ReplacedPart> {
 protected:
  testsupport::ScopedUIReset reset;
};

TEST_P(ReplacingAPart, LetsTheOldOneGoOutsideTheLayersLocks) {
  const ReplacedPart& part = GetParam();
  auto screen = std::make_shared<Screenful>();
  // Taken before the move, this pointer is only compared afterwards.
  Window* window = screen->window.get();
  part.install(std::move(screen));
  runWithoutDeadlock(part.replace, std::string("replacing the ") + part.name);
  // The screen's destruction must have taken its window out of the list.
  for (auto& listed : Application::shared().windows()) EXPECT_NE(listed.get(), window) << "the held screen went";
}

INSTANTIATE_TEST_SUITE_P(Parts, ReplacingAPart, testing::ValuesIn(kReplacedParts), testsupport::CaseName());

namespace {

// A screen that writes down the size it is told of and the screen's bounds at that moment.
class TurningController : public ViewController {
 public:
  // Holds log by reference, so the log must outlive the controller.
  explicit TurningController(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  // Records the new size next to the screen's bounds at the moment of the call, then runs the base
  // behaviour.
  void viewWillTransitionToSize(Size size) override {
    auto bounds = Screen::main()->bounds();
    log_.push_back(fmt::format("{} to {}x{} from {}x{}", name_, size.width, size.height, bounds.width(), bounds.height()));
    ViewController::viewWillTransitionToSize(size);
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

TEST(RotationTest, ScreensHearTheNewSizeFirstThenWindowsTurnAndTheNotificationFollows) {
  testsupport::ScopedUIReset reset;
  // Portrait at 375x812, so landscape swaps this to 812x375.
  Screen::main()->setBounds(Rect(0, 0, 375, 812));
  Screen::main()->setOrientation(InterfaceOrientation::Portrait);
  std::vector<std::string> log;
  auto root = std::make_shared<TurningController>(log, "root");
  auto child = std::make_shared<TurningController>(log, "child");
  auto presented = std::make_shared<TurningController>(log, "presented");
  root->addChildViewController(child);
  auto full = std::make_shared<Window>(Rect(0, 0, 375, 812));
  full->setRootViewController(root);
  full->makeKeyAndVisible();
  root->presentViewController(presented, false);
  auto small = std::make_shared<Window>(Rect(0, 270, 50, 50));
  small->setHidden(false);
  auto token = foundation::NotificationCenter::defaultCenter().addObserver(
      kDeviceOrientationDidChangeNotification, nullptr, [&](const foundation::Notification&) {
        auto bounds = Screen::main()->bounds();
        log.push_back(fmt::format("notified at {}x{}", bounds.width(), bounds.height()));
      });

  Application::shared().rotateTo(InterfaceOrientation::LandscapeLeft);
  foundation::NotificationCenter::defaultCenter().removeObserver(token);

  // Root, then its child, then the presented screen each hear the new size while the screen still
  // reports 375x812. The notification comes after the bounds have turned.
  EXPECT_EQ(log, (std::vector<std::string>{"root to 812x375 from 375x812", "child to 812x375 from 375x812",
                                           "presented to 812x375 from 375x812", "notified at 812x375"}));
  EXPECT_EQ(Screen::main()->orientation(), InterfaceOrientation::LandscapeLeft);
  EXPECT_EQ(full->frame(), Rect(0, 0, 812, 375));
  EXPECT_EQ(root->view()->frame(), Rect(0, 0, 812, 375));
  EXPECT_EQ(small->frame(), Rect(0, 270, 50, 50)) << "only windows that filled the screen follow it";
  // Dismissed without animation, so no presented screen is left behind.
  root->dismissViewController(false);
}

}  // namespace
