#pragma once
// The user whose login the publisher API verified. Its dictionary is what the page receives
// with a login success.
#include <cstdint>

#include "publisher-sdk/SEntityBase.h"

class SUser : public SEntityBase {
 public:
  SUser() = default;
  // Built from the "data" object of a verification reply.
  explicit SUser(const foundation::Value& data);

  void initWithParams(const foundation::Value& data) override;
  // {"userId", "platformUserId", "token", "platformId", "appId", "extend"}; the two ids as
  // decimal texts, the others as the reply sent them; an absent value leaves its key out.
  foundation::Value getPropertys() const override;

  // The reply's values unchanged (a number stays a number); null when absent.
  const foundation::Value& userId() const { return userId_; }
  const foundation::Value& platformUserId() const { return platformUserId_; }
  const foundation::Value& token() const { return token_; }
  std::uint64_t platformId() const { return platformId_; }
  std::uint64_t appId() const { return appId_; }
  const foundation::Value& extend() const { return extend_; }

 private:
  foundation::Value userId_;
  foundation::Value platformUserId_;
  foundation::Value token_;
  std::uint64_t platformId_ = 0;
  std::uint64_t appId_ = 0;
  foundation::Value extend_;
};
