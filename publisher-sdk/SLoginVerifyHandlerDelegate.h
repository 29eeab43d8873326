#pragma once
// Told how a login verification ended. Every operation is optional.
#include <memory>

class SError;
class SLoginVerify;

class SLoginVerifyHandlerDelegate {
 public:
  virtual ~SLoginVerifyHandlerDelegate() = default;
  virtual void onLoginVerifySuccess(const std::shared_ptr<SLoginVerify>& /*loginVerify*/) {}
  virtual void onLoginVerifyFailure(const std::shared_ptr<SError>& /*error*/) {}
  virtual void onActivateCanceled() {}
};
