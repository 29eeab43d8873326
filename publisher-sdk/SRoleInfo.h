#pragma once
// The game's current role as the page reports it (every value arrives as text).
#include <cstdint>
#include <optional>
#include <string>

#include "publisher-sdk/SEntityBase.h"

class SRoleInfo : public SEntityBase {
 public:
  SRoleInfo() = default;
  explicit SRoleInfo(const foundation::Value& params);

  void initWithParams(const foundation::Value& params) override;
  // {"roleId", "roleName", "roleLevel", "roleVipLevel", "zoneId", "zoneName", "balance",
  // "isNewRole" ("1"/"0"), "partyName"}: numbers as decimal texts; an absent text leaves its
  // key out.
  foundation::Value getPropertys() const override;

  const std::optional<std::string>& roleId() const { return roleId_; }
  const std::optional<std::string>& roleName() const { return roleName_; }
  void setRoleName(std::optional<std::string> roleName) { roleName_ = std::move(roleName); }
  std::int64_t roleLevel() const { return roleLevel_; }
  void setRoleLevel(std::int64_t roleLevel) { roleLevel_ = roleLevel; }
  std::int32_t roleVipLevel() const { return roleVipLevel_; }
  const std::optional<std::string>& zoneId() const { return zoneId_; }
  const std::optional<std::string>& zoneName() const { return zoneName_; }
  // The player's game-currency balance.
  float balance() const { return balance_; }
  bool isNewRole() const { return isNewRole_; }
  const std::optional<std::string>& partyName() const { return partyName_; }

 protected:
  // The shortest decimal text that reads back as the same 32-bit float ("6", "0.1").
  static std::string floatText(float value);
  // Sets key to the text when there is one; an absent text leaves the key out.
  static void setText(foundation::Value& properties, const char* key, const std::optional<std::string>& value);

 private:
  std::optional<std::string> roleId_;
  std::optional<std::string> roleName_;
  std::int64_t roleLevel_ = 0;
  std::int32_t roleVipLevel_ = 0;
  std::optional<std::string> zoneId_;
  std::optional<std::string> zoneName_;
  float balance_ = 0;
  bool isNewRole_ = false;
  std::optional<std::string> partyName_;
};
