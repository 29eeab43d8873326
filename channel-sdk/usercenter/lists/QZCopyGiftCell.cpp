/*
 * Fills a gift-code row from its model and passes the model's code to the copy block on the copy
 * button's tap. The labels are weak outlets looked up once the nib has woken.
 */
#include "channel-sdk/usercenter/lists/QZCopyGiftCell.h"

#include <foundation/ClassRegistry.h>

ORVANTA_REGISTER_CLASS(ui::View, QZCopyGiftCell);

QZCopyGiftCell::QZCopyGiftCell() {
  onAction("copyBtnClick", [this] { copyBtnClick(); });
}

void QZCopyGiftCell::awakeFromNib() {
  ui::TableViewCell::awakeFromNib();
  const auto& found = outlets();
  typeL_ = found.view<ui::Label>("typeL");
  codeL_ = found.view<ui::Label>("codeL");
  contentL_ = found.view<ui::Label>("contentL");
}

void QZCopyGiftCell::setModel(std::shared_ptr<QZSuGiftModel> model) {
  model_ = std::move(model);
  if (!model_) return;
  if (auto label = typeL()) label->setText(model_->name());
  if (auto label = codeL()) label->setText(model_->code());
  if (auto label = contentL()) label->setText(model_->excerpt());
}

void QZCopyGiftCell::copyBtnClick() {
  // A tap before a block or a model is set does nothing.
  if (!copyBlock_ || !model_) return;
  // The local copy keeps the block alive even if it replaces copyBlock_ while it runs.
  auto block = copyBlock_;
  block(model_->code());
}
