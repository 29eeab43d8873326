#pragma once
// A row of the messages list: the message's picture (when it has one), tag on red (an
// activity) or blue, title after the tag's room, and date. Made from the nib "QZSuHomeMsgCell".
#include <memory>

#include "channel-sdk/usercenter/panel/QZSuHomeMsgModel.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/TableViewCell.h"

class QZSuHomeMsgCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "QZSuHomeMsgCell";
  static constexpr double kPictureWidth = 70;

  std::string className() const override { return "QZSuHomeMsgCell"; }
  void awakeFromNib() override;
  const std::shared_ptr<QZSuHomeMsgModel>& model() const { return model_; }
  void setModel(std::shared_ptr<QZSuHomeMsgModel> model);

  std::shared_ptr<ui::Label> tagL() const { return tagL_.lock(); }
  std::shared_ptr<ui::ImageView> iconView() const { return iconView_.lock(); }
  const std::shared_ptr<ui::LayoutConstraint>& imageW() const { return imageW_; }
  std::shared_ptr<ui::Label> contentL() const { return contentL_.lock(); }
  std::shared_ptr<ui::Label> timeL() const { return timeL_.lock(); }

 private:
  std::weak_ptr<ui::Label> tagL_;
  std::weak_ptr<ui::ImageView> iconView_;
  std::shared_ptr<ui::LayoutConstraint> imageW_;
  std::weak_ptr<ui::Label> contentL_;
  std::weak_ptr<ui::Label> timeL_;
  std::shared_ptr<QZSuHomeMsgModel> model_;
};
