/*
 * Tests of AlertView as used directly: button order with and without a cancel button, the
 * delegate's callback order and the timing of the did-dismiss call, the hand-back of key window
 * status, and an alert staying alive while shown. A manual clock controls when delayed callbacks
 * arrive.
 */
#include <gtest/gtest.h>

#include <foundation/Clock.h>

#include "support/ui/UITestSupport.h"
#include "ui/AlertView.h"
#include "ui/Application.h"

using namespace ui;

namespace {

class RecordingDelegate : public AlertViewDelegate {
 public:
  // One entry per delegate callback, in the order they came, so tests can compare the whole
  // sequence.
  std::vector<std::string> events;
  void alertViewClickedButtonAtIndex(AlertView& a, int i) override { events.push_back(a.title() + " clicked " + std::to_string(i)); }
  void alertViewWillDismissWithButtonIndex(AlertView&, int i) override { events.push_back("will " + std::to_string(i)); }
  void alertViewDidDismissWithButtonIndex(AlertView&, int i) override { events.push_back("did " + std::to_string(i)); }
};

}  // namespace

TEST(AlertView, CancelComesFirstThenTheOthers) {
  AlertView withCancel("t", "m", {}, std::string("取消"), {"确定", "重试"});
  EXPECT_EQ(withCancel.cancelButtonIndex(), 0);
  EXPECT_EQ(withCancel.numberOfButtons(), 3);
  EXPECT_EQ(withCancel.buttonTitleAtIndex(2), "重试");
  // An index past the last button gives an empty title rather than failing.
  EXPECT_EQ(withCancel.buttonTitleAtIndex(3), "");
  AlertView withoutCancel("t", "m", {}, std::nullopt, {"确定"});
  EXPECT_EQ(withoutCancel.cancelButtonIndex(), -1);
  // Without a cancel button the single other button takes index 0, so the added one gets 1.
  EXPECT_EQ(withoutCancel.addButtonWithTitle("more"), 1);
}

TEST(AlertView, ATapTellsTheDelegateAndTakesTheAlertAway) {
  testsupport::ScopedUIReset reset;
  // With a manual clock, the did-dismiss callback waits until time is advanced. This lets the test
  // see the state between will and did.
  foundation::ScopedManualClock clock;
  auto game = std::make_shared<Window>();
  game->makeKeyAndVisible();
  auto delegate = std::make_shared<RecordingDelegate>();
  auto alert = std::make_shared<AlertView>("提示", "支付失败", delegate, std::string("取消"), std::vector<std::string>{"确定"});
  alert->setTag(30010);
  alert->show();
  EXPECT_TRUE(alert->isVisible());
  EXPECT_EQ(testsupport::topAlert(), alert);
  ASSERT_NE(Application::shared().keyWindow(), nullptr);
  EXPECT_EQ(Application::shared().keyWindow()->className(), "AlertWindow");
  // Index 1 is "确定", since the cancel button takes index 0.
  EXPECT_TRUE(testsupport::tapAlertButton(1));
  EXPECT_FALSE(alert->isVisible());
  EXPECT_EQ(testsupport::topAlert(), nullptr);
  EXPECT_EQ(Application::shared().keyWindow(), game) << "key status goes back to the game";
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"提示 clicked 1", "will 1"}));
  // Advancing the clock delivers the did-dismiss callback that the tap left pending.
  clock.advance(1);
  ASSERT_FALSE(delegate->events.empty());
  EXPECT_EQ(delegate->events.back(), "did 1");
  EXPECT_FALSE(testsupport::tapAlertButton(0)) << "no alert is left to tap";
}

TEST(AlertView, AnAlertWithoutDelegateStillCloses) {
  testsupport::ScopedUIReset reset;
  int handled = -1;
  {
    auto alert = std::make_shared<AlertView>("hint", "", std::weak_ptr<AlertViewDelegate>(), std::nullopt,
                                             std::vector<std::string>{"确定"});
    alert->setClickHandler([&](AlertView&, int i) { handled = i; });
    alert->show();
  }
  ASSERT_NE(testsupport::topAlert(), nullptr) << "a shown alert keeps itself alive";
  EXPECT_TRUE(testsupport::tapAlertButton(0));
  EXPECT_EQ(handled, 0);
  EXPECT_TRUE(AlertView::visibleAlerts().empty());
}
