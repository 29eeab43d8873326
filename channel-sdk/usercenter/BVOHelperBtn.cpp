#include "channel-sdk/usercenter/BVOHelperBtn.h"

#include "channel-sdk/ui-kit/BVOWindowManager.h"
#include "foundation/Singleton.h"

namespace {
foundation::Singleton<BVOHelperBtn>& instance() {
  static foundation::Singleton<BVOHelperBtn> holder;
  return holder;
}
}  // namespace

std::shared_ptr<BVOHelperBtn> BVOHelperBtn::shared() {
  return instance().get([] { return std::make_shared<BVOHelperBtn>(); });
}

BVOHelperBtn::BVOHelperBtn() : md5Key_("BVOHelperBtn") {}

void BVOHelperBtn::show() { BVOWindowManager::showWindowForKey(shared()->md5Key()); }

void BVOHelperBtn::hide() { BVOWindowManager::hideWindowForKey(shared()->md5Key()); }

void BVOHelperBtn::distory() { BVOWindowManager::destroyWindowForKey(shared()->md5Key()); }

bool BVOHelperBtn::isCreate() { return !BVOWindowManager::shared()->windowDic().empty(); }

// The ball's window, its drag and docking, and the countdown come with the assistant itself;
// until then the login and pay screens can already show, hide and feed the ball.
void BVOHelperBtn::create() {}

void BVOHelperBtn::startTimer() {}
