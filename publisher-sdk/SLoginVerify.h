#pragma once
// The publisher API's answer to a login verification ("login").
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "publisher-sdk/SAppUpdateInfo.h"
#include "publisher-sdk/SHttpEntityBase.h"
#include "publisher-sdk/SLoginActivate.h"
#include "publisher-sdk/SUser.h"

class SLoginVerify : public SHttpEntityBase {
 public:
  SLoginVerify() = default;
  explicit SLoginVerify(const foundation::Value& response);

  // The envelope and "title"; the user and the rest of "data" only for a success or an update
  // demand (errno 30002) that carries "data".
  void initWithResponse(const foundation::Value& response) override;
  std::shared_ptr<SHttpEntityBase> copyWithZone() const override;

  // The reply's own alert title; absent when it sent none.
  const std::optional<std::string>& title() const { return title_; }
  // 1: the channel's own anti-addiction state is to be asked.
  std::uint64_t antiAddictionStatus() const { return antiAddictionStatus_; }
  std::shared_ptr<SUser> user() const { return user_; }
  // data "sdk"; null when absent.
  const foundation::Value& jsonSDK() const { return jsonSDK_; }
  std::shared_ptr<SLoginActivate> loginActivate() const { return loginActivate_; }
  // The new version asked for by an errno 30002 reply.
  std::shared_ptr<SAppUpdateInfo> appUpdateInfo() const { return appUpdateInfo_; }
  std::uint64_t openType() const { return openType_; }

  // The update demand's errno.
  static constexpr std::int64_t UpdateRequired = 30002;

 private:
  std::optional<std::string> title_;
  std::uint64_t antiAddictionStatus_ = 0;
  std::shared_ptr<SUser> user_;
  foundation::Value jsonSDK_;
  std::shared_ptr<SLoginActivate> loginActivate_;
  std::shared_ptr<SAppUpdateInfo> appUpdateInfo_;
  std::uint64_t openType_ = 0;
};
