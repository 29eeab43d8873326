/*
 * Holds the state, titles, label and spinner shared by the refresh header and footer. setState is
 * where the label text and the spinner follow the state. setTitle changes the label at once only
 * when the title is for the current state.
 */
#include "ui/RefreshComponent.h"

#include "ui/Font.h"

namespace ui {

namespace {
constexpr double kSpinnerGap = 24;
}

RefreshComponent::RefreshComponent(double height, std::map<RefreshState, std::string> titles)
    : View(Rect(0, 0, 0, height)), titles_(std::move(titles)) {
  setUserInteractionEnabled(false);
  stateLabel_ = std::make_shared<Label>(Rect(0, 0, 0, height));
  stateLabel_->setFont(Font::boldSystemFont(14));
  stateLabel_->setTextColor(Color(0.35, 0.35, 0.35, 1));
  stateLabel_->setTextAlignment(TextAlignment::Center);
  addSubview(stateLabel_);
  spinner_ = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::Gray);
  addSubview(spinner_);
  // Calling setState makes the label show the idle title from the start.
  setState(RefreshState::Idle);
}

std::string RefreshComponent::titleForState(RefreshState state) const {
  auto found = titles_.find(state);
  // A state with no title shows empty text; for example, the footer gives none for Pulling.
  return found == titles_.end() ? std::string() : found->second;
}

void RefreshComponent::setTitle(const std::string& title, RefreshState state) {
  titles_[state] = title;
  if (state == state_) stateLabel_->setText(title);
}

void RefreshComponent::setState(RefreshState state) {
  state_ = state;
  stateLabel_->setText(titleForState(state));
  if (state == RefreshState::Refreshing) spinner_->startAnimating();
  else spinner_->stopAnimating();
  setNeedsLayout();
}

void RefreshComponent::layoutSubviews() {
  const Rect b = bounds();
  stateLabel_->setFrame(Rect(0, 0, b.width(), b.height()));
  // The spinner sits left of the text.
  const double textWidth = stateLabel_->sizeThatFits(Size{b.width(), b.height()}).width;
  const Size spin = spinner_->sizeThatFits(Size());
  // The spinner's right edge sits kSpinnerGap left of the centred text. With a width of 320, text
  // 100 and spinner 20, x = 160 - 50 - 24 - 20 = 66.
  spinner_->setFrame(Rect(b.width() / 2 - textWidth / 2 - kSpinnerGap - spin.width, (b.height() - spin.height) / 2,
                          spin.width, spin.height));
}

void RefreshComponent::runAction() {
  if (action_) {
    // The copy keeps the running closure alive if it replaces action_.
    auto action = action_;  // the action may replace itself
    action();
  }
}

std::shared_ptr<ScrollView> RefreshComponent::scrollView() const {
  // Null when the component is not inside a ScrollView.
  return std::dynamic_pointer_cast<ScrollView>(superview());
}

}  // namespace ui
