#include "channel-sdk/usercenter/lists/QZTradeCell.h"

#include <foundation/ClassRegistry.h>

#include "foundation/Format.h"
#include "foundation/ValueText.h"
#include "net/ImageLoader.h"

ORVANTA_REGISTER_CLASS(ui::View, QZTradeCell);

void QZTradeCell::awakeFromNib() {
  ui::TableViewCell::awakeFromNib();
  const auto& found = outlets();
  gameIcon_ = found.view<ui::ImageView>("gameIcon");
  timeL_ = found.view<ui::Label>("timeL");
  moneyL_ = found.view<ui::Label>("moneyL");
  nameL_ = found.view<ui::Label>("nameL");
  serverL_ = found.view<ui::Label>("serverL");
  titleL_ = found.view<ui::Label>("titleL");
  anIcon_ = found.view<ui::ImageView>("anIcon");
  iosIcon_ = found.view<ui::ImageView>("iosIcon");
  iosIconLeft_ = found.constraint("iosIconLeft");
}

void QZTradeCell::setModel(std::shared_ptr<QZSuTradeModel> model) {
  model_ = std::move(model);
  if (!model_) return;
  const auto& m = *model_;
  if (auto icon = gameIcon()) {
    // A reused row must not keep the picture (or a late load) of the listing it showed before.
    icon->setImage(nullptr);
    if (m.pic1().empty()) net::ImageLoader::shared()->cancel(*icon);
    else net::ImageLoader::shared()->setImage(icon, m.pic1());
  }
  using foundation::Value;
  if (auto label = timeL()) label->setText(foundation::formatObjects("上架时间：%@", Value::array({m.time()})));
  if (auto label = moneyL()) label->setText(foundation::formatObjects("¥%@", Value::array({m.prices()})));
  if (auto label = nameL()) label->setText(m.gamename());
  if (auto label = serverL()) label->setText(foundation::formatObjects("区服：%@", Value::array({m.server()})));
  if (auto label = titleL()) label->setText(m.title());
  auto android = anIcon();
  auto ios = iosIcon();
  switch (foundation::integerValue(m.devicetype())) {
    case 0:
      if (android) android->setHidden(false);
      if (ios) ios->setHidden(true);
      break;
    case 1:
      if (android) android->setHidden(true);
      if (ios) ios->setHidden(false);
      break;
    case 2:
      if (android) android->setHidden(false);
      if (ios) ios->setHidden(false);
      break;
    default: break;  // an unknown platform changes neither mark
  }
  setNeedsLayout();
}

void QZTradeCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  if (!iosIconLeft_) return;
  const double left = model_ && model_->devicetype() == "1" ? kIosMarkAlone : kIosMarkSecond;
  // Only a change asks for layout again (the content view is laid out after this, in the same
  // pass), so layout does not keep asking for itself.
  if (iosIconLeft_->constant() != left) iosIconLeft_->setConstant(left);
}
