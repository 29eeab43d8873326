#pragma once
// A row of the sub-account list: the sub-account's nickname.
#include <memory>

#include "channel-sdk/api/BVOSubNameModel.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class BVOSubNameCell : public ui::TableViewCell {
 public:
  BVOSubNameCell() = default;
  std::string className() const override { return "BVOSubNameCell"; }

  void awakeFromNib() override;
  void setModel(const std::shared_ptr<BVOSubNameModel>& model);

  std::shared_ptr<ui::Label> nickNameL() const { return nickNameL_.lock(); }
  void setNickNameL(const std::shared_ptr<ui::Label>& label) { nickNameL_ = label; }

 private:
  std::weak_ptr<ui::Label> nickNameL_;
};
