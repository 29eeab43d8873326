/*
 * Registers the button class by name so interface files can make it, and stacks its image over its
 * title once loaded.
 */
#include "channel-sdk/ui-kit/BVOImageTitleBtn.h"

#include <foundation/ClassRegistry.h>

#include "channel-sdk/ui-kit/QZImageTitleSpacing.h"

ORVANTA_REGISTER_CLASS(ui::View, BVOImageTitleBtn);

void BVOImageTitleBtn::awakeFromNib() {
  ui::Button::awakeFromNib();
  QZImageTitleSpacing::layoutButtonWithEdgeInsetsStyle(*this, QZImageTitleSpacing::ImageTop, 10);
}
