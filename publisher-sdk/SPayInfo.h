#pragma once
// A payment the page asks for: the role's fields plus the product's. Missing product fields
// are filled in with defaults before the order is made.
#include <cstdint>
#include <optional>
#include <string>

#include "publisher-sdk/SRoleInfo.h"

class SPayInfo : public SRoleInfo {
 public:
  SPayInfo() = default;
  explicit SPayInfo(const foundation::Value& params);

  void initWithParams(const foundation::Value& params) override;
  // The role's dictionary plus {"productId", "productName", "productDesc", "productPrice",
  // "productCount", "productType", "coinRate", "coinName", "extendInfo"}: numbers as decimal
  // texts; an absent text leaves its key out.
  foundation::Value getPropertys() const override;

  const std::optional<std::string>& productId() const { return productId_; }
  void setProductId(std::optional<std::string> v) { productId_ = std::move(v); }
  const std::optional<std::string>& productName() const { return productName_; }
  void setProductName(std::optional<std::string> v) { productName_ = std::move(v); }
  const std::optional<std::string>& productDesc() const { return productDesc_; }
  void setProductDesc(std::optional<std::string> v) { productDesc_ = std::move(v); }
  // The unit price in yuan.
  float productPrice() const { return productPrice_; }
  // Unit price times count, in the single precision the order amount has always been
  // computed in; and that amount as the order and the channel's pay centre write it ("%.2f").
  float totalPrice() const { return productPrice_ * static_cast<float>(productCount_); }
  std::string totalAmountText() const;
  std::int64_t productCount() const { return productCount_; }
  // Picks the default product name.
  std::uint64_t productType() const { return productType_; }
  // Game coins per yuan.
  std::int64_t coinRate() const { return coinRate_; }
  const std::optional<std::string>& coinName() const { return coinName_; }
  void setCoinName(std::optional<std::string> v) { coinName_ = std::move(v); }
  // Passed to the order as "extinfo".
  const std::optional<std::string>& extendInfo() const { return extendInfo_; }

 private:
  std::optional<std::string> productId_;
  std::optional<std::string> productName_;
  std::optional<std::string> productDesc_;
  float productPrice_ = 0;
  std::int64_t productCount_ = 0;
  std::uint64_t productType_ = 0;
  std::int64_t coinRate_ = 0;
  std::optional<std::string> coinName_;
  std::optional<std::string> extendInfo_;
};
