#pragma once
// The bar of a navigation screen: its background (bar tint), the top screen's title or title
// view in the middle and its bar button items at the sides. It stands under the status bar:
// kHeight points of bar below the window's top safe-area inset.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/View.h"

namespace ui {

struct TitleTextAttributes {
  std::optional<Font> font;
  std::optional<Color> color;
};

class NavigationBar : public View {
 public:
  NavigationBar();

  std::string className() const override { return "NavigationBar"; }
  static constexpr double kHeight = 44;

  const std::optional<Color>& barTintColor() const { return barTint_; }
  void setBarTintColor(std::optional<Color> c);
  // The colour of item titles without a colour of their own.
  const Color& tintColor() const { return tint_; }
  void setTintColor(const Color& c);
  const TitleTextAttributes& titleTextAttributes() const { return titleAttributes_; }
  void setTitleTextAttributes(TitleTextAttributes a);

  // Shows item (title: the item's, else fallbackTitle); back, when given, stands on the left
  // unless the item has a left item of its own or hides the back button.
  void showItem(std::shared_ptr<NavigationItem> item, std::string fallbackTitle, std::shared_ptr<BarButtonItem> back);
  const std::shared_ptr<NavigationItem>& topItem() const { return item_; }

  // The title label (shown when the item has no title view).
  const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
  // The views standing for the left and right items (null when none).
  const std::shared_ptr<View>& leftItemView() const { return leftView_; }
  const std::shared_ptr<View>& rightItemView() const { return rightView_; }

  void layoutSubviews() override;
  void drawContent(cairo_t* cr) const override;

 private:
  std::shared_ptr<View> viewForItem(const std::shared_ptr<BarButtonItem>& item) const;
  void rebuild();

  std::optional<Color> barTint_;
  Color tint_ = Color(0, 0.478, 1);
  TitleTextAttributes titleAttributes_;
  std::shared_ptr<NavigationItem> item_;
  std::string fallbackTitle_;
  std::shared_ptr<BarButtonItem> back_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<View> titleView_;
  std::shared_ptr<View> leftView_;
  std::shared_ptr<View> rightView_;
};

}  // namespace ui
