/*
 * Fills a home-page message row: awakeFromNib takes the two label outlets, and setModel writes the
 * tag, its ground colour and the title.
 */
#include "channel-sdk/usercenter/panel/QZSuHomeCell.h"

#include <foundation/ClassRegistry.h>

ORVANTA_REGISTER_CLASS(ui::View, QZSuHomeCell);

void QZSuHomeCell::awakeFromNib() {
  ui::TableViewCell::awakeFromNib();
  tagL_ = outlets().view<ui::Label>("tagL");
  contentL_ = outlets().view<ui::Label>("contentL");
}

ui::Color QZSuHomeCell::tagColor(const std::string& tag) {
  // A tag equal to kActivityTag gives red (239, 86, 81); any other tag, including an empty one,
  // gives blue (90, 185, 253).
  if (tag == QZSuHomeMsgModel::kActivityTag) return ui::Color::fromRGB255(239, 86, 81);
  return ui::Color::fromRGB255(90, 185, 253);
}

void QZSuHomeCell::setModel(std::shared_ptr<QZSuHomeMsgModel> model) {
  model_ = std::move(model);
  // A null model leaves the labels as they were.
  if (!model_) return;
  if (auto label = tagL()) {
    label->setText(model_->tag());
    label->setBackgroundColor(tagColor(model_->tag()));
  }
  if (auto label = contentL()) label->setText(model_->post_title());
}
