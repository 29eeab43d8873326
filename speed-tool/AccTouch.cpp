#include "speed-tool/AccTouch.h"

#include <algorithm>
#include <mutex>

#include <foundation/DispatchQueue.h>
#include <foundation/Format.h>
#include <foundation/NotificationCenter.h>
#include <foundation/Value.h>
#include <foundation/ValueText.h>
#include <ui/Application.h>
#include <ui/NavigationController.h>
#include <ui/Screen.h>
#include <ui/ViewController.h>

#include "speed-tool/AccController.h"
#include "speed-tool/AccTool.h"

namespace {

struct Margins {
  double top = 0, bottom = 0, left = 0, right = 0;
};

// The margins kept clear for the screen's orientation; nullopt for an orientation without
// any (the ball then snaps to the projected point unclamped). A notched screen is 812 or 896
// points along its long side as the orientation holds it.
std::optional<Margins> marginsFor(ui::InterfaceOrientation orientation, const ui::Rect& screen) {
  auto notched = [](double side) { return side == 812 || side == 896; };
  switch (orientation) {
    case ui::InterfaceOrientation::Portrait: {
      bool n = notched(screen.height());
      return Margins{n ? 44.0 : 20.0, n ? 34.0 : 0.0, 0, 0};
    }
    case ui::InterfaceOrientation::PortraitUpsideDown: {
      bool n = notched(screen.height());
      return Margins{n ? 34.0 : 0.0, n ? 44.0 : 20.0, 0, 0};
    }
    case ui::InterfaceOrientation::LandscapeRight:
      return Margins{0, 0, notched(screen.width()) ? 44.0 : 20.0, 0};
    case ui::InterfaceOrientation::LandscapeLeft:
      return Margins{0, 0, 0, notched(screen.width()) ? 44.0 : 20.0};
    default:
      return std::nullopt;
  }
}

}  // namespace

std::shared_ptr<AccTouch> AccTouch::getInstance() {
  static std::once_flag once;
  // Never destroyed: the ball stays for the life of the process, and a window destroyed while
  // the process ends would unlist itself from an application that may be gone already.
  static std::shared_ptr<AccTouch>* ball = nullptr;
  std::call_once(once, [] {
    double height = ui::Screen::main()->bounds().height();
    ui::Rect frame(0, height / 3, 50, 50);
    ball = new std::shared_ptr<AccTouch>(std::make_shared<AccTouch>(frame));
    (*ball)->initWithFrame(frame, AccTool::share()->float_icon());
  });
  return *ball;
}

AccTouch::AccTouch(const ui::Rect& frame) : ui::Window(frame) {}

void AccTouch::initWithFrame(const ui::Rect& f, std::shared_ptr<const ui::Image> image) {
  setBackgroundColor(theme_color());
  auto key = ui::Application::shared().keyWindow();
  setWindowLevel(key ? key->windowLevel() : ui::WindowLevelNormal);
  setCornerRadius(f.height() * 0.5);
  setClipsToBounds(true);

  std::weak_ptr<AccTouch> weak = self();
  auto pan = std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
    if (auto ball = weak.lock()) ball->locationChanged(g);
  });
  pan->setDelaysTouchesBegan(true);
  addGestureRecognizer(pan);
  addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
    if (auto ball = weak.lock()) ball->onClick(g);
  }));

  setRootViewController(std::make_shared<ui::ViewController>());
  imageView_ = std::make_shared<ui::ImageView>(
      ui::Rect(f.width() * 0.2, f.height() * 0.2, f.width() * 0.6, f.height() * 0.6));
  imageView_->setImage(std::move(image));
  imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  rootViewController()->view()->addSubview(imageView_);

  changBoundsabovePanPoint(f.origin);
  setHidden(false);
}

const std::shared_ptr<ui::Label>& AccTouch::timelab() {
  if (!timelab_) timelab_ = std::make_shared<ui::Label>(imageView_ ? imageView_->frame() : ui::Rect());
  return timelab_;
}

void AccTouch::setTheme(unsigned long theme) {
  theme_ = theme;
  foundation::NotificationCenter::defaultCenter().post(kAccThemeChangeNotification);
  setBackgroundColor(theme_color());
}

ui::Color AccTouch::theme_color() const {
  switch (theme_) {
    case 0: return ui::Color::fromRGB255(73, 155, 248);
    case 1: return ui::Color::fromRGB255(0, 175, 102);
    case 2: return ui::Color::fromRGB255(255, 192, 0);
    case 3: return ui::Color::fromRGB255(255, 146, 50);
    default: return ui::Color(1.0, 0.5, 0.0);  // the platform's orange
  }
}

void AccTouch::setFrame(const ui::Rect& frame, double corner) {
  auto ball = getInstance();
  ball->ui::View::setFrame(frame);
  ball->setCornerRadius(corner);
  ball->setClipsToBounds(true);
  // The root view follows its window, as a window's root view does on resizing.
  if (const auto& root = ball->rootViewController()) root->view()->setFrame(ball->bounds());
  double w = frame.width(), h = frame.height();
  if (ball->imageView_) ball->imageView_->setFrame(ui::Rect(0.2 * w, 0.2 * h, 0.6 * w, 0.6 * h));
}

void AccTouch::locationChanged(ui::GestureRecognizer& pan) {
  auto key = ui::Application::shared().keyWindow();
  ui::Point position = pan.locationInView(key.get());
  switch (pan.state()) {
    case ui::GestureRecognizerState::Began:
      setAlpha(1.0);
      break;
    case ui::GestureRecognizerState::Changed:
      setCenter(position);
      break;
    case ui::GestureRecognizerState::Ended:
      changBoundsabovePanPoint(position);
      break;
    default:
      break;
  }
}

void AccTouch::changBoundsabovePanPoint(ui::Point p) {
  cancelHiddenAndResetTimer();
  const double half = bounds().width() / 2;
  const ui::Rect screen = ui::Screen::main()->bounds();
  const double sw = screen.width(), sh = screen.height();

  // The nearest side: a top or bottom side when the point is nearer to it, else left or right
  // (also on a tie).
  const double dx = std::min(p.x, sw - p.x);
  const double dy = std::min(p.y, sh - p.y);
  const bool vertical = dx > dy;
  double x = p.x, y = p.y;
  if (vertical) y = p.y >= sh - p.y ? sh : 0;
  else x = p.x >= sw - p.x ? sw : 0;

  ui::Point centre{x, y};
  ui::Point rest = p;
  if (auto m = marginsFor(ui::Screen::main()->orientation(), screen)) {
    centre.x = std::min(std::max(x, m->left + half), sw - m->right - half);
    centre.y = std::min(std::max(y, m->top + half), sh - m->bottom - half);
    // On the chosen side's border line, at the released point's other coordinate.
    if (vertical) rest = ui::Point{p.x, centre.y == m->top + half ? m->top : sh - m->bottom};
    else rest = ui::Point{centre.x == m->left + half ? m->left : sw - m->right, p.y};
  }

  std::weak_ptr<AccTouch> weak = self();
  ui::View::animate(
      kSnapDuration,
      [this, centre] {
        setCenter(centre);
        setAlpha(1.0);
      },
      [weak, rest](bool) {
        auto ball = weak.lock();
        if (!ball) return;
        ball->timer_ = foundation::Timer::scheduledTimer(
            kRestDelay, false,
            [weak](const std::shared_ptr<foundation::Timer>& timer) {
              if (auto b = weak.lock()) b->changeToHiddenLocationWithPoint(timer);
            },
            foundation::Value{{"x", rest.x}, {"y", rest.y}});
      });
}

void AccTouch::cancelHiddenAndResetTimer() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void AccTouch::changeToHiddenLocationWithPoint(const std::shared_ptr<foundation::Timer>& timer) {
  const auto* info = std::any_cast<foundation::Value>(&timer->userInfo());
  if (!info) return;
  const float x = foundation::floatValue((*info)["x"]);
  const float y = foundation::floatValue((*info)["y"]);
  std::weak_ptr<AccTouch> weak = self();
  ui::View::animate(
      kRestDuration, [this, x, y] { setCenter(ui::Point{x, y}); },
      [weak](bool) {
        if (auto ball = weak.lock()) ball->cancelHiddenAndResetTimer();
      });
}

void AccTouch::onClick(ui::GestureRecognizer&) {
  changBoundsabovePanPoint(center());
  showCenterVc();
}

void AccTouch::showCenterVc() {
  auto panel = std::make_shared<AccController>();
  auto navigation = std::make_shared<ui::NavigationController>(panel);
  navigation->view()->setBackgroundColor(ui::Color::clear());
  navigation->setNavigationBarHidden(true, false);

  auto window = std::make_shared<ui::Window>(ui::Screen::main()->bounds());
  window->setWindowLevel(windowLevel());
  window->setBackgroundColor(ui::Color::black(0.3));
  window->setRootViewController(navigation);
  panelWindow_ = window;
  window->setHidden(false);
}

void AccTouch::hideCenterVc() {
  auto window = std::move(panelWindow_);
  panelWindow_.reset();
  if (!window) return;
  window->resignKeyWindow();
  // Hidden at once, so nothing else holding it for the moment keeps the panel on screen.
  window->setHidden(true);
}

void AccTouch::showAssistiveTouch() {
  if (auto ball = getInstance()) foundation::DispatchQueue::main()->async([ball] { ball->setHidden(false); });
}

void AccTouch::hideAssistiveTouch() {
  if (auto ball = getInstance()) foundation::DispatchQueue::main()->async([ball] { ball->setHidden(true); });
}

void AccTouch::startTimeDown() {
  if (imageView_) imageView_->addSubview(timelab());
  TimeDownWithNum(foundation::format("%ld", 10L));
}

void AccTouch::TimeDownWithNum(const std::string& n) {
  const auto left = foundation::integerValue(n);
  if (left > 0) {
    timelab()->setText(n);
    std::weak_ptr<AccTouch> weak = self();
    foundation::DispatchQueue::main()->after(1.0, [weak, left] {
      if (auto ball = weak.lock()) ball->TimeDownWithNum(foundation::format("%d", static_cast<int>(left - 1)));
    });
  } else {
    timelab()->removeFromSuperview();
    hideAssistiveTouch();
  }
}
