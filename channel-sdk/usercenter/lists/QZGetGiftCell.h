#pragma once
// The claim row of a gift pack the player has no code for: its name and description, a bar of
// the share of codes left, how many players claimed one, and the claim button (disabled with
// "已领取" once claimed, "已抢完" when none is left).
#include <functional>
#include <memory>

#include "channel-sdk/usercenter/lists/QZSuGiftModel.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class QZGetGiftCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "QZGetGiftCell";
  // The bar's width for a share of 100 %.
  static constexpr double kFullBarWidth = 150;
  using GetCodeBlock = std::function<void(ui::Button& button)>;

  QZGetGiftCell();
  std::string className() const override { return "QZGetGiftCell"; }
  void awakeFromNib() override;

  const std::shared_ptr<QZSuGiftModel>& model() const { return model_; }
  void setModel(std::shared_ptr<QZSuGiftModel> model);
  const GetCodeBlock& getCodeBlock() const { return getCodeBlock_; }
  void setGetCodeBlock(GetCodeBlock block) { getCodeBlock_ = std::move(block); }
  // The claim button's tap.
  void btnClick(ui::Button& button);

  std::shared_ptr<ui::Label> typeL() const { return typeL_.lock(); }
  std::shared_ptr<ui::Label> contentL() const { return contentL_.lock(); }
  std::shared_ptr<ui::View> lineView() const { return lineView_.lock(); }
  std::shared_ptr<ui::Label> countL() const { return countL_.lock(); }
  std::shared_ptr<ui::Label> residueL() const { return residueL_.lock(); }
  std::shared_ptr<ui::Button> getBtn() const { return getBtn_.lock(); }

 private:
  std::weak_ptr<ui::Label> typeL_;
  std::weak_ptr<ui::Label> contentL_;
  std::weak_ptr<ui::View> lineView_;
  std::weak_ptr<ui::Label> countL_;
  std::weak_ptr<ui::Label> residueL_;
  std::weak_ptr<ui::Button> getBtn_;
  std::shared_ptr<QZSuGiftModel> model_;
  GetCodeBlock getCodeBlock_;
};
