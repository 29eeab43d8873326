#pragma once
// Places a button's image and title relative to each other through their edge insets.
#include "ui/Button.h"

struct QZImageTitleSpacing {
  enum Style : unsigned { ImageTop = 0, ImageLeft = 1, ImageBottom = 2, ImageRight = 3 };

  // Any other style sets both insets to zero. The title insets are set first.
  static void layoutButtonWithEdgeInsetsStyle(ui::Button& button, unsigned style, double imageTitleSpace);
};
