/*
 * Builds a coupon from one reply entry. The text fields come through ReplyFields, while the id and
 * both amounts are written out from whatever value the entry holds.
 */
#include "channel-sdk/pay/QZCouponsModel.h"

#include "channel-sdk/api/ReplyFields.h"
#include "foundation/ValueText.h"

std::shared_ptr<QZCouponsModel> QZCouponsModel::initWithDictionary(const foundation::Value& dic) {
  auto model = std::make_shared<QZCouponsModel>();
  auto written = [&](const char* key) { return foundation::describe(foundation::member(dic, key)); };
  model->setGamename(ReplyFields::text(dic, "gamename"));
  model->setCid(written("cid"));
  model->setCoupon_name(ReplyFields::text(dic, "coupon_name"));
  model->setPay_money(written("pay_money"));
  model->setCoupon_money(written("coupon_money"));
  model->setAv_time(ReplyFields::text(dic, "av_time"));
  model->setAv(ReplyFields::text(dic, "av"));
  // The gid is kept as text here; the cell reads it as an integer.
  model->setGid(ReplyFields::text(dic, "gid"));
  return model;
}
