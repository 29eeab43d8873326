#pragma once
// One coupon of the player, as the coupon list of an order gives it.
#include <memory>
#include <string>

#include "foundation/Value.h"

class QZCouponsModel {
 public:
  const std::string& gamename() const { return gamename_; }
  void setGamename(std::string v) { gamename_ = std::move(v); }
  // The coupon's id.
  const std::string& cid() const { return cid_; }
  void setCid(std::string v) { cid_ = std::move(v); }
  const std::string& coupon_name() const { return coupon_name_; }
  void setCoupon_name(std::string v) { coupon_name_ = std::move(v); }
  // The least amount at which the coupon applies.
  const std::string& pay_money() const { return pay_money_; }
  void setPay_money(std::string v) { pay_money_ = std::move(v); }
  // The amount the coupon takes off.
  const std::string& coupon_money() const { return coupon_money_; }
  void setCoupon_money(std::string v) { coupon_money_ = std::move(v); }
  // The validity text.
  const std::string& av_time() const { return av_time_; }
  void setAv_time(std::string v) { av_time_ = std::move(v); }
  // "1" when the coupon can be used for this order.
  const std::string& av() const { return av_; }
  void setAv(std::string v) { av_ = std::move(v); }
  // The game a coupon is bound to; 0 for one valid everywhere.
  const std::string& gid() const { return gid_; }
  void setGid(std::string v) { gid_ = std::move(v); }

  // One entry of the reply's "data". The id and the two amounts are written as "%@" writes
  // them, so a number becomes its decimal text and a missing one "(null)".
  static std::shared_ptr<QZCouponsModel> initWithDictionary(const foundation::Value& dic);

 private:
  std::string gamename_;
  std::string cid_;
  std::string coupon_name_;
  std::string pay_money_;
  std::string coupon_money_;
  std::string av_time_;
  std::string av_;
  std::string gid_;
};
