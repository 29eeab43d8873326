/*
 * Fills one voucher row. awakeFromNib looks up the labels and the stamp view by outlet name, and
 * setModel writes the model's texts into them and gets the stamp's picture from stampImageName,
 * which lets a `use` text into a file name only when it is short and plain.
 */
#include "channel-sdk/usercenter/lists/QZSuCouponCell.h"

#include <algorithm>

#include <foundation/ClassRegistry.h>

#include "channel-sdk/ui-kit/BundleImage.h"
#include "foundation/Format.h"

ORVANTA_REGISTER_CLASS(ui::View, QZSuCouponCell);

namespace {

// True for 1 to 16 characters that are all ASCII letters, digits, "_" or "-". Each byte is read as
// unsigned char, so every byte of multibyte text fails the ranges: "used" passes, while "" and
// "../x" do not.
bool isPlainShortName(const std::string& text) {
  if (text.empty() || text.size() > QZSuCouponCell::kMaxStateNameLength) return false;
  return std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

void QZSuCouponCell::awakeFromNib() {
  ui::TableViewCell::awakeFromNib();
  const auto& found = outlets();
  nameL_ = found.view<ui::Label>("nameL");
  couponL_ = found.view<ui::Label>("couponL");
  moneyL_ = found.view<ui::Label>("moneyL");
  timeL_ = found.view<ui::Label>("timeL");
  stateImageView_ = found.view<ui::ImageView>("stateImageView");
}

std::optional<std::string> QZSuCouponCell::stampImageName(const QZSuCouponModel& model) {
  // A status of "1" gives the end stamp whatever `use` holds. Otherwise `use` fills the %@, so
  // "used" becomes "QZ_suCouponState_used.png".
  if (model.status() == "1") return std::string("QZ_suCouponState_end.png");
  // The server's text becomes part of a file name: only a plain name may.
  if (!isPlainShortName(model.use())) return std::nullopt;
  return foundation::formatObjects("QZ_suCouponState_%@.png", foundation::Value::array({model.use()}));
}

void QZSuCouponCell::setModel(std::shared_ptr<QZSuCouponModel> model) {
  model_ = std::move(model);
  // A null model is stored, but the labels and the stamp keep what they showed before.
  if (!model_) return;
  const auto& m = *model_;
  using foundation::Value;
  if (auto label = nameL()) label->setText(m.gamename());
  if (auto label = timeL()) label->setText(foundation::formatObjects("· 有效期：%@", Value::array({m.av_time()})));
  if (auto label = moneyL()) label->setText(foundation::formatObjects("· 满%@元可用", Value::array({m.pay_money()})));
  if (auto label = couponL()) label->setText(m.coupon_money());
  if (auto stamp = stateImageView()) {
    const auto name = stampImageName(m);
    // When no name comes back the picture is set to null, so a reused cell drops the stamp of its
    // previous voucher.
    stamp->setImage(name ? BundleImage::named(*name) : nullptr);
  }
}
