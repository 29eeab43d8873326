#pragma once
// Told how an order request ended. Every operation is optional.
#include <memory>

class SError;
class SPayOrder;

class SPayOrderHandlerDelegate {
 public:
  virtual ~SPayOrderHandlerDelegate() = default;
  virtual void onCreatePayOrderSuccess(const std::shared_ptr<SPayOrder>& /*payOrder*/) {}
  virtual void onCreatePayOrderFailure(const std::shared_ptr<SError>& /*error*/) {}
};
