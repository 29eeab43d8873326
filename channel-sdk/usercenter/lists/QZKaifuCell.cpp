/*
 * Binds a server-opening row: finds its three labels by outlet name once the nib has woken, then
 * copies the model's day, hour and server name into them.
 */
#include "channel-sdk/usercenter/lists/QZKaifuCell.h"

#include <foundation/ClassRegistry.h>

ORVANTA_REGISTER_CLASS(ui::View, QZKaifuCell);

void QZKaifuCell::awakeFromNib() {
  ui::TableViewCell::awakeFromNib();
  setDayL(outlets().view<ui::Label>("dayL"));
  setTimeL(outlets().view<ui::Label>("timeL"));
  setServerL(outlets().view<ui::Label>("serverL"));
}

void QZKaifuCell::setModel(std::shared_ptr<QZSuKaifuModel> model) {
  model_ = std::move(model);
  // A null model is stored but leaves the labels' old texts.
  if (!model_) return;
  if (auto label = dayL()) label->setText(model_->day());
  if (auto label = timeL()) label->setText(model_->hour());
  if (auto label = serverL()) label->setText(model_->servername());
}
