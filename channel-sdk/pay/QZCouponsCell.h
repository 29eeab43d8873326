#pragma once
// A row of the coupon chooser: the coupon's name, amount, least amount, validity, whether it
// is general or bound to the game, and a take button enabled only for a usable coupon.
#include <functional>
#include <memory>

#include "channel-sdk/pay/QZCouponsModel.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class QZCouponsCell : public ui::TableViewCell {
 public:
  using CouponsBlock = std::function<void(const std::shared_ptr<QZCouponsModel>& model)>;

  QZCouponsCell();
  std::string className() const override { return "QZCouponsCell"; }

  const std::shared_ptr<QZCouponsModel>& model() const { return model_; }
  // Fills the row from the coupon.
  void setModel(std::shared_ptr<QZCouponsModel> model);
  const CouponsBlock& couponsBlock() const { return couponsBlock_; }
  void setCouponsBlock(CouponsBlock block) { couponsBlock_ = std::move(block); }

  std::shared_ptr<ui::Label> nameL() const { return nameL_.lock(); }
  std::shared_ptr<ui::Label> couponsL() const { return couponsL_.lock(); }
  std::shared_ptr<ui::Label> moneyL() const { return moneyL_.lock(); }
  std::shared_ptr<ui::Label> timeL() const { return timeL_.lock(); }
  std::shared_ptr<ui::Label> showL() const { return showL_.lock(); }
  std::shared_ptr<ui::Button> btn() const { return btn_.lock(); }
  std::shared_ptr<ui::View> bgView() const { return bgView_.lock(); }

  void awakeFromNib() override;
  // The take button: the callback hears the row's coupon.
  void btnClick();

 private:
  std::shared_ptr<QZCouponsModel> model_;
  CouponsBlock couponsBlock_;
  std::weak_ptr<ui::Label> nameL_;
  std::weak_ptr<ui::Label> couponsL_;
  std::weak_ptr<ui::Label> moneyL_;
  std::weak_ptr<ui::Label> timeL_;
  std::weak_ptr<ui::Label> showL_;
  std::weak_ptr<ui::Button> btn_;
  std::weak_ptr<ui::View> bgView_;
};
