/*
 * Fills a messages-list row. awakeFromNib takes the outlets and the picture's width constraint.
 * setModel writes the tag with its colour from QZSuHomeCell::tagColor, shows or collapses the
 * picture, and then sets the title and date.
 */
#include "channel-sdk/usercenter/panel/QZSuHomeMsgCell.h"

#include <foundation/ClassRegistry.h>

#include "channel-sdk/usercenter/panel/QZSuHomeCell.h"
#include "foundation/Format.h"
#include "net/ImageLoader.h"

ORVANTA_REGISTER_CLASS(ui::View, QZSuHomeMsgCell);

void QZSuHomeMsgCell::awakeFromNib() {
  ui::TableViewCell::awakeFromNib();
  const auto& found = outlets();
  tagL_ = found.view<ui::Label>("tagL");
  iconView_ = found.view<ui::ImageView>("iconView");
  imageW_ = found.constraint("imageW");
  contentL_ = found.view<ui::Label>("contentL");
  timeL_ = found.view<ui::Label>("timeL");
}

void QZSuHomeMsgCell::setModel(std::shared_ptr<QZSuHomeMsgModel> model) {
  model_ = std::move(model);
  // A null model leaves the row as it was.
  if (!model_) return;
  const auto& m = *model_;
  if (auto label = tagL()) {
    label->setText(m.tag());
    label->setBackgroundColor(QZSuHomeCell::tagColor(m.tag()));
  }
  if (auto icon = iconView()) {
    // A reused row must not keep the picture (or a late load) of the message it showed before.
    icon->setImage(nullptr);
    // With no picture, any pending load is cancelled, the width constraint is set to 0 and the
    // view is hidden. With a picture, the width is kPictureWidth (70) and the view is shown again,
    // since a reused row may have hidden it.
    if (m.pic().empty()) {
      net::ImageLoader::shared()->cancel(*icon);
      if (imageW_) imageW_->setConstant(0);
      icon->setHidden(true);
    } else {
      if (imageW_) imageW_->setConstant(kPictureWidth);
      icon->setHidden(false);
      net::ImageLoader::shared()->setImage(icon, m.pic());
    }
  }
  // The leading spaces leave the tag's room at the start of the title.
  if (auto label = contentL()) label->setText(foundation::formatObjects("           %@", foundation::Value::array({m.post_title()})));
  if (auto label = timeL()) label->setText(m.time());
}
