/*
 * Measures text height by laying out a throwaway multi-line label of the given width and reading
 * the height of its fitted frame.
 */
#include "channel-sdk/ui-kit/LabelHeight.h"

#include "ui/Label.h"

double LabelHeight::getLabelHeightByWidth(double width, const std::string& title, const ui::Font& font) {
  ui::Label label(ui::Rect(0, 0, width, 0));
  label.setText(title);
  label.setFont(font);
  label.setNumberOfLines(0);
  label.sizeToFit();
  return label.frame().height();
}
