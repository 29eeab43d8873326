/*
 * Declares the server-list row. The table registers its nib and dequeues it under kIdentifier. The
 * labels are held weakly, so each getter returns nullptr once its label is gone, and the model is
 * held strongly for as long as the row shows it.
 */
#pragma once
// A row of the server list: the opening day, the time of day and the server's name.
#include <memory>

#include "channel-sdk/usercenter/lists/QZSuKaifuModel.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class QZKaifuCell : public ui::TableViewCell {
 public:
  // Serves both as the nib's name and as the reuse identifier.
  static constexpr const char* kIdentifier = "QZKaifuCell";

  std::string className() const override { return "QZKaifuCell"; }
  void awakeFromNib() override;

  const std::shared_ptr<QZSuKaifuModel>& model() const { return model_; }
  void setModel(std::shared_ptr<QZSuKaifuModel> model);

  std::shared_ptr<ui::Label> dayL() const { return dayL_.lock(); }
  void setDayL(const std::shared_ptr<ui::Label>& label) { dayL_ = label; }
  std::shared_ptr<ui::Label> timeL() const { return timeL_.lock(); }
  void setTimeL(const std::shared_ptr<ui::Label>& label) { timeL_ = label; }
  std::shared_ptr<ui::Label> serverL() const { return serverL_.lock(); }
  void setServerL(const std::shared_ptr<ui::Label>& label) { serverL_ = label; }

 private:
  std::weak_ptr<ui::Label> dayL_;
  std::weak_ptr<ui::Label> timeL_;
  std::weak_ptr<ui::Label> serverL_;
  std::shared_ptr<QZSuKaifuModel> model_;
};
