#pragma once
// A row of the home page's newest messages: the message's tag on red (an activity) or blue,
// and its title. Made from the nib "QZSuHomeCell".
#include <memory>

#include "channel-sdk/usercenter/panel/QZSuHomeMsgModel.h"
#include "ui/Color.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class QZSuHomeCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "QZSuHomeCell";

  std::string className() const override { return "QZSuHomeCell"; }
  void awakeFromNib() override;
  const std::shared_ptr<QZSuHomeMsgModel>& model() const { return model_; }
  void setModel(std::shared_ptr<QZSuHomeMsgModel> model);

  std::shared_ptr<ui::Label> tagL() const { return tagL_.lock(); }
  std::shared_ptr<ui::Label> contentL() const { return contentL_.lock(); }

  // The tag's ground: red for an activity, blue for any other kind (shared with the messages
  // list's rows).
  static ui::Color tagColor(const std::string& tag);

 private:
  std::weak_ptr<ui::Label> tagL_;
  std::weak_ptr<ui::Label> contentL_;
  std::shared_ptr<QZSuHomeMsgModel> model_;
};
