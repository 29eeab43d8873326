// The floating ball steps aside while the pay centre is open and comes back when it closes.
#include <gtest/gtest.h>

#include "PayCentreFixture.h"
#include "channel-sdk/ui-kit/BVOWindowManager.h"
#include "channel-sdk/usercenter/BVOHelperBtn.h"

namespace paytest {
namespace {

class BallAroundPayCentreTest : public PayCentreTest {
 protected:
  void TearDown() override {
    BVOWindowManager::destroyWindowForKey(BVOHelperBtn::shared()->md5Key());
    BVOHelperBtn::resetShared();
    PayCentreTest::TearDown();
  }
};

TEST_F(BallAroundPayCentreTest, TheBallHidesWhileThePayCentreIsOpen) {
  BVOHelperBtn::resetShared();
  BVOHelperBtn::shared()->create();
  auto ballWindow = BVOWindowManager::windowForKey(BVOHelperBtn::shared()->md5Key());
  ASSERT_TRUE(ballWindow);
  auto screen = openWithPayWays("10");
  ASSERT_TRUE(screen);
  EXPECT_TRUE(ballWindow->isHidden());
  screen->popAction();
  EXPECT_FALSE(payNav());
  EXPECT_FALSE(ballWindow->isHidden());
}

}  // namespace
}  // namespace paytest
