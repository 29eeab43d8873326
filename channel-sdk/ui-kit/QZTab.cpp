/*
 * Tab bar of equal-width buttons built from a list of titles. The chosen item is shown only by
 * colours. A tap recolours every item and then reports the index to a weakly held delegate.
 */
#include "channel-sdk/ui-kit/QZTab.h"

#include "ui/Font.h"

std::shared_ptr<QZTab> QZTab::initWithFrame(const ui::Rect& frame, double lineWidth, const ui::Color& lineColor) {
  // Token limits construction to this factory, so every bar lives in a shared_ptr, which
  // setItemsWithTitle needs for shared_from_this.
  return std::make_shared<QZTab>(Token{}, frame, lineWidth, lineColor);
}

QZTab::QZTab(Token, const ui::Rect& frame, double lineWidth, const ui::Color& lineColor)
    : ui::View(frame), lineWidth_(lineWidth), lineColor_(lineColor) {
  setClipsToBounds(true);
  setBorderWidth(lineWidth);
  setBorderColor(lineColor);
}

void QZTab::setItemsWithTitle(const std::vector<std::string>& titles, const ui::Color& normalItemColor,
                              const ui::Color& selectItemColor, const ui::Color& normalTitleColor,
                              const ui::Color& selectTitleColor, double titleTextSize, std::int64_t selectItemNumber) {
  normalItemColor_ = normalItemColor;
  selectItemColor_ = selectItemColor;
  normalTitleColor_ = normalTitleColor;
  selectTitleColor_ = selectTitleColor;
  // The colours are stored even for an empty list, so later recolouring uses them; no items or
  // dividers are built.
  if (titles.empty()) return;
  const double height = frame().height();
  // Example: a bar 300 wide with 3 titles gives items 100 wide at x 0, 100 and 200.
  const double itemWidth = frame().width() / static_cast<double>(titles.size());
  std::weak_ptr<QZTab> weak = std::static_pointer_cast<QZTab>(shared_from_this());
  for (std::size_t i = 0; i < titles.size(); ++i) {
    auto button = std::make_shared<ui::Button>(ui::Rect(itemWidth * i, 0, itemWidth, height), ui::ButtonType::Custom);
    button->setTitle(titles[i], ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFont(titleTextSize));
    // The tag 1000 + index is how recolour and clickedButton find an item and its index.
    button->setTag(kFirstItemTag + static_cast<int>(i));
    // A selectItemNumber outside 0 to count - 1 leaves every item in the normal colours.
    const bool chosen = static_cast<std::int64_t>(i) == selectItemNumber;
    button->setTitleColor(chosen ? selectTitleColor : normalTitleColor, ui::ControlStateNormal);
    button->setBackgroundColor(chosen ? selectItemColor : normalItemColor);
    button->addTarget(this, "clickedButton:", ui::ControlEventTouchUpInside, [weak](ui::Control& sender) {
      auto tab = weak.lock();
      auto* tapped = dynamic_cast<ui::Button*>(&sender);
      if (tab && tapped) tab->clickedButton(*tapped);
    });
    addSubview(button);
  }
  for (std::size_t i = 0; i + 1 < titles.size(); ++i) {
    // Each divider is centred on the boundary between two items: with items 100 wide and a line of
    // 2, the first divider spans x 99 to 101.
    auto divider = std::make_shared<ui::View>(ui::Rect(itemWidth * (i + 1) - lineWidth_ / 2, 0, lineWidth_, height));
    divider->setBackgroundColor(lineColor_);
    addSubview(divider);
  }
}

void QZTab::recolour(int chosenTag) {
  for (const auto& view : subviews()) {
    // Only views tagged 1000 or more are recoloured; the dividers are given no tag here.
    if (view->tag() < kFirstItemTag) continue;
    const bool chosen = view->tag() == chosenTag;
    if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
      button->setTitleColor(chosen ? selectTitleColor_ : normalTitleColor_, ui::ControlStateNormal);
    }
    // The background colour goes on any view tagged from 1000 up, but the title colour only on
    // buttons.
    view->setBackgroundColor(chosen ? selectItemColor_ : normalItemColor_);
  }
}

void QZTab::clickedButton(ui::Button& button) {
  // Recolouring comes first, so the delegate's answer runs with the new choice already shown.
  recolour(button.tag());
  // Keep the bar alive through the delegate's answer, which may take the bar away.
  auto self = shared_from_this();
  // The index is the tag minus 1000, so the third item reports 2; tapping the item that is already
  // chosen reports it again.
  if (auto d = delegate()) d->tab(*this, button.tag() - kFirstItemTag);
}

// Example: index 2 gives tag 1002. An index beyond the items matches no tag and shows every item
// in the normal colours.
void QZTab::setTabStateIndex(std::uint64_t index) { recolour(static_cast<int>(index + kFirstItemTag)); }
