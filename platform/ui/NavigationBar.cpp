/*
 * Builds the navigation bar's subviews from the NavigationItem it shows, and lays them out.
 * showItem stores the item, the fallback title and the back item, then hooks the item's change
 * handler so any edit to the item calls rebuild. rebuild removes the old title, left and right
 * views, then adds the item's title view or the shared title label, a left view and a right view.
 * layoutSubviews places these in the bottom kHeight band of the bar. The item buttons are made
 * fresh on each rebuild by viewForItem.
 */
#include "ui/NavigationBar.h"

#include <algorithm>

namespace ui {

// The title label is made once and reused for every item; rebuild only removes it and adds it
// again. The 320 width is only a starting frame, since NavigationController::placeViews sets the
// real one.
NavigationBar::NavigationBar() : View(Rect(0, 0, 320, kHeight)) {
  setBackgroundColor(Color::gray(0.97));
  titleLabel_ = std::make_shared<Label>();
  titleLabel_->setTextAlignment(TextAlignment::Center);
  titleLabel_->setFont(Font::boldSystemFont(17));
}

void NavigationBar::setBarTintColor(std::optional<Color> c) {
  barTint_ = std::move(c);
  // With no bar tint, the background goes back to the gray the constructor set.
  setBackgroundColor(barTint_ ? barTint_ : std::optional<Color>(Color::gray(0.97)));
}

void NavigationBar::setTintColor(const Color& c) {
  tint_ = c;
  // rebuild makes new item buttons, so they take the new tint wherever neither the item nor the
  // appearance gives a colour.
  rebuild();
}

void NavigationBar::setTitleTextAttributes(TitleTextAttributes a) {
  titleAttributes_ = std::move(a);
  rebuild();
}

void NavigationBar::showItem(std::shared_ptr<NavigationItem> item, std::string fallbackTitle,
                             std::shared_ptr<BarButtonItem> back) {
  // Only a different previous item is unhooked; if the same item is shown again, its handler is
  // simply replaced below.
  if (item_ && item_ != item) item_->setChangeHandler(nullptr);
  item_ = std::move(item);
  if (item_) {
    // The handler holds the bar weakly, so an item that outlives the bar does nothing when it
    // changes.
    item_->setChangeHandler([weak = weakSelf<NavigationBar>()] {
      if (auto bar = weak.lock()) bar->rebuild();
    });
  }
  fallbackTitle_ = std::move(fallbackTitle);
  back_ = std::move(back);
  rebuild();
}

std::shared_ptr<View> NavigationBar::viewForItem(const std::shared_ptr<BarButtonItem>& item) const {
  if (!item) return nullptr;
  // A custom view is used as it is: the item's colour and enabled state are not applied to it.
  if (item->customView()) return item->customView();
  auto button = std::make_shared<Button>(ButtonType::System);
  if (item->image()) button->setImage(item->image());
  else button->setTitle(item->title());
  // Colour order: the item's own title colour, then the appearance colour shared by all
  // BarButtonItems, then the bar's tint.
  Color color = item->titleColor().value_or(BarButtonItem::appearanceTitleColor().value_or(tint_));
  button->setTitleColor(color);
  button->setEnabled(item->isEnabled());
  // The button's action holds the item weakly, so the button does not keep the item alive.
  std::weak_ptr<BarButtonItem> weak = item;
  button->addAction(ControlEventTouchUpInside, [weak](Control&) {
    if (auto i = weak.lock()) i->perform();
  });
  // sizeToFit fixes the button's size; layoutSubviews keeps that size and only moves the button.
  button->sizeToFit();
  return button;
}

void NavigationBar::rebuild() {
  // Each rebuild starts empty, so an item removed from the left or right leaves no view behind.
  for (auto* v : {&titleView_, &leftView_, &rightView_}) {
    if (*v) (*v)->removeFromSuperview();
    v->reset();
  }
  titleLabel_->removeFromSuperview();
  if (!item_) return;
  if (item_->titleView()) {
    titleView_ = item_->titleView();
    addSubview(titleView_);
  } else {
    // An empty item title falls back to the title passed to showItem.
    titleLabel_->setText(item_->title().empty() ? fallbackTitle_ : item_->title());
    titleLabel_->setFont(titleAttributes_.font.value_or(Font::boldSystemFont(17)));
    titleLabel_->setTextColor(titleAttributes_.color.value_or(Color::black()));
    addSubview(titleLabel_);
  }
  auto left = item_->leftBarButtonItem();
  // The back item is used only when the item has no left item and does not hide the back button.
  if (!left && !item_->hidesBackButton()) left = back_;
  if ((leftView_ = viewForItem(left))) addSubview(leftView_);
  if ((rightView_ = viewForItem(item_->rightBarButtonItem()))) addSubview(rightView_);
  setNeedsLayout();
}

void NavigationBar::layoutSubviews() {
  const double w = bounds().width();
  // For a bar 64 high, top is 20 and mid is 42. A bar shorter than kHeight gives a top of 0.
  const double top = std::max(0.0, bounds().height() - kHeight);
  const double mid = top + kHeight / 2;
  double leftEdge = 8, rightEdge = w - 8;
  if (leftView_) {
    Rect f = leftView_->frame();
    leftView_->setFrame(Rect(8, mid - f.height() / 2, f.width(), f.height()));
    leftEdge = 8 + f.width() + 8;
  }
  if (rightView_) {
    Rect f = rightView_->frame();
    rightView_->setFrame(Rect(w - 8 - f.width(), mid - f.height() / 2, f.width(), f.height()));
    rightEdge = w - 8 - f.width() - 8;
  }
  if (titleView_) {
    // A title view keeps its size and stands in the middle of the bar.
    titleView_->setCenter({w / 2, mid});
  } else if (titleLabel_->superview()) {
    // The label is inset by the wider side on both sides so it stays centred. On a 320 bar with a
    // 60-wide left view, leftEdge is 76 and rightEdge is 312, so side is max(76, 8) = 76 and the
    // label is 168 wide.
    const double side = std::max(leftEdge, w - rightEdge);
    titleLabel_->setFrame(Rect(side, top, std::max(0.0, w - 2 * side), kHeight));
  }
}

void NavigationBar::drawContent(cairo_t* cr) const {
  // A hairline parts the bar from the content under it.
  cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
  // The strip is a half point high and lies along the bottom edge of the bounds.
  cairo_rectangle(cr, 0, bounds().height() - 0.5, bounds().width(), 0.5);
  cairo_fill(cr);
}

}  // namespace ui
