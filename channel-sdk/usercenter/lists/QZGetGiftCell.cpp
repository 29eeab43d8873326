/*
 * Fills a claim row from a gift model and forwards claim taps to the owner's block. The outlets
 * are held weakly and looked up once the nib has woken. setModel puts the button in one of three
 * states (claimed, none left, claimable) and sizes the remaining-share bar from the percentage
 * text.
 */
#include "channel-sdk/usercenter/lists/QZGetGiftCell.h"

#include <foundation/ClassRegistry.h>

#include "channel-sdk/ui-kit/Extension.h"
#include "channel-sdk/ui-kit/QZColor.h"
#include "channel-sdk/usercenter/lists/QZListPager.h"
#include "foundation/Format.h"
#include "foundation/ValueText.h"
#include "ui/Control.h"

ORVANTA_REGISTER_CLASS(ui::View, QZGetGiftCell);

namespace {
using QZListPager::kOrange;
// The light grey of a button that can no longer be tapped.
const ui::Color kLightGrey = ui::Color::gray(2.0 / 3);
}

QZGetGiftCell::QZGetGiftCell() {
  // A sender that is not a button is ignored.
  onAction("btnClick", [this](ui::Control& sender) {
    if (auto* button = dynamic_cast<ui::Button*>(&sender)) btnClick(*button);
  });
}

void QZGetGiftCell::awakeFromNib() {
  ui::TableViewCell::awakeFromNib();
  const auto& found = outlets();
  typeL_ = found.view<ui::Label>("typeL");
  contentL_ = found.view<ui::Label>("contentL");
  lineView_ = found.view("lineView");
  countL_ = found.view<ui::Label>("countL");
  residueL_ = found.view<ui::Label>("residueL");
  getBtn_ = found.view<ui::Button>("getBtn");
}

void QZGetGiftCell::setModel(std::shared_ptr<QZSuGiftModel> model) {
  model_ = std::move(model);
  if (!model_) return;
  const auto& m = *model_;
  if (auto button = getBtn()) {
    // Claimed is checked first, so a model with getstatus "1" and percentage "0" reads "已领取".
    // Titles are set only for the disabled state, so a reused cell that turns claimable again
    // shows its normal-state title.
    if (m.getstatus() == "1") {
      button->setEnabled(false);
      button->setTitle("已领取", ui::ControlStateDisabled);
      QZColor::setBorderUIColor(*button, kLightGrey);
    } else if (m.percentage() == "0") {
      button->setEnabled(false);
      button->setTitle("已抢完", ui::ControlStateDisabled);
      QZColor::setBorderUIColor(*button, kLightGrey);
    } else {
      button->setEnabled(true);
      QZColor::setBorderUIColor(*button, kOrange);
    }
  }
  if (auto label = typeL()) label->setText(m.name());
  if (auto label = contentL()) label->setText(m.excerpt());
  // The share text scales the full width: "40" gives 40 * 150 / 100 = 60 points.
  if (auto bar = lineView()) Extension::setWidth(*bar, foundation::floatValue(m.percentage()) * kFullBarWidth / 100);
  using foundation::Value;
  // "%%" gives a literal percent sign, so "40" reads "剩余:40%".
  if (auto label = residueL()) label->setText(foundation::formatObjects("剩余:%@%%", Value::array({m.percentage()})));
  if (auto label = countL()) label->setText(foundation::formatObjects("已有%@人领取", Value::array({m.part_num()})));
}

void QZGetGiftCell::btnClick(ui::Button& button) {
  if (getCodeBlock_) {
    // The local copy keeps the block alive even if it is replaced during the call.
    auto block = getCodeBlock_;
    block(button);
  }
}
