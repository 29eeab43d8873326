#pragma once
// A segmented tab bar: equal item buttons (tagged 1000 + index) with dividers between them,
// inside a border. Which item is chosen lives only in the buttons' colours. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "channel-sdk/ui-kit/QZTabDelegate.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/View.h"

class QZTab : public ui::View {
  struct Token {};

 public:
  static constexpr int kFirstItemTag = 1000;

  // The one way to make a tab bar: clips to its bounds, with a border of the line's width
  // and colour.
  static std::shared_ptr<QZTab> initWithFrame(const ui::Rect& frame, double lineWidth, const ui::Color& lineColor);

  QZTab(Token, const ui::Rect& frame, double lineWidth, const ui::Color& lineColor);

  std::string className() const override { return "QZTab"; }

  // Builds the items once; building again lays a second set over the first.
  void setItemsWithTitle(const std::vector<std::string>& titles, const ui::Color& normalItemColor,
                         const ui::Color& selectItemColor, const ui::Color& normalTitleColor,
                         const ui::Color& selectTitleColor, double titleTextSize, std::int64_t selectItemNumber);
  // The items' tap: recolours and tells the delegate.
  void clickedButton(ui::Button& button);
  // Shows the item as chosen without telling the delegate.
  void setTabStateIndex(std::uint64_t index);

  std::shared_ptr<QZTabDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<QZTabDelegate>& delegate) { delegate_ = delegate; }

  double lineWidth() const { return lineWidth_; }
  const ui::Color& lineColor() const { return lineColor_; }
  const ui::Color& normalItemColor() const { return normalItemColor_; }
  const ui::Color& selectItemColor() const { return selectItemColor_; }
  const ui::Color& normalTitleColor() const { return normalTitleColor_; }
  const ui::Color& selectTitleColor() const { return selectTitleColor_; }

 private:
  void recolour(int chosenTag);

  double lineWidth_;
  ui::Color lineColor_;
  ui::Color normalItemColor_;
  ui::Color selectItemColor_;
  ui::Color normalTitleColor_;
  ui::Color selectTitleColor_;
  std::weak_ptr<QZTabDelegate> delegate_;
};
