/*
 * Floating assistant ball. It is a single shared button inside its own alert-level window, which
 * BVOWindowManager keeps under md5Key; dragging moves the window, not the button. On release the
 * ball either docks half off an edge or stays shown, with status_ and screenFlag_ deciding whether
 * it slides back in. A tap on a docked ball brings it in. A tap on a shown ball hides it and
 * presents the assistant panel from the top window's root screen, showing the ball again when that
 * fails.
 */
#include "channel-sdk/usercenter/BVOHelperBtn.h"

#include <cmath>

#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/ui-kit/BVOWindowManager.h"
#include "channel-sdk/ui-kit/BundleImage.h"
#include "channel-sdk/ui-kit/ScreenShape.h"
#include "channel-sdk/usercenter/BVOSuspensionViewController.h"
#include "channel-sdk/usercenter/QZSuspendVC.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/Singleton.h"
#include "net/ImageLoader.h"
#include "ui/Application.h"
#include "ui/InterfaceFile.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"

namespace {

constexpr double kBallSide = 60;
constexpr double kBallTop = 100;
// How far in from an edge a shown ball's centre stands.
constexpr double kShownInset = 50;
// Within this distance of an edge the released ball docks to it.
constexpr float kDockDistance = 50;
// A drag starts once the finger is this far from the ball's centre.
constexpr float kDragThreshold = 30;
constexpr double kMoveSpeed = 600;  // points a second
constexpr double kDockDuration = 0.1;

// Function-local static, so the holder is made on first use.
foundation::Singleton<BVOHelperBtn>& instance() {
  static foundation::Singleton<BVOHelperBtn> holder;
  return holder;
}

ui::Rect screenBounds() { return ui::Screen::main()->bounds(); }

std::string frameText(const ui::Rect& frame) {
  return foundation::format("frame = (%g %g; %g %g)", frame.minX(), frame.minY(), frame.width(), frame.height());
}

std::string describeWindow(const std::shared_ptr<ui::Window>& window) {
  if (!window) return "(null)";
  return BVOWindow::describe(window->className(), window.get(), frameText(window->frame()));
}

std::string describeScreen(const std::shared_ptr<ui::ViewController>& screen) {
  if (!screen) return "(null)";
  const ui::ViewController& shown = *screen;
  return BVOWindow::describe(BVOWindow::typeName(typeid(shown)), screen.get());
}

}  // namespace

// --- class operations

std::shared_ptr<BVOHelperBtn> BVOHelperBtn::shared() {
  // The factory passed to the holder makes the ball and posts its icon load to the main thread
  // rather than doing it here.
  return instance().get([] {
    auto ball = std::make_shared<BVOHelperBtn>();
    // The icon's view work belongs to the main thread, whichever thread asked first.
    foundation::DispatchQueue::runOnMain([ball] { ball->loadIcon(); });
    return ball;
  });
}

void BVOHelperBtn::resetShared() { instance().reset(); }

// show, hide and distory act on the window that create() saved under the shared ball's md5Key.
void BVOHelperBtn::show() { BVOWindowManager::showWindowForKey(shared()->md5Key()); }

void BVOHelperBtn::hide() { BVOWindowManager::hideWindowForKey(shared()->md5Key()); }

void BVOHelperBtn::distory() { BVOWindowManager::destroyWindowForKey(shared()->md5Key()); }

// True when the manager holds any window at all, not only the ball's.
bool BVOHelperBtn::isCreate() { return !BVOWindowManager::shared()->windowDic().empty(); }

// --- making the ball and its window

BVOHelperBtn::BVOHelperBtn()
    : ui::Button(ui::Rect(screenBounds().width() - kBallSide / 2, kBallTop, kBallSide, kBallSide)) {
  // The ball starts docked: its initial frame puts its centre x on the screen's right edge, half
  // the ball off screen.
  setStatus(kStatusDocked);
  // The ball owns its actions, so the action may hold it plainly.
  addTarget(this, "endDo", ui::ControlEventTouchUpInside, [this](ui::Control&) { endDo(); });
  // Portrait or landscape is recorded at creation, so the first release docks by the matching
  // rule.
  recordScreenStatus();
}

std::string BVOHelperBtn::description() const {
  return describe(className(), this, "baseClass = Button; " + frameText(frame()));
}

std::string BVOHelperBtn::iconURL() {
  // Channel host plus icon path, with the channel id and the current timestamp as query values;
  // the timestamp differs on each call.
  return QZApiConstants::channelHost() + kIconPath + "?ag=" + ShareVale::sharedInstance()->chanelid() +
         "&time=" + URLEncode::getNowTimeTimestamp();
}

void BVOHelperBtn::loadIcon() {
  auto ball = std::static_pointer_cast<BVOHelperBtn>(shared_from_this());
  // The network indicator is on for the load and goes off in the completion, whether or not the
  // load failed.
  ui::Application::shared().setNetworkActivityIndicatorVisible(true);
  net::ImageLoader::shared()->setBackgroundImage(
      ball, ui::ControlStateNormal, iconURL(), nullptr,
      [weak = std::weak_ptr<BVOHelperBtn>(ball)](const std::shared_ptr<ui::Image>&, const std::error_code& error) {
        ui::Application::shared().setNetworkActivityIndicatorVisible(false);
        auto ball = weak.lock();
        // On an error the bundled stop icon becomes the background.
        if (ball && error) ball->setBackgroundImage(BundleImage::named(kStopIconName), ui::ControlStateNormal);
      });
}

void BVOHelperBtn::create() {
  // The window takes the ball's current frame, so it is the window, not the button, that later
  // moves on screen.
  auto window = std::make_shared<ui::Window>(frame());
  window->setWindowLevel(ui::WindowLevelAlert * 2);
  window->setRootViewController(std::make_shared<BVOSuspensionViewController>());
  window->setHidden(false);
  window->setClipsToBounds(true);
  // The button then sits at the window's origin and fills it.
  setFrame(ui::Rect(0, 0, frame().width(), frame().height()));
  window->addSubview(std::static_pointer_cast<BVOHelperBtn>(shared_from_this()));
  // ballWindow, show, hide and distory later find the window under this key.
  BVOWindowManager::saveWindow(window, md5Key());
}

std::shared_ptr<ui::Window> BVOHelperBtn::ballWindow() const { return BVOWindowManager::windowForKey(md5Key()); }

// --- drag, release and docking

void BVOHelperBtn::setStatus(std::int32_t status) {
  // Each status change runs moveWhenTouchToChangesStatus, which only acts when the new status is
  // shown.
  status_ = status;
  moveWhenTouchToChangesStatus();
}

void BVOHelperBtn::touchesMoved(const ui::Touches& touches) {
  if (touches.empty()) return;
  const ui::Touch& touch = touches.front();
  auto window = ballWindow();
  if (!window) return;
  auto top = BVOWindowManager::topWindow();
  const ui::Point p = touch.locationInView(top.get());
  const ui::Point c = window->center();
  // touchCount_ stages: 0 means the first move only arms, 1 waits for the threshold, and 2 drags;
  // endDo resets it to 0.
  if (touchCount_ == 0) {
    touchCount_ = 1;
    return;
  }
  if (touchCount_ == 1) {
    const float distance = static_cast<float>(std::hypot(p.x - c.x, p.y - c.y));
    // Example: a finger 20 points from the window centre does nothing, while at 35 points dragging
    // begins.
    if (distance < kDragThreshold) return;
    touchCount_ = 2;
  }
  // Only a touch on the ball itself drags it; isMoving_ tells endDo to dock rather than treat the
  // release as a tap.
  if (touch.view.lock().get() == this) {
    isMoving_ = true;
    btnAnimations_ = kDirectionNone;
    // The window's centre follows the finger at 600 points a second, so a long jump is animated
    // rather than instant.
    starMoveToCenter(p);
  }
}

void BVOHelperBtn::endDo() {
  touchCount_ = 0;
  recordScreenStatus();
  if (isMoving_) {
    isMoving_ = false;
    // After a drag the release picks a docking edge; without a drag it is a tap.
    btnAnimations_ = checkingDirection();
    startAnimation(btnAnimations_);
    return;
  }
  // A tap on a shown ball opens the panel, and a tap on a docked ball slides it in.
  if (status_ == kStatusShown) {
    doShowHelperVC();
  } else {
    setStatus(kStatusShown);
  }
}

std::int32_t BVOHelperBtn::checkingDirection() {
  auto window = ballWindow();
  if (!window) return kDirectionNone;
  const ui::Rect screen = screenBounds();
  const double cx = window->center().x;
  const double cy = window->center().y;
  // Distances to the right and bottom edges; the distances to the left and top edges are cx and
  // cy.
  const float dR = static_cast<float>(screen.width() - cx);
  const float dB = static_cast<float>(screen.height() - cy);
  // Near the right edge the bottom test comes first, near the left edge the top test.
  if (dR <= kDockDistance) {
    // Example: on a 375 x 812 screen, centre (360, 800) gives dR 15 and dB 12, so bottom wins. At
    // (360, 10), cy 10 < 15 gives top.
    if (dB < dR) return kDirectionBottom;
    if (cy < dR) return kDirectionTop;
    return kDirectionRight;
  }
  if (cx <= kDockDistance) {
    // Example: centre (20, 700) on a screen 812 high gives dB 112, so neither test passes and it
    // docks left.
    if (cy < cx) return kDirectionTop;
    if (cx > dB) return kDirectionBottom;
    return kDirectionLeft;
  }
  // Away from both side edges only a near bottom or top docks; note the strict comparisons here.
  if (dB < kDockDistance) return kDirectionBottom;
  if (cy < kDockDistance) return kDirectionTop;
  return kDirectionNone;
}

void BVOHelperBtn::startAnimation(std::int32_t direction) {
  // With no edge near, the ball stays where it was released and becomes shown.
  if (direction == kDirectionNone) {
    setStatus(kStatusShown);
    return;
  }
  // Docked is set before moving, so setStatus's slide-in check does nothing and the window can end
  // half off screen.
  setStatus(kStatusDocked);
  auto window = ballWindow();
  if (!window) return;
  ui::View::animate(kDockDuration, [&] {
    const ui::Rect screen = screenBounds();
    const ui::Point c = window->center();
    switch (direction) {
      case kDirectionLeft:
        // A notched screen held sideways: the rounded corner would swallow half a ball.
        if (ScreenShape::hasHomeIndicator() && screenFlag_ == 0) {
          // The ball stops 50 points in and counts as shown, so the next tap opens the panel.
          window->setCenter({kShownInset, c.y});
          setStatus(kStatusShown);
        } else {
          window->setCenter({0, c.y});
        }
        break;
      case kDirectionTop:
        // In portrait (screenFlag_ 1) a top dock stops 50 points down and counts as shown; in
        // landscape it docks at y 0.
        if (screenFlag_ == 1) {
          window->setCenter({c.x, kShownInset});
          btnAnimations_ = kDirectionNone;
          setStatus(kStatusShown);
        } else {
          window->setCenter({c.x, 0});
        }
        break;
      // Right and bottom docks put the centre on the edge, half the ball off screen.
      case kDirectionRight: window->setCenter({screen.width(), c.y}); break;
      case kDirectionBottom: window->setCenter({c.x, screen.height()}); break;
      default: break;
    }
  });
}

void BVOHelperBtn::recordScreenStatus() {
  const ui::Rect screen = screenBounds();
  // 1 for portrait, and 0 for landscape or a square screen.
  screenFlag_ = screen.height() > screen.width() ? 1 : 0;
  // A shown ball whose centre sits exactly on an edge is then moved in.
  moveWhenTouchToChangesStatus();
}

void BVOHelperBtn::moveWhenTouchToChangesStatus() {
  // Only a shown ball is brought in; a docked ball keeps its centre on the edge.
  if (status_ != kStatusShown) return;
  auto window = ballWindow();
  if (!window) return;
  // Each test reads the centre again: a ball in a corner comes in along both edges.
  auto screen = [] { return screenBounds(); };
  // The comparisons are exact, so only centres placed on an edge match. Example: centre (0, 300)
  // moves to (50, 300).
  if (window->center().x == 0) starMoveToCenter({kShownInset, window->center().y});
  if (window->center().x == screen().width()) starMoveToCenter({screen().width() - kShownInset, window->center().y});
  if (window->center().y == screen().height()) starMoveToCenter({window->center().x, screen().height() - kShownInset});
  if (window->center().y == 0) starMoveToCenter({window->center().x, kShownInset});
}

void BVOHelperBtn::starMoveToCenter(ui::Point center) {
  auto window = ballWindow();
  if (!window) return;
  const ui::Point from = window->center();
  // The duration is distance over 600 points a second: a 300-point move takes 0.5 s, and a move of
  // zero takes no time.
  const float distance = static_cast<float>(std::hypot(center.x - from.x, center.y - from.y));
  ui::View::animate(distance / kMoveSpeed, [&] { window->setCenter(center); });
}

// --- the assistant panel

void BVOHelperBtn::doShowHelperVC() {
  // The ball is hidden while the panel is up; each failure path below shows it again.
  BVOWindowManager::hideWindowForKey(md5Key());
  std::string error;
  auto storyboard = ui::InterfaceFile::named(kPanelStoryboard, URLEncode::getBundlePath(), &error);
  // A missing file, a missing scene or a screen of another class all leave panel null.
  auto screen = storyboard ? storyboard->instantiateViewController(kPanelStoryboard) : nullptr;
  auto panel = std::dynamic_pointer_cast<QZSuspendVC>(screen);
  if (!panel) {
    // Without its panel the hidden ball would be lost for the rest of the session.
    foundation::log("BVOHelperBtn: the assistant panel cannot be made ({})", error.empty() ? "no such scene" : error);
    BVOWindowManager::showWindowForKey(md5Key());
    return;
  }
  panel->setModalPresentationStyle(ui::ModalPresentationStyle::Custom);
  panel->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
  // The panel's logout only reports; the countdown goes on and the ball stays hidden.
  panel->setLoginOutBlock([weak = std::weak_ptr<BVOHelperBtn>(std::static_pointer_cast<BVOHelperBtn>(shared_from_this()))] {
    auto ball = weak.lock();
    // A ball with no FailedBlock set skips the report.
    if (ball && ball->FailedBlock()) ball->FailedBlock()(kLogoutMessage, kLogoutCode);
  });
  auto top = BVOWindowManager::topWindow();
  auto root = top ? top->rootViewController() : nullptr;
  foundation::log("悬浮topwindow = {}", describeWindow(top));
  foundation::log("悬浮 topwindow rootvc = {}", describeScreen(root));
  // A missing top window also ends here, since root is then null.
  if (!root) {
    foundation::log("BVOHelperBtn: the top window has no root screen to open the assistant panel from");
    BVOWindowManager::showWindowForKey(md5Key());
    return;
  }
  // The panel is presented over the top window's root screen, with a custom style and a
  // cross-dissolve transition.
  root->presentViewController(panel, true);
}
