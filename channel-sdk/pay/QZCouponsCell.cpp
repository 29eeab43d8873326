/*
 * Drives one coupon row built from an interface file. awakeFromNib finds the row's labels, button
 * and card among the outlets and styles them. setModel fills them from a QZCouponsModel, and the
 * button's btnClick action hands that model to the callback. The views are held weakly, so each
 * use checks that the view is still there.
 */
#include "channel-sdk/pay/QZCouponsCell.h"

#include <foundation/ClassRegistry.h>

#include "channel-sdk/ui-kit/FillColor.h"
#include "foundation/Format.h"
#include "foundation/ValueText.h"

ORVANTA_REGISTER_CLASS(ui::View, QZCouponsCell);

namespace {
const ui::Color kTakeBlue(48 / 255.0, 146 / 255.0, 246 / 255.0, 1);
const ui::Color kUsedGrey(170 / 255.0, 170 / 255.0, 170 / 255.0, 1);
const ui::Color kButtonLayerBlue(40 / 255.0, 144 / 255.0, 249 / 255.0, 1);
constexpr double kCorner = 5;
}  // namespace

QZCouponsCell::QZCouponsCell() { onAction("btnClick", [this] { btnClick(); }); }

void QZCouponsCell::awakeFromNib() {
  ui::TableViewCell::awakeFromNib();
  const auto& found = outlets();
  nameL_ = found.view<ui::Label>("nameL");
  couponsL_ = found.view<ui::Label>("couponsL");
  moneyL_ = found.view<ui::Label>("moneyL");
  timeL_ = found.view<ui::Label>("timeL");
  showL_ = found.view<ui::Label>("showL");
  btn_ = found.view<ui::Button>("btn");
  bgView_ = found.view("bgView");

  // The cell's own background is cleared, so only the rounded card shows its colour.
  setBackgroundColor(ui::Color::clear());
  if (auto button = btn()) {
    button->titleLabel()->setNumberOfLines(0);
    button->setCornerRadius(kCorner);
    button->setClipsToBounds(true);
    // The take button has a blue background while enabled and a grey one when disabled; setModel
    // chooses the state through av().
    FillColor::setBackgroundColor(*button, kTakeBlue, ui::ControlStateNormal);
    FillColor::setBackgroundColor(*button, kUsedGrey, ui::ControlStateDisabled);
  }
  if (auto card = bgView()) {
    card->setCornerRadius(kCorner);
    card->setClipsToBounds(true);
  }
}

void QZCouponsCell::setModel(std::shared_ptr<QZCouponsModel> model) {
  model_ = std::move(model);
  if (!model_) return;
  if (auto button = btn()) {
    // Only av "1" enables the button; "0", empty or any other text leaves it disabled.
    button->setEnabled(model_->av() == "1");
    button->setBackgroundColor(kButtonLayerBlue);
  }
  if (auto label = nameL()) label->setText(model_->coupon_name());
  if (auto label = couponsL()) label->setText(model_->coupon_money() + "元");
  if (auto label = moneyL()) label->setText("满" + model_->pay_money() + "元可用");
  if (auto label = timeL()) label->setText("有效期:" + model_->av_time());
  // A gid of "0" shows 通用券, and a gid such as "12" shows 专用券.
  if (auto label = showL()) label->setText(foundation::integerValue(model_->gid()) == 0 ? "通用券" : "专用券");
}

void QZCouponsCell::btnClick() {
  // Nothing happens without a callback or a coupon.
  if (couponsBlock_ && model_) couponsBlock_(model_);
}
