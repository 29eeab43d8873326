// The floating ball steps aside while the pay centre is open and comes back when it closes, also
// when the pay centre cannot open at all.
#include <gtest/gtest.h>

#include "PayCentreFixture.h"
#include "channel-sdk/ui-kit/BVOWindowManager.h"
#include "channel-sdk/usercenter/BVOHelperBtn.h"
#include "channel-sdk/usercenter/QZSuspendVC.h"
#include "foundation/Log.h"
#include "support/net/NetTestSupport.h"

namespace paytest {
namespace {

// Destroys the ball's window and resets the shared button before the base teardown, so the next
// test builds a new ball.
class BallAroundPayCentreTest : public PayCentreTest {
 protected:
  void TearDown() override {
    BVOWindowManager::destroyWindowForKey(BVOHelperBtn::shared()->md5Key());
    BVOHelperBtn::resetShared();
    PayCentreTest::TearDown();
  }
};

TEST_F(BallAroundPayCentreTest, TheBallHidesWhileThePayCentreIsOpen) {
  // Starts from a fresh shared button so its create registers a new window under its key.
  BVOHelperBtn::resetShared();
  BVOHelperBtn::shared()->create();
  auto ballWindow = BVOWindowManager::windowForKey(BVOHelperBtn::shared()->md5Key());
  ASSERT_TRUE(ballWindow);
  auto screen = openWithPayWays("10");
  ASSERT_TRUE(screen);
  EXPECT_TRUE(ballWindow->isHidden());
  // Closing the pay centre empties its navigation and shows the ball again.
  screen->popAction();
  EXPECT_FALSE(payNav());
  EXPECT_FALSE(ballWindow->isHidden());
}

// With the assistant panel already presented over the game, the pay centre cannot be shown; the
// order still ends with one failure report, the ball comes back and the panel is left alone.
TEST_F(BallAroundPayCentreTest, APayCentreThatCannotShowOverTheOpenPanelEndsItsOrderAndGivesTheBallBack) {
  BVOHelperBtn::resetShared();
  BVOHelperBtn::shared()->create();
  auto ballWindow = BVOWindowManager::windowForKey(BVOHelperBtn::shared()->md5Key());
  ASSERT_TRUE(ballWindow);
  BVOHelperBtn::shared()->doShowHelperVC();
  auto panel = std::dynamic_pointer_cast<QZSuspendVC>(game_->presentedViewController());
  ASSERT_TRUE(panel) << "the assistant panel is open over the game";
  ASSERT_TRUE(ballWindow->isHidden());
  foundation::LogCapture log;
  EXPECT_FALSE(open("10")) << "no pay centre shows over the panel";
  EXPECT_EQ(reports, (std::vector<std::string>{"failed 无法通知服务器 3 10"})) << "the game hears of its order";
  EXPECT_FALSE(ballWindow->isHidden()) << "the ball is back";
  EXPECT_TRUE(log.contains("充值中心无法打开"));
  EXPECT_EQ(game_->presentedViewController(), panel) << "the panel stays as it was";
  panel->dismissViewController(false);
  // Waits for the panel's network requests so none outlast the test.
  ASSERT_TRUE(testsupport::waitForNetworkIdle()) << "the panel's requests ended";
}

}  // namespace
}  // namespace paytest
