#pragma once
// The reply of a channel login, kept by the login screens and the floating ball for as long
// as that login lasts. The real-name form replaces the minors' fields with those of its own reply.
#include <memory>
#include <string>
#include <utility>

#include "channel-sdk/api/QZBaseResponse.h"
#include "foundation/Value.h"

class LoginResult : public QZBaseResponse {
 public:
  // The account name.
  const std::string& userName() const { return userName_; }
  void setUserName(std::string userName) { userName_ = std::move(userName); }
  // The account's password as the server returns it.
  const std::string& urserPwd() const { return urserPwd_; }
  void setUrserPwd(std::string urserPwd) { urserPwd_ = std::move(urserPwd); }
  // The account's login signature.
  const std::string& sign() const { return sign_; }
  void setSign(std::string sign) { sign_ = std::move(sign); }
  // The account's login time.
  const std::string& sinceTime() const { return sinceTime_; }
  void setSinceTime(std::string sinceTime) { sinceTime_ = std::move(sinceTime); }
  // "1" asks for the real-name prompt after login.
  const std::string& rz() const { return rz_; }
  void setRz(std::string rz) { rz_ = std::move(rz); }
  // Kept as the server sends it; no screen reads it.
  const std::string& isCancel() const { return isCancel_; }
  void setIsCancel(std::string isCancel) { isCancel_ = std::move(isCancel); }
  // The server's login id.
  const std::string& sid() const { return sid_; }
  void setSid(std::string sid) { sid_ = std::move(sid); }
  // The real-name state.
  const std::string& isck() const { return isck_; }
  void setIsck(std::string isck) { isck_ = std::move(isck); }
  // The account must follow the minors' rules.
  bool isMustRZ() const { return isMustRZ_; }
  void setIsMustRZ(bool isMustRZ) { isMustRZ_ = isMustRZ; }
  // Certification status; "2" lets the play-time countdown start.
  const std::string& rzStatus() const { return rzStatus_; }
  void setRzStatus(std::string rzStatus) { rzStatus_ = std::move(rzStatus); }
  // End of today's allowed play time, milliseconds since 1970 in decimal.
  const std::string& lmitTime() const { return lmitTime_; }
  void setLmitTime(std::string lmitTime) { lmitTime_ = std::move(lmitTime); }

  // "z" status, "b" name, "c" password, "d" signature, "e" login time, "x" message, then the
  // real-name and minors' keys.
  static std::shared_ptr<LoginResult> responseWithDic(const foundation::Value& dic);

 private:
  std::string userName_;
  std::string urserPwd_;
  std::string sign_;
  std::string sinceTime_;
  std::string rz_;
  std::string isCancel_;
  std::string sid_;
  std::string isck_;
  bool isMustRZ_ = false;
  std::string rzStatus_;
  std::string lmitTime_;
};
