#pragma once
// Told how the sub-account screen ended: with a chosen sub-account, which completes the login,
// or with a logout. The screen has dismissed itself by then.
#include <memory>

#include "channel-sdk/api/BVOSubNameModel.h"

class BVOSubNameVCDelegate {
 public:
  virtual ~BVOSubNameVCDelegate() = default;
  virtual void didSelectedBVOSubNameVCTableViewWithResponse(const std::shared_ptr<BVOSubNameModel>& /*response*/) {}
  virtual void BVOSubNameVCLoginOut() {}
};
