#pragma once
// One sub-account of the signed-in account, as the sub-account list and the add-sub-account
// replies carry it. The sub-account's user name, signature and login time are what a login
// reports to the publisher SDK.
#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"

class BVOSubNameModel {
 public:
  // Reads "nickname", "username", "sign" and "login_time" through the setters; other keys are
  // ignored. A number is kept as its decimal text, null (or a list or object) leaves the field
  // empty, and only a text can give a signature.
  static std::shared_ptr<BVOSubNameModel> initWithDictionary(const foundation::Value& dictionary);

  // The name the player gave the sub-account.
  const std::string& nickname() const { return nickname_; }
  void setNickname(std::string nickname);
  // The three values a login reports are nullopt where the reply had none, which the login's
  // verification leaves out; an empty text is a value and goes with it.
  // The sub-account's user name.
  const std::optional<std::string>& username() const { return username_; }
  void setUsername(std::optional<std::string> username);
  // The sub-account's login signature. The server puts one character in front of the signature
  // proper; the setter drops it (so "A" gives an empty signature).
  const std::optional<std::string>& sign() const { return sign_; }
  void setSign(const std::optional<std::string>& sign);
  // The sub-account's login time.
  const std::optional<std::string>& login_time() const { return login_time_; }
  void setLogin_time(std::optional<std::string> login_time);

 private:
  std::string nickname_;
  std::optional<std::string> username_;
  std::optional<std::string> sign_;
  std::optional<std::string> login_time_;
};
