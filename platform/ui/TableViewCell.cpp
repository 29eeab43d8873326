#include "ui/TableViewCell.h"

namespace ui {

TableViewCell::TableViewCell() : TableViewCell(TableViewCellStyle::Default) {}

TableViewCell::TableViewCell(TableViewCellStyle, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), reuseIdentifier_(std::move(reuseIdentifier)) {
  contentView_ = std::make_shared<View>(bounds());
  setBackgroundColor(Color::white());
  // The content view is made before the cell is owned, so it joins in layoutSubviews.
  setNeedsLayout();
}

const std::shared_ptr<View>& TableViewCell::contentView() {
  // Made with the cell, it can join the cell only once the cell is owned.
  if (contentView_->superview().get() != this) insertSubview(contentView_, 0);
  return contentView_;
}

const std::shared_ptr<Label>& TableViewCell::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<Label>();
    contentView()->addSubview(textLabel_);
    setNeedsLayout();
  }
  return textLabel_;
}

void TableViewCell::setSelected(bool selected, bool) { selected_ = selected; }

void TableViewCell::setHighlighted(bool highlighted, bool) { highlighted_ = highlighted; }

Responder* TableViewCell::nextResponder() const {
  if (auto* next = View::nextResponder()) return next;
  return table_.lock().get();
}

void TableViewCell::layoutSubviews() {
  contentView()->setFrame(bounds());
  if (textLabel_) textLabel_->setFrame(Rect(15, 0, std::max(0.0, bounds().width() - 30), bounds().height()));
}

void TableViewCell::drawContent(cairo_t* cr) const {
  // A chosen row shows a grey ground under its content.
  if ((selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None) {
    cairo_set_source_rgba(cr, 0.85, 0.85, 0.85, 1);
    cairo_rectangle(cr, 0, 0, bounds().width(), bounds().height());
    cairo_fill(cr);
  }
  if (showsSeparator_) {
    cairo_set_source_rgba(cr, 0.78, 0.78, 0.8, 1);
    cairo_rectangle(cr, 15, bounds().height() - 0.5, std::max(0.0, bounds().width() - 15), 0.5);
    cairo_fill(cr);
  }
}

}  // namespace ui
