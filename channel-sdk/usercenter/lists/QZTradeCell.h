#pragma once
// A row of the trade listings: the listing's picture, title, game, server, price, when it was
// put up, and marks for the platforms it is for (Android, iOS or both).
#include <memory>

#include "channel-sdk/usercenter/lists/QZSuTradeModel.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/TableViewCell.h"

class QZTradeCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "QZTradeCell";
  // Where the iOS mark sits from its left anchor: first place alone, second after Android's.
  static constexpr double kIosMarkAlone = 10;
  static constexpr double kIosMarkSecond = 30;

  std::string className() const override { return "QZTradeCell"; }
  void awakeFromNib() override;
  const std::shared_ptr<QZSuTradeModel>& model() const { return model_; }
  void setModel(std::shared_ptr<QZSuTradeModel> model);
  void layoutSubviews() override;

  std::shared_ptr<ui::ImageView> gameIcon() const { return gameIcon_.lock(); }
  std::shared_ptr<ui::Label> timeL() const { return timeL_.lock(); }
  std::shared_ptr<ui::Label> moneyL() const { return moneyL_.lock(); }
  std::shared_ptr<ui::Label> nameL() const { return nameL_.lock(); }
  std::shared_ptr<ui::Label> serverL() const { return serverL_.lock(); }
  std::shared_ptr<ui::Label> titleL() const { return titleL_.lock(); }
  std::shared_ptr<ui::ImageView> anIcon() const { return anIcon_.lock(); }
  std::shared_ptr<ui::ImageView> iosIcon() const { return iosIcon_.lock(); }
  const std::shared_ptr<ui::LayoutConstraint>& iosIconLeft() const { return iosIconLeft_; }

 private:
  std::weak_ptr<ui::ImageView> gameIcon_;
  std::weak_ptr<ui::Label> timeL_;
  std::weak_ptr<ui::Label> moneyL_;
  std::weak_ptr<ui::Label> nameL_;
  std::weak_ptr<ui::Label> serverL_;
  std::weak_ptr<ui::Label> titleL_;
  std::weak_ptr<ui::ImageView> anIcon_;
  std::weak_ptr<ui::ImageView> iosIcon_;
  std::shared_ptr<ui::LayoutConstraint> iosIconLeft_;
  std::shared_ptr<QZSuTradeModel> model_;
};
