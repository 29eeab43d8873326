#pragma once
// A new version of the app that the publisher API asks for (verification errno 30002), read
// from the top level of the reply.
#include <optional>
#include <string>

#include "publisher-sdk/SEntityBase.h"

class SAppUpdateInfo : public SEntityBase {
 public:
  SAppUpdateInfo() = default;
  explicit SAppUpdateInfo(const foundation::Value& reply);

  void initWithParams(const foundation::Value& reply) override;
  // {"versionCode", "versionName", "content", "url", "isForce": "1" or "0"}; an absent text
  // leaves its key out.
  foundation::Value getPropertys() const override;

  const std::optional<std::string>& versionCode() const { return versionCode_; }
  const std::optional<std::string>& versionName() const { return versionName_; }
  // The reply's "errmsg", its "|" turned into line breaks.
  const std::optional<std::string>& content() const { return content_; }
  // The download page of the new version.
  const std::optional<std::string>& url() const { return url_; }
  bool isForce() const { return isForce_; }

 private:
  std::optional<std::string> versionCode_;
  std::optional<std::string> versionName_;
  std::optional<std::string> content_;
  std::optional<std::string> url_;
  bool isForce_ = false;
};
