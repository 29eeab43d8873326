/*
 * Holds the one shared screen's geometry behind a mutex, filled from the settings by reset and
 * changed by the setters. Orientation is derived from the bounds at reset, and setOrientation
 * keeps the bounds' shape matched to it.
 */
#include "ui/Screen.h"

#include <foundation/Settings.h>

namespace ui {

namespace {
constexpr double kDefaultWidth = 1280;
constexpr double kDefaultHeight = 720;
}  // namespace

bool isLandscape(InterfaceOrientation o) {
  return o == InterfaceOrientation::LandscapeLeft || o == InterfaceOrientation::LandscapeRight;
}

std::shared_ptr<Screen> Screen::main() {
  // A function-local static: made once on the first call, and every caller gets the same screen.
  static const std::shared_ptr<Screen> screen = std::make_shared<Screen>();
  return screen;
}

Screen::Screen() { reset(); }

void Screen::reset() {
  double w = foundation::Settings::number("ScreenWidth", kDefaultWidth);
  double h = foundation::Settings::number("ScreenHeight", kDefaultHeight);
  double s = foundation::Settings::number("ScreenScale", 1);
  // A non-positive width or height drops both back to the defaults; the scale falls back to 1 on
  // its own.
  if (w <= 0 || h <= 0) {
    w = kDefaultWidth;
    h = kDefaultHeight;
  }
  std::lock_guard lock(mutex_);
  bounds_ = Rect(0, 0, w, h);
  scale_ = s > 0 ? s : 1;
  // A square or taller screen counts as Portrait.
  orientation_ = w > h ? InterfaceOrientation::LandscapeRight : InterfaceOrientation::Portrait;
  safeArea_ = {};
}

Rect Screen::bounds() const {
  std::lock_guard lock(mutex_);
  return bounds_;
}

void Screen::setBounds(const Rect& bounds) {
  std::lock_guard lock(mutex_);
  bounds_ = bounds;
}

double Screen::scale() const {
  std::lock_guard lock(mutex_);
  return scale_;
}

void Screen::setScale(double scale) {
  std::lock_guard lock(mutex_);
  // A scale of zero or below is ignored.
  if (scale > 0) scale_ = scale;
}

InterfaceOrientation Screen::orientation() const {
  std::lock_guard lock(mutex_);
  return orientation_;
}

void Screen::setOrientation(InterfaceOrientation o) {
  std::lock_guard lock(mutex_);
  if (o == InterfaceOrientation::Unknown) return;
  const bool wide = bounds_.width() > bounds_.height();
  // Example: 1280 by 720 turned to Portrait becomes 720 by 1280; turning to the other landscape
  // side leaves it as it is.
  if (isLandscape(o) != wide) std::swap(bounds_.size.width, bounds_.size.height);
  orientation_ = o;
}

EdgeInsets Screen::safeAreaInsets() const {
  std::lock_guard lock(mutex_);
  return safeArea_;
}

void Screen::setSafeAreaInsets(const EdgeInsets& insets) {
  std::lock_guard lock(mutex_);
  safeArea_ = insets;
}

}  // namespace ui
