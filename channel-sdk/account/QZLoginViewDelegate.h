#pragma once
// Told how the login form's work ended: a login completed with a chosen sub-account, or a
// login or registration failed (the form stays open; it may fail several times).
#include <memory>
#include <optional>
#include <string>

#include "channel-sdk/api/LoginResult.h"

class QZLoginViewDelegate {
 public:
  virtual ~QZLoginViewDelegate() = default;
  // The sub-account's login time, user name and sign (each nullopt where the server gave
  // none), and the account's login reply.
  virtual void qzLoginViewLoginSuccessLogintime(const std::optional<std::string>& logintime,
                                                const std::optional<std::string>& userName,
                                                const std::optional<std::string>& sign,
                                                const std::shared_ptr<LoginResult>& loginData) = 0;
  virtual void qzLoginViewLoginFaildeMessage(const std::string& message, const std::string& code) = 0;
};
