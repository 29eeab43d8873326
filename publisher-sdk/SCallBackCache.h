#pragma once
// One module result reported while the module had no callback, kept for replay.
#include <cstdint>

#include "foundation/Value.h"

class SCallBackCache {
 public:
  // initWithAction:result:
  SCallBackCache(std::int64_t action, foundation::Value result) : action_(action), result_(std::move(result)) {}

  std::int64_t action() const { return action_; }
  // A dictionary, or null when the result was absent.
  const foundation::Value& result() const { return result_; }

 private:
  std::int64_t action_;
  foundation::Value result_;
};
