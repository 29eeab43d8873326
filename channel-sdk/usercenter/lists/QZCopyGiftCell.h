#pragma once
// The copy row of a gift pack the player has a code for: its name, the code and the
// description, and a copy button.
#include <functional>
#include <memory>
#include <string>

#include "channel-sdk/usercenter/lists/QZSuGiftModel.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class QZCopyGiftCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "QZCopyGiftCell";
  using CopyBlock = std::function<void(const std::string& code)>;

  QZCopyGiftCell();
  std::string className() const override { return "QZCopyGiftCell"; }
  void awakeFromNib() override;

  const std::shared_ptr<QZSuGiftModel>& model() const { return model_; }
  void setModel(std::shared_ptr<QZSuGiftModel> model);
  const CopyBlock& copyBlock() const { return copyBlock_; }
  void setCopyBlock(CopyBlock block) { copyBlock_ = std::move(block); }
  // The copy button's tap: hands the model's code on.
  void copyBtnClick();

  std::shared_ptr<ui::Label> typeL() const { return typeL_.lock(); }
  std::shared_ptr<ui::Label> codeL() const { return codeL_.lock(); }
  std::shared_ptr<ui::Label> contentL() const { return contentL_.lock(); }

 private:
  std::weak_ptr<ui::Label> typeL_;
  std::weak_ptr<ui::Label> codeL_;
  std::weak_ptr<ui::Label> contentL_;
  std::shared_ptr<QZSuGiftModel> model_;
  CopyBlock copyBlock_;
};
