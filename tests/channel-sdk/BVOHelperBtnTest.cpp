// The floating ball: its window, drag and docking, taps and the assistant panel, and the
// minors' play-time countdown with its uploads and block view.
#include "channel-sdk/usercenter/BVOHelperBtn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "PostLoginFixture.h"
#include "channel-sdk/api/QZLoginAPI.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/entry/QeltSDK.h"
#include "channel-sdk/ui-kit/BundleImage.h"
#include "channel-sdk/ui-kit/BVOWindowManager.h"
#include "channel-sdk/usercenter/BVOSuspensionViewController.h"
#include "channel-sdk/usercenter/QZGameOverView.h"
#include "channel-sdk/usercenter/QZSuspendVC.h"
#include "foundation/DispatchQueue.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/ValueText.h"
#include "support/HeldQueue.h"
#include "support/TestSupport.h"
#include "support/net/NetTestSupport.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"

namespace {

using foundation::Value;

// The request path of the online-time uploads, as counted by uploads().
constexpr const char* kUpload = "login/setTime";
// The wall-clock second the countdown tests start at.
constexpr double kNow = 1765700000;

// Turns a reply dictionary into the login result that the ball reads its play-time rules from.
std::shared_ptr<LoginResult> loginReply(const Value& dic) { return LoginResult::responseWithDic(dic); }

// A minor's login reply whose allowed time ends left seconds after kNow.
std::shared_ptr<LoginResult> minorWithSecondsLeft(double left) {
  // lmit is in milliseconds, with no decimals. For 600 seconds left that is (1765700000 + 600) ×
  // 1000 = 1765700600000. frz 1 and nrz "2" make the reply a counted minor's, as MinorsRulesTest
  // shows.
  return loginReply({{"z", "1"}, {"frz", 1}, {"nrz", "2"}, {"lmit", foundation::format("%.0f", (kNow + left) * 1000)}});
}

class BallTest : public postlogin::PostLoginTest {
 protected:
  void SetUp() override {
    PostLoginTest::SetUp();
    // The game's own screen in the game's window.
    window_->setRootViewController(std::make_shared<ui::ViewController>());
    // The shared ball is dropped so each test starts with no ball and no window.
    BVOHelperBtn::resetShared();
  }

  void TearDown() override {
    // The countdown is stopped and the ball's window destroyed by its key before the shared ball
    // is reset, so neither outlives the test.
    if (ball_) {
      ball_->stopTimer();
      BVOWindowManager::destroyWindowForKey(ball_->md5Key());
    }
    BVOHelperBtn::resetShared();
    PostLoginTest::TearDown();
  }

  // The ball and its window, as the first login makes them.
  void makeBall() {
    ball_ = BVOHelperBtn::shared();
    ball_->create();
  }

  // The ball's window is kept in the window manager under the ball's md5Key.
  std::shared_ptr<ui::Window> ballWindow() const { return BVOWindowManager::windowForKey(ball_->md5Key()); }
  ui::Point centre() const { return ballWindow()->center(); }

  // Drags the ball by its middle until its centre stands at target (screen points), and lets go.
  testing::AssertionResult dragTo(ui::Point target) {
    const ui::Point c = centre();
    // The pan starts at (30, 30), the middle of the 60-point ball, and ends moved by target minus
    // centre. From the first centre (480, 130) to (440, 160), it ends at (-10, 60).
    return testsupport::pan(ball_, {30, 30}, {30 + target.x - c.x, 30 + target.y - c.y});
  }

  std::vector<std::shared_ptr<ui::View>> blockViews() const {
    // Collects every block view that findViews finds when given no root view.
    return testsupport::findViews(nullptr, [](const ui::View& v) { return dynamic_cast<const QZGameOverView*>(&v); });
  }

  // Runs the main queue's work posted so far. It asserts: call it through
  // ASSERT_NO_FATAL_FAILURE.
  void drainMain() {
    bool ran = false;
    // The main queue runs its work in order, so once this marker has run, everything posted before
    // it has run too.
    foundation::DispatchQueue::main()->async([&] { ran = true; });
    ASSERT_TRUE(testsupport::waitFor([&] { return ran; })) << "waited for the main queue's work posted so far";
  }

  // The online-time uploads the stand-in has received: idle() first, so the work sent so far
  // is done.
  std::size_t uploads() const { return server.requestCount(kUpload); }

  void writePanelStoryboard() {
    // A storyboard whose only scene is a bare QZSuspendVC, enough for the ball's tap to build a
    // panel.
    writeBundleFile("QZSDK.bundle/QZSuspendVC.json",
                    R"({"kind": "storyboard", "initial": "QZSuspendVC",
                        "scenes": {"QZSuspendVC": {"class": "QZSuspendVC", "view": {"class": "View"}}}})");
  }

  std::shared_ptr<BVOHelperBtn> ball_;
};

// ---------------------------------------------------------------------------------------------
// The ball and its window.

TEST_F(BallTest, TheFirstLoginBuildsTheBallsWindowAtTheRightEdge) {
  EXPECT_FALSE(BVOHelperBtn::isCreate());
  ball_ = BVOHelperBtn::shared();
  EXPECT_EQ(ball_, BVOHelperBtn::shared());
  // A frame at x 450 with width 60 puts the centre at 480, on the right edge of the 480-point
  // screen.
  EXPECT_EQ(ball_->frame(), ui::Rect(450, 100, 60, 60)) << "its centre on the right edge";
  EXPECT_EQ(ball_->status(), BVOHelperBtn::kStatusDocked);
  // show does nothing before create, and it creates nothing either.
  BVOHelperBtn::show();  // nothing to show before the window exists
  EXPECT_FALSE(BVOHelperBtn::isCreate());

  ball_->create();
  auto window = ballWindow();
  ASSERT_TRUE(window);
  EXPECT_TRUE(BVOHelperBtn::isCreate());
  EXPECT_EQ(window->frame(), ui::Rect(450, 100, 60, 60));
  // After create, the window takes the ball's frame and the ball sits at the window's origin.
  EXPECT_EQ(ball_->frame(), ui::Rect(0, 0, 60, 60));
  EXPECT_EQ(ball_->superview(), window);
  EXPECT_EQ(window->windowLevel(), ui::WindowLevelAlert * 2);
  EXPECT_TRUE(std::dynamic_pointer_cast<BVOSuspensionViewController>(window->rootViewController()));
  EXPECT_TRUE(window->clipsToBounds());
  EXPECT_FALSE(window->isHidden());
  // The ball's window is shown without becoming key, so the game's window keeps the keyboard.
  EXPECT_TRUE(window_->isKeyWindow()) << "the ball does not take the game's keyboard";
  EXPECT_EQ(BVOWindowManager::topWindow(), window_) << "a small window is never the top window";
}

// The icon's middle ring: orange on the stand-in's icon, grey on the bundle's stop icon.
std::uint32_t iconRingPixel(const std::shared_ptr<const ui::Image>& image) { return image ? image->pixel(60, 20) : 0; }

TEST_F(BallTest, TheIconComesFromTheChannelsWebHostWhileTheActivityIndicatorShows) {
  // The upload time must lie between the seconds read before and after the exchange, so the
  // earlier bound is taken here.
  const double before = foundation::wallClockSeconds();
  ball_ = BVOHelperBtn::shared();
  EXPECT_TRUE(ui::Application::shared().isNetworkActivityIndicatorVisible());
  ASSERT_NO_FATAL_FAILURE(idle()) << "the icon's exchange";
  EXPECT_FALSE(ui::Application::shared().isNetworkActivityIndicatorVisible());
  auto icon = ball_->backgroundImageForState(ui::ControlStateNormal);
  ASSERT_TRUE(icon);
  EXPECT_NE(iconRingPixel(icon), iconRingPixel(BundleImage::named(BVOHelperBtn::kStopIconName)));
  auto asked = server.requests(sandbox::ChannelApiServer::kFloatIconPath);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].method, "GET");
  EXPECT_EQ(asked[0].field("ag"), ShareVale::sharedInstance()->chanelid());
  const double time = foundation::doubleValue(asked[0].field("time"));
  // The time field is in whole seconds, so the bounds are rounded too.
  EXPECT_GE(time, std::round(before));
  EXPECT_LE(time, std::round(foundation::wallClockSeconds()));
}

TEST_F(BallTest, WithoutItsIconTheBallShowsTheStopIcon) {
  // With the icon answering 404, the ball falls back to the bundle's stop icon.
  server.script(sandbox::ChannelApiServer::kFloatIconPath, sandbox::Reply::text("gone", "text/plain", 404));
  ball_ = BVOHelperBtn::shared();
  ASSERT_NO_FATAL_FAILURE(idle()) << "the icon's exchange";
  auto icon = ball_->backgroundImageForState(ui::ControlStateNormal);
  ASSERT_TRUE(icon);
  EXPECT_EQ(iconRingPixel(icon), iconRingPixel(BundleImage::named(BVOHelperBtn::kStopIconName)));
  EXPECT_FALSE(ui::Application::shared().isNetworkActivityIndicatorVisible());
}

TEST_F(BallTest, ShowHideAndDestroyActOnTheBallsWindow) {
  makeBall();
  BVOHelperBtn::hide();
  EXPECT_TRUE(ballWindow()->isHidden());
  BVOHelperBtn::show();
  EXPECT_FALSE(ballWindow()->isHidden());
  // distory removes the window from the manager, so isCreate and the window lookup both report
  // nothing.
  BVOHelperBtn::distory();
  EXPECT_FALSE(BVOHelperBtn::isCreate());
  EXPECT_EQ(ballWindow(), nullptr);
}

TEST_F(BallTest, TheRegistryKeyIsTheDigestOfTheFirstDescriptionAndStays) {
  ball_ = BVOHelperBtn::shared();
  const std::string key = ball_->md5Key();
  EXPECT_EQ(key, ball_->getCurrentMd5Key());
  // The key is 32 uppercase hex digits.
  EXPECT_EQ(key.size(), 32u);
  EXPECT_EQ(key.find_first_not_of("0123456789ABCDEF"), std::string::npos) << key;
  EXPECT_NE(ball_->description().find("<BVOHelperBtn: 0x"), std::string::npos) << ball_->description();

  // The description includes the frame, so moving the ball changes the fresh digest. md5Key keeps
  // the first one, so the window stays findable.
  ball_->setFrame(ui::Rect(1, 2, 60, 60));
  EXPECT_NE(ball_->getCurrentMd5Key(), key) << "the description shows the frame";
  EXPECT_EQ(ball_->md5Key(), key);
}

// ---------------------------------------------------------------------------------------------
// Dragging and docking.

struct DockCase {
  const char* name;
  // The screen is set before the ball is made. safeBottom is the bottom safe inset, and status is
  // 0 where the ball ends at an edge and 1 where it stays in view.
  ui::Size screen;
  double safeBottom;
  ui::Point releasedAt;
  // The btnAnimations code for the edge chosen. The cases read it as 0 left, 1 top, 2 right, 3
  // bottom and 4 staying put.
  std::int32_t direction;
  ui::Point restsAt;
  std::int32_t status;
};

void PrintTo(const DockCase& c, std::ostream* os) { *os << c.name; }

class DockingTest : public BallTest, public testing::WithParamInterface<DockCase> {};

TEST_P(DockingTest, TheReleasedBallDocksToTheNearestEdge) {
  const DockCase& c = GetParam();
  // Screen, inset and game window are set before makeBall, so the ball docks against this screen.
  ui::Screen::main()->setBounds(ui::Rect(0, 0, c.screen.width, c.screen.height));
  ui::Screen::main()->setSafeAreaInsets({0, 0, c.safeBottom, 0});
  window_->setFrame(ui::Screen::main()->bounds());
  makeBall();

  ASSERT_TRUE(dragTo(c.releasedAt));
  EXPECT_EQ(ball_->btnAnimations(), c.direction);
  EXPECT_EQ(centre().x, c.restsAt.x);
  EXPECT_EQ(centre().y, c.restsAt.y);
  EXPECT_EQ(ball_->status(), c.status);
  EXPECT_FALSE(ball_->isMoving());
  EXPECT_EQ(ball_->touchCount(), 0);
}

constexpr ui::Size kLandscape{480, 320};
constexpr ui::Size kPortrait{320, 480};

// Released within 50 points of an edge, the ball docks there half hidden: released at x 430 on a
// 480-wide screen, it rests at 480. At 50 from the bottom, y 270 of 320, it stays where dropped. A
// notched landscape screen (inset 21) keeps a left release shown at x 50.
INSTANTIATE_TEST_SUITE_P(
    Releases, DockingTest,
    testing::Values(
        DockCase{"NearTheRightEdgeHalfHidden", kLandscape, 0, {440, 160}, 2, {480, 160}, 0},
        DockCase{"FiftyFromTheRightStillDocks", kLandscape, 0, {430, 160}, 2, {480, 160}, 0},
        DockCase{"RightAndBottomGoesDown", kLandscape, 0, {450, 300}, 3, {450, 320}, 0},
        DockCase{"RightAndTopGoesUp", kLandscape, 0, {450, 20}, 1, {450, 0}, 0},
        DockCase{"NearTheLeftEdge", kLandscape, 0, {30, 160}, 0, {0, 160}, 0},
        DockCase{"LeftAndTopGoesUp", kLandscape, 0, {40, 20}, 1, {40, 0}, 0},
        DockCase{"LeftAndBottomGoesDown", kLandscape, 0, {40, 300}, 3, {40, 320}, 0},
        DockCase{"NearTheBottom", kLandscape, 0, {240, 290}, 3, {240, 320}, 0},
        DockCase{"FiftyFromTheBottomStaysWhereDropped", kLandscape, 0, {240, 270}, 4, {240, 270}, 1},
        DockCase{"NearTheTop", kLandscape, 0, {240, 30}, 1, {240, 0}, 0},
        DockCase{"InTheMiddleStaysWhereDropped", kLandscape, 0, {240, 160}, 4, {240, 160}, 1},
        DockCase{"NotchedSidewaysLeftStaysShown", kLandscape, 21, {30, 160}, 0, {50, 160}, 1},
        DockCase{"NotchedPortraitLeftDocks", kPortrait, 34, {20, 240}, 0, {0, 240}, 0},
        DockCase{"PortraitTopStaysShown", kPortrait, 0, {160, 30}, 4, {160, 50}, 1},
        DockCase{"PortraitRightDocks", kPortrait, 0, {300, 240}, 2, {320, 240}, 0}),
    testsupport::CaseName());

// ---------------------------------------------------------------------------------------------
// Taps and the assistant panel.

TEST_F(BallTest, ADockedBallComesInOnATapAndTheShownBallOpensThePanel) {
  writePanelStoryboard();
  makeBall();
  std::vector<std::string> failures;
  ball_->setFailedBlock([&](const std::string& message, const std::string& code) { failures.push_back(message + "/" + code); });
  // Ticks run on the main queue, so idle() can settle them.
  ball_->setTickQueue(foundation::DispatchQueue::main());
  ball_->setLoginData(minorWithSecondsLeft(600));
  ball_->startTimerAt(kNow);

  // A release at x 440 docks the ball at 480, half hidden. The first tap brings it in by 50 to 430
  // without moving it vertically.
  ASSERT_TRUE(dragTo({440, 200}));
  EXPECT_EQ(centre().x, 480) << "docked right, half hidden";
  ASSERT_TRUE(testsupport::tap(ball_));
  EXPECT_EQ(ball_->status(), BVOHelperBtn::kStatusShown);
  EXPECT_EQ(centre().x, 430);
  EXPECT_EQ(centre().y, 200);

  // The log is captured only around the second tap, which hides the ball and opens the panel from
  // the game's screen.
  foundation::LogCapture log;
  ASSERT_TRUE(testsupport::tap(ball_));
  EXPECT_TRUE(ballWindow()->isHidden());
  auto panel = std::dynamic_pointer_cast<QZSuspendVC>(window_->rootViewController()->presentedViewController());
  ASSERT_TRUE(panel) << "the panel opens from the game's screen";
  EXPECT_EQ(panel->modalPresentationStyle(), ui::ModalPresentationStyle::Custom);
  EXPECT_EQ(panel->modalTransitionStyle(), ui::ModalTransitionStyle::CrossDissolve);
  EXPECT_TRUE(log.contains("悬浮topwindow = <Window: 0x")) << testing::PrintToString(log.lines());
  EXPECT_TRUE(log.contains("; frame = (0 0; 480 320)>"));
  EXPECT_TRUE(log.contains("悬浮 topwindow rootvc = <ui::ViewController: 0x"));

  // The panel's logout only reports: the countdown goes on and the ball stays hidden.
  auto countdown = ball_->timer();
  ASSERT_TRUE(countdown) << "a minor's countdown runs";
  ASSERT_TRUE(panel->loginOutBlock());
  panel->loginOutBlock()();
  EXPECT_EQ(failures, std::vector<std::string>{"注销/-9"});
  EXPECT_EQ(ball_->timer(), countdown);
  EXPECT_TRUE(countdown->isRunning());
  EXPECT_TRUE(ballWindow()->isHidden());
  // With the block cleared, a second logout adds no failure.
  ball_->setFailedBlock(nullptr);
  panel->loginOutBlock()();
  EXPECT_EQ(failures.size(), 1u);
}

TEST_F(BallTest, AMoveWithinThirtyPointsIsATap) {
  makeBall();
  // A 25-point move stays within 30 points, so the release counts as a tap. The ball comes in to x
  // 430 and keeps its y of 130.
  ASSERT_TRUE(testsupport::pan(ball_, {30, 30}, {30, 55}));
  EXPECT_EQ(ball_->status(), BVOHelperBtn::kStatusShown);
  EXPECT_EQ(centre().x, 430) << "pulled in from the edge, not dragged";
  EXPECT_EQ(centre().y, 130);
}

TEST_F(BallTest, WithoutItsPanelTheBallComesBack) {
  // The storyboard has no scenes, so the second tap cannot build the panel. It logs that, and the
  // ball is shown again with nothing presented.
  writeBundleFile("QZSDK.bundle/QZSuspendVC.json", R"({"kind": "storyboard", "scenes": {}})");
  makeBall();
  ASSERT_TRUE(testsupport::tap(ball_));
  foundation::LogCapture log;
  ASSERT_TRUE(testsupport::tap(ball_));
  EXPECT_TRUE(log.contains("the assistant panel cannot be made"));
  EXPECT_FALSE(ballWindow()->isHidden());
  EXPECT_EQ(window_->rootViewController()->presentedViewController(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The play-time countdown.

struct Checkpoint {
  // At each checkpoint the upload count so far is checked, and whether the block view shows.
  double at;  // seconds after the start
  std::size_t uploads;
  bool blocked;
};

struct CountdownCase {
  const char* name;
  double left;
  std::vector<Checkpoint> checkpoints;
};

void PrintTo(const CountdownCase& c, std::ostream* os) { *os << c.name; }

class CountdownTest : public BallTest, public testing::WithParamInterface<CountdownCase> {};

TEST_P(CountdownTest, UploadsEveryFifteenMinutesAndBlocksAtTheEnd) {
  const CountdownCase& c = GetParam();
  makeBall();
  ball_->setTickQueue(foundation::DispatchQueue::main());
  ball_->setLoginData(minorWithSecondsLeft(c.left));
  ball_->startTimerAt(kNow);
  double elapsed = 0;
  for (const Checkpoint& point : c.checkpoints) {
    // Checkpoints are times since the start, so the clock moves by the gap from the previous one.
    clock_.advance(point.at - elapsed);
    elapsed = point.at;
    ASSERT_NO_FATAL_FAILURE(idle()) << "at " << point.at << " s";
    EXPECT_EQ(uploads(), point.uploads) << "at " << point.at << " s";
    EXPECT_EQ(blockViews().size(), point.blocked ? 1u : 0u) << "at " << point.at << " s";
  }
  // Once blocked, nothing more happens.
  clock_.advance(1000);
  ASSERT_NO_FATAL_FAILURE(idle());
  EXPECT_EQ(uploads(), c.checkpoints.back().uploads);
  ASSERT_EQ(blockViews().size(), 1u);
  ASSERT_EQ(blockViews().front()->window(), window_);
  EXPECT_EQ(blockViews().front()->frame(), ui::Screen::main()->bounds());
}

// An upload falls at each 15-minute mark and at the end. With 905 seconds, one comes at 900
// without blocking and a second at 910 with the block. With 25 seconds, the upload and the block
// come between 20 and 30. Time already used up blocks at 0 without an upload.
INSTANTIATE_TEST_SUITE_P(
    Times, CountdownTest,
    testing::Values(CountdownCase{"AlreadyUsedUp", -5, {{0, 0, true}}},
                    CountdownCase{"EndingNow", 0, {{0, 0, true}}},
                    CountdownCase{"TwentyFiveSeconds", 25, {{0, 0, false}, {20, 0, false}, {30, 1, true}}},
                    CountdownCase{"FifteenMinutes", 900, {{890, 0, false}, {900, 1, true}}},
                    CountdownCase{"FifteenMinutesAndFive", 905, {{890, 0, false}, {900, 1, false}, {910, 2, true}}}),
    testsupport::CaseName());

TEST_F(BallTest, TheCountdownRunsOnTheGlobalQueueByDefault) {
  makeBall();
  ball_->setLoginData(minorWithSecondsLeft(25));
  ball_->startTimerAt(kNow);
  // Three 10-second steps pass the 25-second end. The ticks run off the main queue, so the block
  // view is polled for.
  for (int i = 0; i < 3; ++i) clock_.advance(10);
  ASSERT_TRUE(testsupport::waitFor([&] { return blockViews().size() == 1; })) << "waited for the block view";
  ASSERT_NO_FATAL_FAILURE(idle());
  EXPECT_EQ(uploads(), 1u);
}

// The first countdown would end at 25 seconds. At 10 seconds a second login moves the end to kNow
// + 110 and stops the first. So nothing happens by 40 seconds, and the block and its one upload
// come by 120.
TEST_F(BallTest, ASecondLoginReplacesTheCountdown) {
  makeBall();
  ball_->setTickQueue(foundation::DispatchQueue::main());
  ball_->setLoginData(minorWithSecondsLeft(25));
  ball_->startTimerAt(kNow);
  clock_.advance(10);
  auto first = ball_->timer();
  ASSERT_TRUE(first) << "the first login's countdown";
  ball_->setLoginData(minorWithSecondsLeft(10 + 100));
  ball_->startTimerAt(kNow + 10);
  EXPECT_FALSE(first->isRunning());
  clock_.advance(30);
  EXPECT_TRUE(blockViews().empty()) << "the first login's end passed unnoticed";
  clock_.advance(80);
  EXPECT_EQ(blockViews().size(), 1u);
  ASSERT_NO_FATAL_FAILURE(idle());
  EXPECT_EQ(uploads(), 1u);
}

// Between a tick and the work it sends to the main queue, the countdown is replaced or stopped.
struct InterruptionCase {
  const char* name;
  // interrupt runs after the last tick's delivery and before the main-queue work that delivery
  // sent.
  std::function<void(BVOHelperBtn&)> interrupt;
  bool blocked;
  bool logsOut = false;
};

void PrintTo(const InterruptionCase& c, std::ostream* os) { *os << c.name; }

class InterruptedTickTest : public BallTest, public testing::WithParamInterface<InterruptionCase> {};

TEST_P(InterruptedTickTest, TheLastTicksWorkRunsOnlyWhileItsCountdownIsCurrent) {
  makeBall();
  // The held queue keeps the tick work until runPending, so the interruption can be placed after
  // the tick itself.
  auto ticks = std::make_shared<testsupport::HeldQueue>();
  ball_->setTickQueue(ticks);
  ball_->setLoginData(minorWithSecondsLeft(25));
  ball_->startTimerAt(kNow);
  clock_.advance(30);
  // Thirty seconds of beats arrive as one delivery, and its last tick ends the countdown.
  ASSERT_EQ(ticks->runPending(), 1u) << "one delivery carries the four beats";
  ASSERT_TRUE(ball_->timer());
  EXPECT_FALSE(ball_->timer()->isRunning()) << "the last tick cancelled its source";

  GetParam().interrupt(*ball_);
  // The interruption has already happened, so the work queued by the last tick runs only now.
  ASSERT_NO_FATAL_FAILURE(drainMain());
  const std::size_t expected = GetParam().blocked ? 1 : 0;
  EXPECT_EQ(blockViews().size(), expected);
  ASSERT_NO_FATAL_FAILURE(idle());
  EXPECT_EQ(uploads(), expected);
  if (GetParam().logsOut) {
    ASSERT_TRUE(testsupport::waitFor([&] { return shows("退出成功"); })) << "waited for the logout's reply";
  }
}

// Uninterrupted, the work blocks and uploads. An adult's login (frz 0, nrz "1") or a logout in
// between leaves neither, and the logout's reply is waited for so it ends within the test.
INSTANTIATE_TEST_SUITE_P(
    Interruptions, InterruptedTickTest,
    testing::Values(InterruptionCase{"Nothing", [](BVOHelperBtn&) {}, true},
                    InterruptionCase{"AnAdultsLogin",
                                     [](BVOHelperBtn& ball) {
                                       ball.setLoginData(loginReply({{"z", "1"}, {"frz", 0}, {"nrz", "1"}}));
                                       ball.startTimerAt(kNow + 30);
                                     },
                                     false},
                    InterruptionCase{"Logout", [](BVOHelperBtn&) { QeltSDK::LoginOut(); }, false, true}),
    testsupport::CaseName());

TEST_F(BallTest, LogoutHidesTheBallAndStopsTheCountdown) {
  makeBall();
  ball_->setTickQueue(foundation::DispatchQueue::main());
  ball_->setLoginData(minorWithSecondsLeft(25));
  ball_->startTimerAt(kNow);
  auto countdown = ball_->timer();
  ASSERT_TRUE(countdown) << "a minor's countdown runs";
  // LoginOut hides the ball, drops the countdown and stops the timer it held.
  QeltSDK::LoginOut();
  EXPECT_TRUE(ballWindow()->isHidden());
  EXPECT_EQ(ball_->timer(), nullptr);
  EXPECT_FALSE(countdown->isRunning());
  // The logout's reply first: its toast goes when the clock moves.
  ASSERT_TRUE(testsupport::waitFor([&] { return shows("退出成功"); })) << "waited for the logout's reply";
  // Sixty seconds pass the 25-second end without a block view.
  clock_.advance(60);
  EXPECT_TRUE(blockViews().empty());
}

// ---------------------------------------------------------------------------------------------
// The minors' rules of the login reply.

struct RulesCase {
  const char* name;
  Value reply;
  bool counts;   // a countdown runs
  bool blocked;  // the block view shows at once
};

void PrintTo(const RulesCase& c, std::ostream* os) { *os << c.name; }

class MinorsRulesTest : public BallTest, public testing::WithParamInterface<RulesCase> {};

// Only frz 1 with nrz "2" and a numeric lmit starts a countdown. A missing or non-numeric lmit
// blocks at once without one, and no case uploads.
TEST_P(MinorsRulesTest, OnlyAMinorsCertifiedAccountIsCounted) {
  makeBall();
  ball_->setTickQueue(foundation::DispatchQueue::main());
  ball_->setLoginData(loginReply(GetParam().reply));
  ball_->startTimerAt(kNow);
  EXPECT_EQ(ball_->timer() != nullptr, GetParam().counts);
  EXPECT_EQ(blockViews().size(), GetParam().blocked ? 1u : 0u);
  ASSERT_NO_FATAL_FAILURE(idle());
  EXPECT_EQ(uploads(), 0u);
}

// An end 600 seconds after kNow, in milliseconds.
const std::string kLaterMs = foundation::format("%.0f", (kNow + 600) * 1000);

INSTANTIATE_TEST_SUITE_P(
    Replies, MinorsRulesTest,
    testing::Values(RulesCase{"MinorCertified", {{"frz", 1}, {"nrz", "2"}, {"lmit", kLaterMs}}, true, false},
                    RulesCase{"NotUnderTheRules", {{"frz", 0}, {"nrz", "2"}, {"lmit", kLaterMs}}, false, false},
                    RulesCase{"NotCertified", {{"frz", 1}, {"nrz", "1"}, {"lmit", kLaterMs}}, false, false},
                    RulesCase{"NoEndTimeBlocksAtOnce", {{"frz", 1}, {"nrz", "2"}}, false, true},
                    RulesCase{"AnEndTimeThatIsNoNumberBlocksAtOnce", {{"frz", 1}, {"nrz", "2"}, {"lmit", "abc"}}, false,
                              true}),
    testsupport::CaseName());

// Far beyond what a double counts down by ones, the count would stand still and look like an
// upload's at every tick.
TEST_F(BallTest, AnEndTimeFarInTheFutureCountsDownLikeAnyOther) {
  makeBall();
  ball_->setTickQueue(foundation::DispatchQueue::main());
  // Both ends lie far past kNow, the second beyond a double's range. After 60 seconds neither has
  // uploaded, and each countdown is still running.
  for (const char* far : {"99999999999999999999999", "1e400"}) {
    ball_->setLoginData(loginReply({{"frz", 1}, {"nrz", "2"}, {"lmit", far}}));
    ball_->startTimerAt(kNow);
    clock_.advance(60);
    ASSERT_NO_FATAL_FAILURE(idle()) << far;
    EXPECT_EQ(uploads(), 0u) << far;
    ASSERT_TRUE(ball_->timer()) << far;
    EXPECT_TRUE(ball_->timer()->isRunning()) << far;
  }
  EXPECT_TRUE(blockViews().empty());
}

TEST_F(BallTest, AMinorsLoginAtTheStandInStartsTheCountdownAndAPlayersDoesNot) {
  makeBall();
  ball_->setTickQueue(foundation::DispatchQueue::main());
  auto login = [&](const std::string& name) {
    std::shared_ptr<LoginResult> reply;
    QZLoginAPI::LonginWithUsername(name, "pw", [&](const std::shared_ptr<LoginResult>& r) { reply = r; }, nullptr);
    ASSERT_TRUE(testsupport::waitFor([&] { return reply != nullptr; })) << "waited for " << name << "'s login";
    ball_->setLoginData(reply);
    ball_->startTimer();
  };
  ASSERT_NO_FATAL_FAILURE(login("player01"));
  EXPECT_EQ(ball_->timer(), nullptr);
  // The minor's account ends between 20 and 30 seconds after its login, as the clock steps show.
  ASSERT_NO_FATAL_FAILURE(login("minor25"));
  ASSERT_NE(ball_->timer(), nullptr);
  clock_.advance(20);
  EXPECT_TRUE(blockViews().empty());
  clock_.advance(10);
  EXPECT_EQ(blockViews().size(), 1u);
  ASSERT_NO_FATAL_FAILURE(idle());
  EXPECT_EQ(uploads(), 1u);
}

// ---------------------------------------------------------------------------------------------
// The block view.

TEST_F(BallTest, TheBlockViewGoesIntoTheGamesWindowAndOutlivesAWindowInFront) {
  // A screen-sized window in front of the game, as the login window is right after a login.
  auto front = std::make_shared<ui::Window>(ui::Screen::main()->bounds());
  // The front window is key and on top, so the block view's placement is tested against it.
  front->makeKeyAndVisible();
  ASSERT_EQ(BVOWindowManager::topWindow(), front);
  makeBall();
  // An end one second past blocks at once. The block view goes into the game's window and outlives
  // the front window.
  ball_->setLoginData(minorWithSecondsLeft(-1));
  ball_->startTimerAt(kNow);
  ASSERT_EQ(blockViews().size(), 1u);
  EXPECT_EQ(blockViews().front()->window(), window_);
  front->setHidden(true);
  front.reset();
  ASSERT_EQ(blockViews().size(), 1u);
  EXPECT_FALSE(window_->isHidden());
}

TEST_F(BallTest, TheBlockViewDimsTheGameUnderANotice) {
  // The block view takes the 480 by 320 screen. Its 300 by 300 notice is centred: (480 − 300) / 2
  // = 90 across and (320 − 300) / 2 = 10 down.
  QZGameOverView block(ui::Screen::main()->bounds());
  EXPECT_EQ(block.frame(), ui::Rect(0, 0, 480, 320));
  EXPECT_EQ(block.backgroundColor(), ui::Color::black(0.2));
  ASSERT_EQ(block.subviews().size(), 1u);
  const auto& panel = block.subviews().front();
  EXPECT_EQ(panel->frame(), ui::Rect(90, 10, 300, 300));
  EXPECT_EQ(panel->cornerRadius(), 8);
  EXPECT_TRUE(panel->clipsToBounds());
  auto title = std::dynamic_pointer_cast<ui::Label>(testsupport::findViewByText(panel, "防沉迷提示"));
  ASSERT_TRUE(title);
  // The title is centred in the 300-point notice, at 150.
  EXPECT_EQ(title->frame().midX(), 150);
  EXPECT_EQ(title->frame().minY(), 15);
  auto message = std::dynamic_pointer_cast<ui::Label>(testsupport::findViewByText(panel, QZGameOverView::kMessage));
  ASSERT_TRUE(message);
  // The message leaves 25 points either side: 25 + 250 + 25 = 300.
  EXPECT_EQ(message->frame(), ui::Rect(25, 100, 250, 100));
  EXPECT_EQ(message->numberOfLines(), 0);
  EXPECT_TRUE(block.isUserInteractionEnabled()) << "it takes the touches meant for the game";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Pictures.

class BallPictureTest : public BallTest {
 protected:
  // A phone held sideways, and a stand-in for the game page: the game's colours and its name.
  void paintGame() {
    // A 736 by 414 landscape screen, with the game's page filling the window under a centred name
    // label.
    ui::Screen::main()->setBounds(ui::Rect(0, 0, 736, 414));
    window_->setFrame(ui::Screen::main()->bounds());
    auto page = window_->rootViewController()->view();
    page->setFrame(window_->bounds());
    page->setBackgroundColor(ui::Color::fromRGB255(24, 60, 96));
    auto name = std::make_shared<ui::Label>(ui::Rect(0, 4, 736, 50));
    name->setText("Orvanta");
    name->setFont(ui::Font::boldSystemFont(40));
    name->setTextColor(ui::Color::white());
    name->setTextAlignment(ui::TextAlignment::Center);
    page->addSubview(name);
  }
};

TEST_F(BallPictureTest, TheBallOverTheGame) {
  paintGame();
  makeBall();
  ASSERT_NO_FATAL_FAILURE(idle()) << "the icon's exchange";
  ASSERT_TRUE(testsupport::tap(ball_));
  // The tap brings the docked ball 50 points in from the 736-point right edge.
  ASSERT_EQ(centre().x, 736 - 50);
  // One second lets the ball's move out from the edge finish before the picture.
  clock_.advance(1);  // out from its edge
  ASSERT_TRUE(ui::snapshot(picturePath("assistant-ball.png")));
}

TEST_F(BallPictureTest, TheBlockViewOverTheGame) {
  paintGame();
  makeBall();
  ASSERT_NO_FATAL_FAILURE(idle()) << "the icon's exchange";
  // No time left blocks at once, so the block view is there for the picture.
  ball_->setLoginData(minorWithSecondsLeft(0));
  ball_->startTimerAt(kNow);
  ASSERT_EQ(blockViews().size(), 1u);
  ASSERT_TRUE(ui::snapshot(picturePath("play-time-block.png")));
}
