/*
 * Moves a button's image and title around each other by setting edge insets computed from their
 * laid-out sizes and half of the requested gap.
 */
#include "channel-sdk/ui-kit/QZImageTitleSpacing.h"

void QZImageTitleSpacing::layoutButtonWithEdgeInsetsStyle(ui::Button& button, unsigned style, double imageTitleSpace) {
  // The parts' sizes as the button lays them out (insets move them, never resize them).
  button.layoutSubviews();
  const ui::Rect image = button.imageView()->frame();
  const double iw = image.width();
  const double ih = image.height();
  const ui::Size title = button.titleLabel()->intrinsicContentSize();
  const double tw = title.width;
  const double th = title.height;
  // Each part is shifted by half the gap, so the two together account for the full gap.
  const double h = imageTitleSpace / 2;

  ui::EdgeInsets imageInsets{};
  ui::EdgeInsets titleInsets{};
  switch (style) {
    case ImageTop:
      // For image on top, the image's top inset takes the title height plus half the gap and its
      // right inset the title width. The title's insets mirror these with the image's size.
      imageInsets = {-th - h, 0, 0, -tw};
      titleInsets = {0, -iw, -ih - h, 0};
      break;
    case ImageLeft:
      imageInsets = {0, -h, 0, h};
      titleInsets = {0, h, 0, -h};
      break;
    case ImageBottom:
      imageInsets = {0, 0, -th - h, -tw};
      titleInsets = {-ih - h, -iw, 0, 0};
      break;
    case ImageRight:
      // Example: a title 40 wide and a gap of 10 give the image insets of left 45 and right -45.
      // The title gets left -(iw + 5) and right iw + 5, so the two swap sides.
      imageInsets = {0, tw + h, 0, -tw - h};
      titleInsets = {0, -iw - h, 0, iw + h};
      break;
    default:
      break;
  }
  button.setTitleEdgeInsets(titleInsets);
  button.setImageEdgeInsets(imageInsets);
}
