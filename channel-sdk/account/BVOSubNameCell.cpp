#include "channel-sdk/account/BVOSubNameCell.h"

#include <foundation/ClassRegistry.h>

ORVANTA_REGISTER_CLASS(ui::View, BVOSubNameCell);

void BVOSubNameCell::awakeFromNib() {
  ui::TableViewCell::awakeFromNib();
  setNickNameL(outlets().view<ui::Label>("nickNameL"));
}

void BVOSubNameCell::setModel(const std::shared_ptr<BVOSubNameModel>& model) {
  if (auto label = nickNameL()) label->setText(model ? model->nickname() : std::string());
}
