// The screens' movements as a player sees them: on the manual clock, a picture at the start of a
// movement, half-way and at the end. Half-way the picture shows neither end and what moves
// stands where the movement's curve puts it, within a pixel; the model holds its final values
// all along, and the screen's completion runs at the end and not before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "AssistantPanelFixture.h"
#include "channel-sdk/account/QZAlterLoginVC.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/ui-kit/BVOWindowManager.h"
#include "channel-sdk/ui-kit/QZBaseNav.h"
#include "channel-sdk/ui-kit/QZBaseVC.h"
#include "channel-sdk/usercenter/BVOHelperBtn.h"
#include "channel-sdk/usercenter/panel/QZSubPage.h"
#include "channel-sdk/usercenter/panel/QZSuHomeMsgVC.h"
#include "speed-tool/AccTouch.h"
#include "support/net/NetTestSupport.h"
#include "ui/AnimationCurve.h"
#include "ui/Application.h"
#include "ui/Renderer.h"

namespace {

constexpr std::uint32_t kGround = 0xFFFFFFFFu;  // the game's screen behind everything
constexpr double kDockSeconds = 0.1;            // how long the floating ball takes to dock

// How one movement shows: a number read from a picture (a place in points, or a dim's strength
// in colour steps), what it reads at the start and at the end, and the curve between them.
struct Movement {
  double duration = 0;
  ui::AnimationCurve curve;
  std::function<double(const ui::Image&)> measure;
  double from = 0;
  double to = 0;
  std::function<bool()> modelAtEnd;
  std::function<bool()> completed;  // null when the movement has no completion
};

class ScreenMovement;

struct MovementCase {
  const char* name;
  std::function<Movement(ScreenMovement&)> start;
};

void PrintTo(const MovementCase& c, std::ostream* os) { *os << c.name; }

// The dim over the game's white screen at a point: 0 undimmed, 255 black.
double dimAt(const ui::Image& image, int x, int y) { return 255 - ((image.pixel(x, y) >> 16) & 0xFF); }

// The leftmost and rightmost columns in a band of rows where something other than the game's
// screen shows: where a ball stands.
std::pair<int, int> inkColumns(const ui::Image& image, int top, int bottom) {
  int left = image.pixelWidth(), right = -1;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < image.pixelWidth(); ++x) {
      if (image.pixel(x, y) == kGround) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  return {left, right};
}

// How far a picture has gone from `from` to `to`, in percent: how much colour it has changed
// from `from`'s, against all the colour `to` differs by. A cross-fade goes along it evenly.
double percentOfTheWay(const ui::Image& image, const ui::Image& from, const ui::Image& to) {
  double moved = 0, whole = 0;
  for (int y = 0; y < image.pixelHeight(); ++y) {
    for (int x = 0; x < image.pixelWidth(); ++x) {
      for (int shift : {0, 8, 16}) {
        auto channel = [&](const ui::Image& picture) { return static_cast<double>((picture.pixel(x, y) >> shift) & 0xFF); };
        moved += std::abs(channel(image) - channel(from));
        whole += std::abs(channel(to) - channel(from));
      }
    }
  }
  return whole > 0 ? 100 * moved / whole : 0;
}

bool samePicture(const ui::Image& a, const ui::Image& b) {
  for (int y = 0; y < a.pixelHeight(); ++y) {
    for (int x = 0; x < a.pixelWidth(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
    }
  }
  return true;
}

class ScreenMovement : public paneltest::AssistantPanelTest, public testing::WithParamInterface<MovementCase> {
 public:
  void SetUp() override {
    AssistantPanelTest::SetUp();
    game_->view()->setBackgroundColor(ui::Color::white());
    ShareVale::sharedInstance()->setLoginStyle(0);
    AccTouch::getInstance()->setHidden(true);
    BVOHelperBtn::resetShared();
  }

  void TearDown() override {
    if (auto open = QZAlterLoginVC::openWindow()) {
      open->keyWindow()->setHidden(true);
      open->setKeyWindow(nullptr);
    }
    if (BVOHelperBtn::isCreate()) {
      auto ball = BVOHelperBtn::shared();
      ball->stopTimer();
      BVOWindowManager::destroyWindowForKey(ball->md5Key());
    }
    BVOHelperBtn::resetShared();
    auto speedBall = AccTouch::getInstance();
    speedBall->cancelHiddenAndResetTimer();
    speedBall->setHidden(true);
    AssistantPanelTest::TearDown();
  }

  // Lets the screen's own movements and requests end before the one under test starts.
  void rest(double seconds) {
    clock_.advance(seconds);
    ASSERT_TRUE(testsupport::waitForNetworkIdle()) << "the screen's requests have ended";
    window_->layoutIfNeeded();
  }

  std::shared_ptr<ui::Image> picture(const std::string& stage) {
    auto image = ui::Renderer().renderScreen(1);
    image->writePng(picturePath(std::string("movement-") + GetParam().name + "-" + stage + ".png"));
    return image;
  }

  // --- the screens

  Movement loginWindowFadesIn() {
    QZAlterLoginVC::loadAlterLoginVCResultSuccess(nullptr, nullptr);
    auto screen = QZAlterLoginVC::openWindow();
    EXPECT_TRUE(screen);
    auto window = screen ? screen->keyWindow() : nullptr;
    return {QZAlterLoginVC::kFadeDuration,
            ui::AnimationCurve(),
            [](const ui::Image& image) { return dimAt(image, 3, 3); },
            0,
            255 * QZAlterLoginVC::kDimAlpha,
            [window] { return window && window->backgroundColor() == ui::Color::black(QZAlterLoginVC::kDimAlpha); },
            nullptr};
  }

  Movement loginWindowFadesOut() {
    QZAlterLoginVC::loadAlterLoginVCResultSuccess(nullptr, nullptr);
    auto screen = QZAlterLoginVC::openWindow();
    EXPECT_TRUE(screen);
    if (!screen) return {};
    rest(1);
    auto window = screen->keyWindow();
    screen->goBackToPreviousWindow();
    return {QZAlterLoginVC::kFadeDuration,
            ui::AnimationCurve(),
            [](const ui::Image& image) { return dimAt(image, 3, 3); },
            255 * QZAlterLoginVC::kDimAlpha,
            0,
            [window] { return window->backgroundColor() == ui::Color::clear(); },
            [window] { return window->isHidden(); }};
  }

  Movement panelPageSlidesIn() {
    std::shared_ptr<ui::Image> bare;
    auto page = openMessages(bare);
    if (!page) return {};
    return pageSlide(page, bare, QZSubPage::kSlideDistance, 0,
                     [page] { return page->view()->transform().isIdentity(); }, nullptr);
  }

  Movement panelPageSlidesOut() {
    std::shared_ptr<ui::Image> bare;
    auto page = std::dynamic_pointer_cast<QZSuHomeMsgVC>(openMessages(bare));
    EXPECT_TRUE(page);
    if (!page) return {};
    rest(QZSubPage::kSlideDuration + 0.1);
    page->goBack();
    auto view = page->view();
    return pageSlide(page, bare, 0, QZSubPage::kSlideDistance,
                     [view] { return view->transform() == ui::Transform::translation(QZSubPage::kSlideDistance, 0); },
                     [view] { return view->superview() == nullptr; });
  }

  // The panel's messages list from its home page; bare: the panel before the list came.
  std::shared_ptr<ui::ViewController> openMessages(std::shared_ptr<ui::Image>& bare) {
    openPanel();
    EXPECT_TRUE(home());
    if (!home()) return nullptr;
    bare = ui::Renderer().renderScreen(1);
    home()->loadMsgVC();
    return panel_->childViewControllers().back();
  }

  Movement pageSlide(const std::shared_ptr<ui::ViewController>& page, const std::shared_ptr<ui::Image>& bare,
                     double from, double to, std::function<bool()> modelAtEnd, std::function<bool()> completed) {
    // The page's left edge: the first column of its title bar's row, across the card, where
    // the picture is not the panel without the page.
    auto card = page->view()->superview();
    const ui::Rect onScreen = card->convertRectToView(card->bounds(), nullptr);
    const int row = static_cast<int>(onScreen.minY()) + 6;
    return {QZSubPage::kSlideDuration,
            ui::AnimationCurve::spring(1, 0, QZSubPage::kSlideDuration),
            [bare, onScreen, row](const ui::Image& image) {
              int x = static_cast<int>(onScreen.minX());
              while (x < onScreen.maxX() && image.pixel(x, row) == bare->pixel(x, row)) ++x;
              return x - onScreen.minX();
            },
            from,
            to,
            std::move(modelAtEnd),
            std::move(completed)};
  }

  Movement panelFadesOut() {
    auto bare = ui::Renderer().renderScreen(1);
    // Opened as the ball opens it, with its way of coming and going.
    BVOHelperBtn::shared()->doShowHelperVC();
    auto panel = std::dynamic_pointer_cast<QZSuspendVC>(game_->presentedViewController());
    EXPECT_TRUE(panel) << "the ball opened the panel over the game";
    if (!panel) return {};
    rest(1);
    rest(1);
    auto open = ui::Renderer().renderScreen(1);
    panel->goBackGameVC();
    return {ui::ViewController::kTransitionDuration,
            ui::AnimationCurve(),
            [open, bare](const ui::Image& image) { return percentOfTheWay(image, *open, *bare); },
            0,
            100,
            [this, panel] { return !game_->presentedViewController() && !panel->view()->superview(); },
            nullptr};
  }

  // The channel's navigation screen over the game, its first screen in one colour; the page
  // pushed on it in another.
  std::shared_ptr<QZBaseNav> openNavigation() {
    auto first = std::make_shared<QZBaseVC>();
    first->view()->setBackgroundColor(ui::Color::fromRGB255(40, 40, 200));
    auto nav = std::make_shared<QZBaseNav>(first);
    game_->presentViewController(nav, false);
    nav->view()->layoutIfNeeded();
    return nav;
  }

  std::shared_ptr<QZBaseVC> page() {
    auto page = std::make_shared<QZBaseVC>();
    page->view()->setBackgroundColor(ui::Color::fromRGB255(200, 40, 40));
    return page;
  }

  // Where the page's left edge is drawn across the middle row (the width when it is off).
  static std::function<double(const ui::Image&)> pageLeftEdge() {
    return [](const ui::Image& image) {
      const int row = image.pixelHeight() / 2;
      int x = 0;
      while (x < image.pixelWidth() && image.pixel(x, row) != 0xFFC82828u) ++x;
      return static_cast<double>(x);
    };
  }

  Movement pagePushedSlidesIn() {
    auto nav = openNavigation();
    auto pushed = page();
    nav->pushViewController(pushed, true);
    return {ui::ViewController::kTransitionDuration,
            ui::AnimationCurve(),
            pageLeftEdge(),
            window_->bounds().width(),
            0,
            [nav, pushed] { return nav->topViewController() == pushed && pushed->view()->window(); },
            [nav] { return !nav->isTransitioning(); }};
  }

  Movement pagePoppedSlidesOut() {
    auto nav = openNavigation();
    auto pushed = page();
    nav->pushViewController(pushed, false);
    // The page's own back action.
    pushed->popAction();
    return {ui::ViewController::kTransitionDuration,
            ui::AnimationCurve(),
            pageLeftEdge(),
            0,
            window_->bounds().width(),
            [nav, pushed] { return nav->viewControllers().size() == 1 && !pushed->view()->superview(); },
            [nav] { return !nav->isTransitioning(); }};
  }

  Movement ballDocks() {
    auto ball = BVOHelperBtn::shared();
    ball->create();
    auto window = BVOWindowManager::windowForKey(ball->md5Key());
    EXPECT_TRUE(window);
    if (!window) return {};
    rest(1);
    // Dragged from its place half hidden at the right edge to near the left edge, where the
    // finger rests until the ball has caught up, and let go there: it docks half hidden.
    auto& app = ui::Application::shared();
    const ui::Point c = window->center();
    app.sendTouch(ui::Touch::Phase::Began, {c.x - 10, c.y});
    app.sendTouch(ui::Touch::Phase::Moved, {c.x - 20, c.y});
    app.sendTouch(ui::Touch::Phase::Moved, {40, c.y});
    rest(1);
    app.sendTouch(ui::Touch::Phase::Ended, {40, c.y});
    const ui::Rect frame = window->frame();
    const int top = static_cast<int>(frame.minY()) + 5, bottom = static_cast<int>(frame.maxY()) - 5;
    return {kDockSeconds,
            ui::AnimationCurve(),
            [top, bottom](const ui::Image& image) { return inkColumns(image, top, bottom).second + 1.0; },
            40 + frame.width() / 2,
            frame.width() / 2,
            [window] { return window->center().x == 0; },
            nullptr};
  }

  Movement speedBallSnaps() {
    auto ball = AccTouch::getInstance();
    ball->setHidden(false);
    // Let go at (100, 200) on the way across: it snaps to the left side.
    ball->setCenter({100, 200});
    ball->changBoundsabovePanPoint({100, 200});
    const double centre = ball->center().x;
    return {AccTouch::kSnapDuration,
            ui::AnimationCurve(),
            [](const ui::Image& image) {
              auto [left, right] = inkColumns(image, 190, 210);
              return (left + right + 1) / 2.0;
            },
            100,
            centre,
            [ball, centre] { return ball->center() == ui::Point{centre, 200}; },
            [ball] { return ball->timer() != nullptr; }};
  }
};

TEST_P(ScreenMovement, IsDrawnAlongItsCurveWhileTheModelHoldsTheEnd) {
  Movement m;
  ASSERT_NO_FATAL_FAILURE(m = GetParam().start(*this));
  ASSERT_TRUE(m.measure) << "the screen did not start its movement";
  auto completedYet = [&] { return m.completed && m.completed(); };

  auto start = picture("start");
  EXPECT_TRUE(m.modelAtEnd()) << "the model holds the end from the start";
  EXPECT_FALSE(completedYet());
  clock_.advance(m.duration / 2);
  auto half = picture("half");
  EXPECT_TRUE(m.modelAtEnd()) << "and half-way";
  EXPECT_FALSE(completedYet());
  clock_.advance(m.duration / 2);
  auto end = picture("end");
  EXPECT_TRUE(m.modelAtEnd());
  if (m.completed) {
    EXPECT_TRUE(m.completed()) << "completed at the end";
  }

  const double atStart = m.measure(*start), atHalf = m.measure(*half), atEnd = m.measure(*end);
  EXPECT_NEAR(atStart, m.from, 1);
  EXPECT_NEAR(atEnd, m.to, 1);
  // Measured from the start picture, so an edge's shading counts alike in both.
  EXPECT_NEAR(atHalf - atStart, (m.to - m.from) * m.curve.valueAt(0.5), 1) << "half-way along the curve";
  EXPECT_FALSE(samePicture(*half, *start));
  EXPECT_FALSE(samePicture(*half, *end));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenMovement,
    testing::Values(MovementCase{"login window fades in", &ScreenMovement::loginWindowFadesIn},
                    MovementCase{"login window fades out", &ScreenMovement::loginWindowFadesOut},
                    MovementCase{"panel page slides in", &ScreenMovement::panelPageSlidesIn},
                    MovementCase{"panel page slides out", &ScreenMovement::panelPageSlidesOut},
                    MovementCase{"panel fades out", &ScreenMovement::panelFadesOut},
                    MovementCase{"page pushed slides in", &ScreenMovement::pagePushedSlidesIn},
                    MovementCase{"page popped slides out", &ScreenMovement::pagePoppedSlidesOut},
                    MovementCase{"ball docks", &ScreenMovement::ballDocks},
                    MovementCase{"speed ball snaps", &ScreenMovement::speedBallSnaps}),
    testsupport::CaseName());

}  // namespace
