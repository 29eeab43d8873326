#pragma once
// Button backgrounds of one flat colour per state.
#include <memory>

#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Image.h"

struct FillColor {
  // The button's background image for the state becomes imageWithColor(color).
  static void setBackgroundColor(ui::Button& button, const ui::Color& color, unsigned state);
  // A 1 x 1 point image at scale 1 filled with the colour.
  static std::shared_ptr<ui::Image> imageWithColor(const ui::Color& color);
};
