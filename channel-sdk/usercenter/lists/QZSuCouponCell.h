#pragma once
// A row of the voucher pages: the game, the value, the minimum payment, the validity and a
// stamp of the voucher's state. The stamp's picture is named after the server's `use` text,
// and only a plain short name (letters, digits, "_" and "-") names one: anything else shows no
// stamp, as an unknown state does.
#include <memory>
#include <optional>
#include <string>

#include "channel-sdk/usercenter/lists/QZSuCouponModel.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class QZSuCouponCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "QZSuCouponCell";
  static constexpr std::size_t kMaxStateNameLength = 16;

  std::string className() const override { return "QZSuCouponCell"; }
  void awakeFromNib() override;

  const std::shared_ptr<QZSuCouponModel>& model() const { return model_; }
  void setModel(std::shared_ptr<QZSuCouponModel> model);

  // The stamp picture's name for a voucher, or nothing when no stamp may show.
  static std::optional<std::string> stampImageName(const QZSuCouponModel& model);

  std::shared_ptr<ui::Label> nameL() const { return nameL_.lock(); }
  std::shared_ptr<ui::Label> couponL() const { return couponL_.lock(); }
  std::shared_ptr<ui::Label> moneyL() const { return moneyL_.lock(); }
  std::shared_ptr<ui::Label> timeL() const { return timeL_.lock(); }
  std::shared_ptr<ui::ImageView> stateImageView() const { return stateImageView_.lock(); }

 private:
  std::weak_ptr<ui::Label> nameL_;
  std::weak_ptr<ui::Label> couponL_;
  std::weak_ptr<ui::Label> moneyL_;
  std::weak_ptr<ui::Label> timeL_;
  std::weak_ptr<ui::ImageView> stateImageView_;
  std::shared_ptr<QZSuCouponModel> model_;
};
