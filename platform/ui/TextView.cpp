/*
 * Shows its text through a wrapping label held inside a scroll view. Each layout pass sizes the
 * label to the width the insets leave and makes the content size fit it. Setters that can change
 * that height mark the view for layout.
 */
#include "ui/TextView.h"

#include <algorithm>

namespace ui {

TextView::TextView() : TextView(Rect(0, 0, 320, 200)) {}

TextView::TextView(const Rect& frame) : ScrollView(frame) {
  setBackgroundColor(Color::white());
  label_ = std::make_shared<Label>();
  label_->setNumberOfLines(0);
  label_->setFont(Font::systemFont(12));
  setNeedsLayout();
}

const std::string& TextView::text() const { return label_->text(); }

void TextView::setText(std::string text) {
  label_->setText(std::move(text));
  setNeedsLayout();
}

const Font& TextView::font() const { return label_->font(); }

void TextView::setFont(const Font& font) {
  label_->setFont(font);
  setNeedsLayout();
}

const Color& TextView::textColor() const { return label_->textColor(); }

void TextView::setTextColor(const Color& c) { label_->setTextColor(c); }

void TextView::setTextContainerInset(const EdgeInsets& i) {
  inset_ = i;
  setNeedsLayout();
}

void TextView::layoutSubviews() {
  // The label joins once the view is owned (it cannot in the constructor).
  if (label_->superview().get() != this) insertSubview(label_, 0);
  // With the default insets (5 left and right), a 320-wide view wraps its text at 310. A view
  // narrower than its insets wraps at 0, not at a negative width.
  const double width = std::max(0.0, bounds().width() - inset_.left - inset_.right);
  // Empty text takes no height, so the content is then only the top plus the bottom inset.
  const Size fits = label_->text().empty() ? Size{width, 0} : label_->sizeThatFits({width, 0});
  label_->setFrame(Rect(inset_.left, inset_.top, width, fits.height));
  setContentSize({bounds().width(), inset_.top + fits.height + inset_.bottom});
}

}  // namespace ui
