#pragma once
// An item of a navigation bar: a title, an image or a custom view, with an action. The bar
// shows a title or image item as a button it makes; a custom view is shown as it is.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/View.h"

namespace ui {

enum class BarButtonItemStyle { Plain, Done };

class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
 public:
  using Action = std::function<void(BarButtonItem&)>;

  BarButtonItem(std::string title, BarButtonItemStyle style, Action action);
  BarButtonItem(std::shared_ptr<const Image> image, BarButtonItemStyle style, Action action);
  explicit BarButtonItem(std::shared_ptr<View> customView);

  const std::string& title() const { return title_; }
  void setTitle(std::string t) { title_ = std::move(t); }
  const std::shared_ptr<const Image>& image() const { return image_; }
  const std::shared_ptr<View>& customView() const { return customView_; }
  BarButtonItemStyle style() const { return style_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }
  // The item's own title colour; unset uses the process-wide one, then the bar's tint.
  const std::optional<Color>& titleColor() const { return titleColor_; }
  void setTitleColor(std::optional<Color> c) { titleColor_ = std::move(c); }

  // The title colour every item of the process shows in the normal state unless it has its own.
  static std::optional<Color> appearanceTitleColor();
  static void setAppearanceTitleColor(std::optional<Color> c);

  // What a tap on the item does.
  void perform();

 private:
  std::string title_;
  std::shared_ptr<const Image> image_;
  std::shared_ptr<View> customView_;
  BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
  Action action_;
  bool enabled_ = true;
  std::optional<Color> titleColor_;
};

}  // namespace ui
