/*
 * Reads a payment's product fields on top of the role fields of SRoleInfo. getPropertys writes
 * every field back as text, numbers included. totalAmountText gives the total with two decimals.
 */
#include "publisher-sdk/SPayInfo.h"

#include "foundation/Format.h"
#include "foundation/ValueText.h"

SPayInfo::SPayInfo(const foundation::Value& params) { initWithParams(params); }

void SPayInfo::initWithParams(const foundation::Value& params) {
  using foundation::member;
  // The role fields come first from the same params.
  SRoleInfo::initWithParams(params);
  productId_ = foundation::optionalMemberText(params, "productId");
  productName_ = foundation::optionalMemberText(params, "productName");
  productDesc_ = foundation::optionalMemberText(params, "productDesc");
  productPrice_ = foundation::floatValue(member(params, "productPrice"));
  productCount_ = foundation::integerValue(member(params, "productCount"));
  // Read as an integer and stored unsigned.
  productType_ = static_cast<std::uint64_t>(foundation::integerValue(member(params, "productType")));
  coinRate_ = foundation::integerValue(member(params, "coinRate"));
  coinName_ = foundation::optionalMemberText(params, "coinName");
  extendInfo_ = foundation::optionalMemberText(params, "extendInfo");
}

foundation::Value SPayInfo::getPropertys() const {
  // Starts from the role properties, so role and product keys end up in one dictionary.
  foundation::Value properties = SRoleInfo::getPropertys();
  setText(properties, "productId", productId_);
  setText(properties, "productName", productName_);
  setText(properties, "productDesc", productDesc_);
  properties["productPrice"] = floatText(productPrice_);
  // Counts are written as decimal text, for example 3 becomes "3".
  properties["productCount"] = foundation::format("%ld", static_cast<long>(productCount_));
  // Written unsigned to match how productType is stored.
  properties["productType"] = foundation::format("%lu", static_cast<unsigned long>(productType_));
  properties["coinRate"] = foundation::format("%ld", static_cast<long>(coinRate_));
  setText(properties, "coinName", coinName_);
  setText(properties, "extendInfo", extendInfo_);
  return properties;
}

std::string SPayInfo::totalAmountText() const {
  // Always two decimals, for example 12.5 becomes "12.50" and 6 becomes "6.00".
  return foundation::format("%.2f", static_cast<double>(totalPrice()));
}
