#pragma once
// A WeChat payment order, from the reply's "data" object; the status stays empty.
#include <memory>
#include <string>
#include <utility>

#include "channel-sdk/api/QZBaseResponse.h"
#include "foundation/Value.h"

class WeiXinInfo : public QZBaseResponse {
 public:
  const std::string& appid() const { return appid_; }
  void setAppid(std::string appid) { appid_ = std::move(appid); }
  const std::string& noncestr() const { return noncestr_; }
  void setNoncestr(std::string noncestr) { noncestr_ = std::move(noncestr); }
  const std::string& package() const { return package_; }
  void setPackage(std::string package) { package_ = std::move(package); }
  const std::string& partnerid() const { return partnerid_; }
  void setPartnerid(std::string partnerid) { partnerid_ = std::move(partnerid); }
  const std::string& prepayid() const { return prepayid_; }
  void setPrepayid(std::string prepayid) { prepayid_ = std::move(prepayid); }
  const std::string& sign() const { return sign_; }
  void setSign(std::string sign) { sign_ = std::move(sign); }
  // The server sends it as a number or a text.
  const std::string& timestamp() const { return timestamp_; }
  void setTimestamp(std::string timestamp) { timestamp_ = std::move(timestamp); }

  // From "data": the keys of the same names.
  static std::shared_ptr<WeiXinInfo> responseWithDic(const foundation::Value& dic);

 private:
  std::string appid_;
  std::string noncestr_;
  std::string package_;
  std::string partnerid_;
  std::string prepayid_;
  std::string sign_;
  std::string timestamp_;
};
