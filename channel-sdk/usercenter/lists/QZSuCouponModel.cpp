/*
 * Builds a voucher from one reply object by reading six texts, each from the key of the same name,
 * through ReplyFields::text.
 */
#include "channel-sdk/usercenter/lists/QZSuCouponModel.h"

#include "channel-sdk/api/ReplyFields.h"

std::shared_ptr<QZSuCouponModel> QZSuCouponModel::modelWithDictionary(const foundation::Value& dic) {
  auto model = std::make_shared<QZSuCouponModel>();
  model->setGamename(ReplyFields::text(dic, "gamename"));
  model->setCoupon_money(ReplyFields::text(dic, "coupon_money"));
  model->setPay_money(ReplyFields::text(dic, "pay_money"));
  model->setAv_time(ReplyFields::text(dic, "av_time"));
  model->setStatus(ReplyFields::text(dic, "status"));
  model->setUse(ReplyFields::text(dic, "use"));
  return model;
}
