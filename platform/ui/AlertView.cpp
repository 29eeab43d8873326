/*
 * Builds and shows an alert. show() gives the view its own alert-level window and records it in a
 * main-thread list; rebuild() recreates the box, labels and buttons from the current titles,
 * styles and fields, and layoutSubviews stacks them in a 270-point box centred on the view. A tap
 * tells the delegate, then the click handler, then dismisses, which hides the window, passes key
 * status on and sends did-dismiss now or after the fade-out.
 */
#include "ui/AlertView.h"

#include <algorithm>

#include <foundation/DispatchQueue.h>

#include "ui/Application.h"
#include "ui/MainThread.h"
#include "ui/Screen.h"

namespace ui {

namespace {

constexpr double kBoxWidth = 270;
constexpr double kPadding = 18;
constexpr double kButtonHeight = 44;
constexpr double kFieldHeight = 30;
constexpr double kFieldGap = 8;
constexpr double kFadeOut = 0.2;

class AlertWindow final : public Window {
 public:
  using Window::Window;
  std::string className() const override { return "AlertWindow"; }
};

std::vector<std::shared_ptr<AlertView>>& shownAlerts() {
  // Holds strong references, so a shown alert stays alive until dismissed even if the caller drops
  // it.
  static std::vector<std::shared_ptr<AlertView>> alerts;  // main thread only
  return alerts;
}

}  // namespace

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(std::move(delegate)) {
  setBackgroundColor(Color::black(0.4));
  setOpaque(false);
  // The cancel title, when given, takes index 0 and the others follow from 1; without one,
  // cancelIndex_ stays -1.
  if (cancelButtonTitle) {
    cancelIndex_ = 0;
    buttonTitles_.push_back(std::move(*cancelButtonTitle));
  }
  for (auto& t : otherButtonTitles) buttonTitles_.push_back(std::move(t));
}

AlertView::~AlertView() = default;

void AlertView::setTitle(std::string t) {
  title_ = std::move(t);
  // Only an alert whose box is built rebuilds at once; otherwise the change shows when the box is
  // first built.
  if (box_) rebuild();
}

void AlertView::setMessage(std::string m) {
  message_ = std::move(m);
  if (box_) rebuild();
}

void AlertView::setTitleStyle(TextStyle style) {
  titleStyle_ = std::move(style);
  if (box_) rebuild();
}

void AlertView::setMessageStyle(TextStyle style) {
  messageStyle_ = std::move(style);
  if (box_) rebuild();
}

int AlertView::addButtonWithTitle(const std::string& title) {
  buttonTitles_.push_back(title);
  if (box_) rebuild();
  // Returns the new button's index: with a cancel button and two others already present, it
  // returns 3.
  return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
  if (index < 0 || index >= numberOfButtons()) return {};
  return buttonTitles_[static_cast<std::size_t>(index)];
}

void AlertView::show() {
  UI_CHECK_MAIN_THREAD();
  if (window_) return;
  auto self = std::static_pointer_cast<AlertView>(shared_from_this());
  // Remembers the window that was key so dismissal can hand key status back to it.
  previousKeyWindow_ = Application::shared().defaultKeyWindow();
  window_ = std::make_shared<AlertWindow>(Screen::main()->bounds());
  window_->setWindowLevel(WindowLevelAlert);
  window_->setOpaque(false);
  setFrame(window_->bounds());
  rebuild();
  window_->addSubview(self);
  window_->makeKeyAndVisible();
  shownAlerts().push_back(self);
}

void AlertView::addTextField(std::shared_ptr<TextField> field) {
  if (!field) return;
  field->setBackgroundColor(Color::white());
  field->setBorderWidth(0.5);
  field->setBorderColor(Color::gray(0.75));
  textFields_.push_back(field);
  // A field added after the box exists joins it directly and triggers a new layout, without a full
  // rebuild.
  if (box_) {
    box_->addSubview(field);
    setNeedsLayout();
  }
}

void AlertView::rebuild() {
  // Iterating over a copy keeps the loop valid while each removal changes subviews().
  for (auto& sub : std::vector(subviews())) sub->removeFromSuperview();
  buttons_.clear();
  box_ = std::make_shared<View>();
  box_->setBackgroundColor(Color::gray(0.97));
  box_->setCornerRadius(13);
  box_->setClipsToBounds(true);
  addSubview(box_);

  titleLabel_ = std::make_shared<Label>();
  titleLabel_->setFont(titleStyle_.font.value_or(Font::boldSystemFont(17)));
  titleLabel_->setTextColor(titleStyle_.color.value_or(Color::black()));
  titleLabel_->setTextAlignment(TextAlignment::Center);
  titleLabel_->setNumberOfLines(0);
  titleLabel_->setText(title_);
  box_->addSubview(titleLabel_);

  messageLabel_ = std::make_shared<Label>();
  messageLabel_->setFont(messageStyle_.font.value_or(Font::systemFont(13)));
  messageLabel_->setTextColor(messageStyle_.color.value_or(Color::black()));
  messageLabel_->setTextAlignment(TextAlignment::Center);
  messageLabel_->setNumberOfLines(0);
  messageLabel_->setText(message_);
  box_->addSubview(messageLabel_);
  for (const auto& field : textFields_) box_->addSubview(field);

  auto weak = weakSelf<AlertView>();
  for (int i = 0; i < numberOfButtons(); ++i) {
    auto b = std::make_shared<Button>(ButtonType::System);
    b->setTitle(buttonTitles_[static_cast<std::size_t>(i)]);
    // The cancel button is bold; with no cancel button, cancelIndex_ is -1 and no button matches.
    b->titleLabel()->setFont(i == cancelIndex_ ? Font::boldSystemFont(17) : Font::systemFont(17));
    b->setBorderWidth(0.5);
    b->setBorderColor(Color::gray(0.8));
    // The target captures the view weakly so the buttons do not keep their alert alive.
    b->addTarget(this, "buttonTapped", ControlEventTouchUpInside, [weak, i](Control&) {
      if (auto self = weak.lock()) self->buttonTapped(i);
    });
    buttons_.push_back(b);
    box_->addSubview(b);
  }
  setNeedsLayout();
}

void AlertView::layoutSubviews() {
  // An alert used as a screen's view (an alert controller) builds its box when first laid out.
  if (!box_) rebuild();
  // Content width is 270 - 2·18 = 234 points.
  const double inner = kBoxWidth - 2 * kPadding;
  double y = kPadding;
  Size ts = title_.empty() ? Size{} : titleLabel_->sizeThatFits({inner, 0});
  titleLabel_->setFrame(Rect(kPadding, y, inner, ts.height));
  y += ts.height;
  // An empty title or message takes no height, and the 4-point gap between them appears only when
  // both have text.
  Size ms = message_.empty() ? Size{} : messageLabel_->sizeThatFits({inner, 0});
  if (ms.height > 0) y += ts.height > 0 ? 4 : 0;
  messageLabel_->setFrame(Rect(kPadding, y, inner, ms.height));
  y += ms.height + kPadding;
  for (const auto& field : textFields_) {
    field->setFrame(Rect(kPadding, y, inner, kFieldHeight));
    y += kFieldHeight + kFieldGap;
  }
  // After the fields, the last 8-point gap is swapped for the 18-point padding before the buttons.
  if (!textFields_.empty()) y += kPadding - kFieldGap;
  // Two buttons side by side, cancel on the left; otherwise one under another.
  if (buttons_.size() == 2) {
    // With exactly two buttons, each takes half the width (135 points); one button or three or
    // more get full-width rows.
    buttons_[0]->setFrame(Rect(0, y, kBoxWidth / 2, kButtonHeight));
    buttons_[1]->setFrame(Rect(kBoxWidth / 2, y, kBoxWidth / 2, kButtonHeight));
    y += kButtonHeight;
  } else {
    for (auto& b : buttons_) {
      b->setFrame(Rect(0, y, kBoxWidth, kButtonHeight));
      y += kButtonHeight;
    }
  }
  const Rect& b = bounds();
  // The box is as tall as the stacked content and is centred; for a title 20 high, no message or
  // fields and two buttons, y = 18+20+18+44 = 100.
  box_->setFrame(Rect(b.midX() - kBoxWidth / 2, b.midY() - y / 2, kBoxWidth, y));
}

void AlertView::buttonTapped(int index) {
  // Keeps the view alive while the delegate and handler run, since either may drop the last
  // reference.
  auto keep = shared_from_this();
  if (auto d = delegate()) d->alertViewClickedButtonAtIndex(*this, index);
  if (clickHandler_) clickHandler_(*this, index);
  dismissWithClickedButtonIndex(index, true);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool animated) {
  UI_CHECK_MAIN_THREAD();
  // An alert with no window, including one used as a screen's view, is left alone and the delegate
  // hears nothing.
  if (!window_) return;
  auto self = std::static_pointer_cast<AlertView>(shared_from_this());
  if (auto d = delegate()) d->alertViewWillDismissWithButtonIndex(*this, index);
  // Moving the window out clears window_ first, so isVisible turns false and a second dismissal
  // returns early.
  auto win = std::move(window_);
  const bool wasKey = win->isKeyWindow();
  win->setHidden(true);
  removeFromSuperview();
  std::erase(shownAlerts(), self);
  if (wasKey) {
    // Key status goes back to the alert in front, else to the window that had it before.
    std::shared_ptr<Window> next = shownAlerts().empty() ? previousKeyWindow_.lock() : shownAlerts().back()->window_;
    // A window that is hidden or gone is not made key.
    if (next && !next->isHidden()) next->makeKeyWindow();
  }
  // Captures a strong reference so the view outlives its removal until did-dismiss is sent.
  auto did = [self, index] {
    if (auto d = self->delegate()) d->alertViewDidDismissWithButtonIndex(*self, index);
  };
  if (animated) foundation::DispatchQueue::main()->after(kFadeOut, did);
  else did();
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() { return shownAlerts(); }

}  // namespace ui
