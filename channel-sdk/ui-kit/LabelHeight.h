#pragma once
// How tall a label of a given width gets for a text: used for the heights of list rows.
#include <string>

#include "ui/Font.h"

struct LabelHeight {
  // The height of a label of frame (0, 0, width, 0) with the text and font, any number of
  // lines, after sizing to fit.
  static double getLabelHeightByWidth(double width, const std::string& title, const ui::Font& font);
};
