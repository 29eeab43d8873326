/*
 * Checks Button as a Control placed in a window: per-state titles and colours with their fallback
 * to the normal state, target-action registration and removal, which taps reach the button,
 * touch-up inside versus outside, and how edge insets shift the centred image and title. Every
 * test starts from the fixture's key window, 320x480, holding a 100x40 button at (10,10). The
 * ScopedUIReset member is built before SetUp runs.
 */
#include <gtest/gtest.h>

#include "support/ui/UITestSupport.h"
#include "ui/Button.h"
#include "ui/TextMeasurer.h"
#include "ui/Window.h"

using namespace ui;

class ButtonInWindow : public testing::Test {
 protected:
  void SetUp() override {
    window = std::make_shared<Window>(Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    button = std::make_shared<Button>(Rect(10, 10, 100, 40));
    window->addSubview(button);
  }
  testsupport::ScopedUIReset reset;
  std::shared_ptr<Window> window;
  std::shared_ptr<Button> button;
};

// Only the selected state gets its own title. The colour set for normal shows while selected, and
// the disabled state, having no title of its own, shows the normal "Pay".
TEST_F(ButtonInWindow, PerStateValuesFallBackToNormal) {
  button->setTitle("Pay");
  button->setTitle("Chosen", ControlStateSelected);
  button->setTitleColor(Color::white());
  EXPECT_EQ(button->currentTitle(), "Pay");
  button->setSelected(true);
  EXPECT_EQ(button->currentTitle(), "Chosen");
  EXPECT_EQ(button->currentTitleColor(), Color::white());
  button->setHighlighted(true);
  // When highlighted and selected are both set and only selected has a title, the selected title
  // wins.
  EXPECT_EQ(button->currentTitle(), "Chosen") << "highlighted and selected shows the selected title";
  button->setSelected(false);
  button->setHighlighted(false);
  button->setEnabled(false);
  EXPECT_EQ(button->currentTitle(), "Pay");
  EXPECT_EQ(button->titleLabel()->text(), "Pay");
}

// The owner pointer and the action name together identify a registration, so registering the same
// pair twice keeps one entry. Removing by the same owner, name and event drops it, which is why
// the second tap leaves taps at 1.
TEST_F(ButtonInWindow, TheSameTargetAndActionRegistersOnce) {
  int taps = 0;
  auto action = [&](Control&) { ++taps; };
  int owner = 0;
  button->addTarget(&owner, "popAction", ControlEventTouchUpInside, action);
  button->addTarget(&owner, "popAction", ControlEventTouchUpInside, action);
  EXPECT_EQ(button->actionCount(ControlEventTouchUpInside), 1u);
  EXPECT_TRUE(testsupport::tap(button));
  EXPECT_EQ(taps, 1);
  button->removeTarget(&owner, "popAction", ControlEventTouchUpInside);
  EXPECT_TRUE(testsupport::tap(button));
  EXPECT_EQ(taps, 1);
}

TEST_F(ButtonInWindow, TapsReachOnlyVisibleEnabledButtons) {
  int taps = 0;
  button->addAction(ControlEventTouchUpInside, [&](Control&) { ++taps; });
  button->setEnabled(false);
  // tap() reports whether the tap reached the button; a disabled button gets none.
  EXPECT_FALSE(testsupport::tap(button));
  button->setEnabled(true);
  // The cover fills the whole window and is added after the button, so it lies in front of it.
  auto cover = std::make_shared<View>(Rect(0, 0, 320, 480));
  window->addSubview(cover);
  EXPECT_FALSE(testsupport::tap(button)) << "a view in front takes the tap";
  cover->removeFromSuperview();
  EXPECT_TRUE(testsupport::tap(button));
  EXPECT_EQ(taps, 1);
}

// The button spans x 10..110 and y 10..50. The touch begins at (20,20), inside, which highlights
// it. The move to (200,300) is outside, which unhighlights it, and ending there fires only
// TouchUpOutside.
TEST_F(ButtonInWindow, ATouchThatLeavesTheButtonIsNoTap) {
  int inside = 0, outside = 0;
  button->addAction(ControlEventTouchUpInside, [&](Control&) { ++inside; });
  button->addAction(ControlEventTouchUpOutside, [&](Control&) { ++outside; });
  window->sendTouch(Touch::Phase::Began, {20, 20});
  EXPECT_TRUE(button->isHighlighted());
  window->sendTouch(Touch::Phase::Moved, {200, 300});
  EXPECT_FALSE(button->isHighlighted());
  window->sendTouch(Touch::Phase::Ended, {200, 300});
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(outside, 1);
}

// With both parts at 20 and 36 wide, the pair is 56 wide and centred in 100, so the image starts
// at x (100-56)/2 = 22 and the title at 42. The image at y (100-20)/2 = 40 and the title at
// (100-23)/2 = 38.5 are each centred vertically.
TEST_F(ButtonInWindow, EdgeInsetsMoveCentredPartsByHalfTheirDifference) {
  ScopedTextMeasurer fixed(std::make_shared<FixedTextMeasurer>());
  button->setFrame(Rect(0, 0, 100, 100));
  button->setImage(Image::filled(Color(1, 0, 0), {20, 20}));
  button->setTitle("abcd");  // 4 x 0.5 x 18 = 36 wide, 22.5 high
  button->layoutIfNeeded();
  EXPECT_EQ(button->imageView()->frame(), Rect(22, 40, 20, 20));
  EXPECT_EQ(button->titleLabel()->frame(), Rect(42, 38.5, 36, 23));
  // Image above the title: the parts swap their horizontal offsets and part vertically.
  const double tw = 36, th = 23, iw = 20, ih = 20, h = 5;
  // Insets are {top, left, bottom, right}, and a part moves by half the difference of opposite
  // insets. The title moves by (0-(-20))/2 = 10 left and by (0-(-25))/2 = 12.5 down, to x 32 and y
  // 51. The image moves by (0-(-36))/2 = 18 right and 28/2 = 14 up, to x 40 and y 26. Both mids
  // land at 50, and the image's maxY of 46 lies above the title's minY of 51.
  button->setTitleEdgeInsets({0, -iw, -ih - h, 0});
  button->setImageEdgeInsets({-th - h, 0, 0, -tw});
  button->layoutIfNeeded();
  EXPECT_DOUBLE_EQ(button->imageView()->frame().midX(), button->titleLabel()->frame().midX());
  EXPECT_LT(button->imageView()->frame().maxY(), button->titleLabel()->frame().minY());
}
