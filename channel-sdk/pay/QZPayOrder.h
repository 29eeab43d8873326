#pragma once
// The order the pay centre serves: what the game asked to be paid (role, server, full amount,
// product, the game's own order reference), the amounts to pay after discount and coupon, the
// chosen coupon, and the two callbacks every result of the order goes to, always with the full
// amount as the game gave it.
//
// The process keeps the order of the pay centre opened last (shared()); a pay centre keeps
// the very order it was opened with and reads and reports through that one, so a reply that
// arrives after its pay centre closed never reaches a newer order's callbacks, and a request
// still in flight keeps its order alive until it has reported. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QZPayOrder {
 public:
  using Success = std::function<void(const std::string& message, const std::string& amount)>;
  // A failure's message is nullopt where the server gave none.
  using Failed = std::function<void(const std::optional<std::string>& message, const std::string& code,
                                    const std::string& amount)>;

  const std::string& roleId() const { return roleId_; }
  void setRoleId(std::string v) { roleId_ = std::move(v); }
  const std::string& serverId() const { return serverId_; }
  void setServerId(std::string v) { serverId_ = std::move(v); }
  // The full amount (yuan, decimal text); never changed after the opening.
  const std::string& money() const { return money_; }
  void setMoney(std::string v) { money_ = std::move(v); }
  // After discount and coupon; after the coupon alone (what vouchers pay). None once closed.
  const std::optional<std::string>& realMoney() const { return realMoney_; }
  void setRealMoney(std::optional<std::string> v) { realMoney_ = std::move(v); }
  const std::optional<std::string>& couponMoney() const { return couponMoney_; }
  void setCouponMoney(std::optional<std::string> v) { couponMoney_ = std::move(v); }
  // The chosen coupon's id; none until one is chosen.
  const std::optional<std::string>& cid() const { return cid_; }
  void setCid(std::optional<std::string> v) { cid_ = std::move(v); }
  const std::string& cpExtend() const { return cpExtend_; }
  void setCpExtend(std::string v) { cpExtend_ = std::move(v); }
  const std::string& productName() const { return productName_; }
  void setProductName(std::string v) { productName_ = std::move(v); }
  const std::string& productDesc() const { return productDesc_; }
  void setProductDesc(std::string v) { productDesc_ = std::move(v); }
  const Success& success() const { return success_; }
  void setSuccess(Success v) { success_ = std::move(v); }
  const Failed& failed() const { return failed_; }
  void setFailed(Failed v) { failed_ = std::move(v); }

  // The order of the pay centre opened last; nullptr before the first opening.
  static std::shared_ptr<QZPayOrder> shared();
  static void setShared(std::shared_ptr<QZPayOrder> order);

  // A result of the order, reported with its full amount.
  void reportSuccess(const std::string& message) const;
  void reportFailure(const std::optional<std::string>& message, const std::string& code) const;
  // What closing the pay centre forgets: the amounts to pay and the coupon.
  void clearChoice();

 private:
  std::string roleId_;
  std::string serverId_;
  std::string money_;
  std::optional<std::string> realMoney_;
  std::optional<std::string> couponMoney_;
  std::optional<std::string> cid_;
  std::string cpExtend_;
  std::string productName_;
  std::string productDesc_;
  Success success_;
  Failed failed_;
};
