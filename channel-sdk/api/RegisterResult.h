#pragma once
// The reply of an account or phone registration; the SMS-code step makes an empty one that
// only carries the server's message.
#include <memory>
#include <string>
#include <utility>

#include "channel-sdk/api/QZBaseResponse.h"
#include "foundation/Value.h"

class RegisterResult : public QZBaseResponse {
 public:
  const std::string& userName() const { return userName_; }
  void setUserName(std::string userName) { userName_ = std::move(userName); }
  const std::string& userPwd() const { return userPwd_; }
  void setUserPwd(std::string userPwd) { userPwd_ = std::move(userPwd); }
  // Never filled from a reply.
  const std::string& sign() const { return sign_; }
  void setSign(std::string sign) { sign_ = std::move(sign); }
  // Never filled from a reply.
  const std::string& sinceTime() const { return sinceTime_; }
  void setSinceTime(std::string sinceTime) { sinceTime_ = std::move(sinceTime); }

  // "z" status, "b" name, "c" password, "d" message.
  static std::shared_ptr<RegisterResult> responseWithDic(const foundation::Value& dic);

 private:
  std::string userName_;
  std::string userPwd_;
  std::string sign_;
  std::string sinceTime_;
};
