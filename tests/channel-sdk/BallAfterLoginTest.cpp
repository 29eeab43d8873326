// The floating ball after a login through the channel's login window: a minor whose play time
// is used up is blocked in the game's own window, and the block stays when the login window,
// in front of the game at that moment, closes.
#include <gtest/gtest.h>

#include "LoginWindowFixture.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/ui-kit/BVOWindowManager.h"
#include "channel-sdk/usercenter/BVOHelperBtn.h"
#include "channel-sdk/usercenter/QZGameOverView.h"

namespace {

using loginwindow::LoginWindowTest;

TEST_F(LoginWindowTest, AMinorWithNoTimeLeftStaysBlockedAfterTheLoginWindowCloses) {
  ShareVale::sharedInstance()->setNoticeId(std::string("1"));
  ASSERT_NO_FATAL_FAILURE(open());
  auto loginWindow = screen()->keyWindow();
  ASSERT_NO_FATAL_FAILURE(logInToFirstSubAccount("minor0", "secret1"));
  ASSERT_EQ(successes_.size(), 1u);
  EXPECT_EQ(BVOWindowManager::topWindow(), loginWindow) << "the login window is still in front";

  auto block = testsupport::findViewOfType<QZGameOverView>(nullptr);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->window(), window_) << "blocked in the game's own window";
  EXPECT_EQ(BVOHelperBtn::shared()->timer(), nullptr) << "no time left: no countdown";

  clock_.advance(0.5);
  ASSERT_NO_FATAL_FAILURE(idle());
  EXPECT_TRUE(loginWindow->isHidden());
  block = testsupport::findViewOfType<QZGameOverView>(nullptr);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->window(), window_);
  EXPECT_FALSE(window_->isHidden());
}

}  // namespace
