/*
 * Stores an item's title, image or custom view with its action, and keeps one process-wide
 * optional title colour in a function-local static.
 */
#include "ui/BarButtonItem.h"

namespace ui {

namespace {
std::optional<Color>& sharedTitleColor() {
  static std::optional<Color> color;  // main thread only, like every view
  return color;
}
}  // namespace

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style, Action action)
    : title_(std::move(title)), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(std::shared_ptr<const Image> image, BarButtonItemStyle style, Action action)
    : image_(std::move(image)), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

std::optional<Color> BarButtonItem::appearanceTitleColor() { return sharedTitleColor(); }

void BarButtonItem::setAppearanceTitleColor(std::optional<Color> c) { sharedTitleColor() = std::move(c); }

void BarButtonItem::perform() {
  // A disabled item, or one without an action, ignores the tap.
  if (!enabled_ || !action_) return;
  // The strong self-reference and the copied action keep both alive if the action drops the item
  // or replaces its action mid-call; the item must be owned by a shared_ptr for shared_from_this.
  auto keep = shared_from_this();
  auto action = action_;
  action(*this);
}

}  // namespace ui
