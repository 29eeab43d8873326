/*
 * Makes a 1 x 1 image at scale 1 filled with the colour and sets it as the button's background for
 * the given state.
 */
#include "channel-sdk/ui-kit/FillColor.h"

void FillColor::setBackgroundColor(ui::Button& button, const ui::Color& color, unsigned state) {
  button.setBackgroundImage(imageWithColor(color), state);
}

std::shared_ptr<ui::Image> FillColor::imageWithColor(const ui::Color& color) {
  return ui::Image::filled(color, ui::Size{1, 1}, 1.0);
}
