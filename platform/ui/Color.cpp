/*
 * Builds colours from 0...255 components, from pattern images and with a changed alpha, and packs
 * the components into one 32-bit ARGB word.
 */
#include "ui/Color.h"

#include <algorithm>
#include <cmath>

namespace ui {

Color Color::fromRGB255(int red, int green, int blue, double alpha) {
  return {red / 255.0, green / 255.0, blue / 255.0, alpha};
}

Color Color::patternImage(std::shared_ptr<const Image> image) {
  Color c(0, 0, 0, 1);
  c.pattern_ = std::move(image);
  return c;
}

Color Color::withAlpha(double alpha) const {
  Color c = *this;
  c.alpha_ = alpha;
  return c;
}

std::uint32_t Color::argb() const {
  // Each component is clamped to 0...1 and rounded, so 0.5 gives lround(127.5) = 128 and 1.2 gives
  // 255.
  auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return byte(alpha_) << 24 | byte(red_) << 16 | byte(green_) << 8 | byte(blue_);
}

}  // namespace ui
