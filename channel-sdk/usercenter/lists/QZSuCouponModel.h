#pragma once
// One voucher of the voucher pages.
// Texts come from the reply key of the same name: numbers become texts; a missing key or a
// null, list or object value leaves the text empty.
#include <memory>
#include <string>

#include "foundation/Value.h"

class QZSuCouponModel {
 public:
  static std::shared_ptr<QZSuCouponModel> modelWithDictionary(const foundation::Value& dic);

  const std::string& gamename() const { return gamename_; }
  void setGamename(std::string gamename) { gamename_ = std::move(gamename); }
  const std::string& coupon_money() const { return coupon_money_; }
  void setCoupon_money(std::string coupon_money) { coupon_money_ = std::move(coupon_money); }
  const std::string& pay_money() const { return pay_money_; }
  void setPay_money(std::string pay_money) { pay_money_ = std::move(pay_money); }
  const std::string& av_time() const { return av_time_; }
  void setAv_time(std::string av_time) { av_time_ = std::move(av_time); }
  const std::string& status() const { return status_; }
  void setStatus(std::string status) { status_ = std::move(status); }
  const std::string& use() const { return use_; }
  void setUse(std::string use) { use_ = std::move(use); }

 private:
  std::string gamename_;
  std::string coupon_money_;
  std::string pay_money_;
  std::string av_time_;
  std::string status_;
  std::string use_;
};
