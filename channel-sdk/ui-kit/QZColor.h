#pragma once
// The layer's border colour as a colour object, so interface files can set it by name.
#include "ui/Color.h"
#include "ui/View.h"

struct QZColor {
  static void setBorderUIColor(ui::View& view, const ui::Color& color);
  static ui::Color borderUIColor(const ui::View& view);
};
