// The login notice screen from the bundle's storyboard: read-only text and the close button.
#include "channel-sdk/account/QZNoticeVC.h"

#include <gtest/gtest.h>

#include <memory>

#include "PostLoginFixture.h"
#include "channel-sdk/core/URLEncode.h"
#include "ui/TextView.h"
#include "ui/Button.h"
#include "ui/InterfaceFile.h"
#include "ui/Renderer.h"

namespace {

// Loads QZNoticeVC from the "QZUserShow" storyboard in the bundle and embeds it as a child of a
// host controller that is the window's root. Closing can then be checked through both the
// superview and the parent.
class NoticeScreenTest : public postlogin::PostLoginTest {
 protected:
  void SetUp() override {
    PostLoginTest::SetUp();
    auto storyboard = ui::InterfaceFile::named("QZUserShow", URLEncode::getBundlePath());
    ASSERT_TRUE(storyboard);
    notice_ = std::dynamic_pointer_cast<QZNoticeVC>(storyboard->instantiateViewController("QZNoticeVC"));
    ASSERT_TRUE(notice_);
    // The host view is sized to the window before it becomes the root.
    host_->view()->setFrame(window_->bounds());
    window_->setRootViewController(host_);
    host_->addChildViewController(notice_);
    host_->view()->addSubview(notice_->view());
    // Layout runs here so the outlets have frames before the taps and the snapshot.
    window_->layoutIfNeeded();
  }

  // Finds the button by its outlet name. A missing outlet gives null, and the tap on it then
  // fails.
  std::shared_ptr<ui::Button> closeButton() const {
    return std::dynamic_pointer_cast<ui::Button>(testsupport::findViewByOutlet(notice_->view(), "closeBtn"));
  }

  std::shared_ptr<ui::ViewController> host_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<QZNoticeVC> notice_;
};

TEST_F(NoticeScreenTest, TheTextIsReadOnly) {
  ASSERT_TRUE(notice_->textView());
  EXPECT_FALSE(notice_->textView()->isEditable());
}

TEST_F(NoticeScreenTest, CloseHandsTheScreenToTheBlockWhichRemovesIt) {
  std::shared_ptr<QZNoticeVC> handed;
  // The block does the removal. The screen only hands itself over.
  notice_->setNoticeHiddenBlock([&](const std::shared_ptr<QZNoticeVC>& screen) {
    handed = screen;
    screen->view()->removeFromSuperview();
    screen->removeFromParentViewController();
  });
  ASSERT_TRUE(testsupport::tap(closeButton()));
  EXPECT_EQ(handed, notice_);
  EXPECT_EQ(notice_->view()->superview(), nullptr);
  EXPECT_TRUE(host_->childViewControllers().empty());
}

TEST_F(NoticeScreenTest, CloseWithoutABlockDoesNothing) {
  ASSERT_TRUE(testsupport::tap(closeButton()));
  // Without a block the tap still lands, and the view stays in place.
  EXPECT_NE(notice_->view()->superview(), nullptr);
}

TEST_F(NoticeScreenTest, PictureOfTheNotice) {
  notice_->textView()->setText("欢迎来到 Orvanta！\n本周六凌晨两点至六点停服维护，期间无法登录。");
  window_->layoutIfNeeded();
  ASSERT_TRUE(ui::snapshot(picturePath("login-notice.png")));
  // The close button's title must appear on screen.
  EXPECT_TRUE(shows("我知道了"));
}

}  // namespace
