/*
 * Checks CountdownButton driven by a manual clock. The tick callback runs at once with the full
 * count and then once per clock second, and the finish callback runs once when the count reaches
 * zero. stop() ends a count without finishing it, a new start replaces the running count, and a
 * button that is released stops ticking. CodeButton wraps the button with the disabling and title
 * updates a form makes around it.
 */
#include <gtest/gtest.h>

#include <foundation/Clock.h>
#include <foundation/Format.h>

#include "ui/CountdownButton.h"

using namespace ui;

namespace {

// A code button as a form uses it: disabled with the seconds left while counting.
struct CodeButton {
  std::shared_ptr<CountdownButton> button = std::make_shared<CountdownButton>();
  int finishes = 0;
  // The button is disabled before start(). The tick puts the seconds left into the title, and the
  // finish callback counts finishes, re-enables the button and sets the final title.
  void start(int seconds) {
    button->setEnabled(false);
    button->start(
        seconds, [](CountdownButton& b, int left) { b.setTitle(foundation::format("剩余%d秒", left)); },
        [this](CountdownButton& b) {
          ++finishes;
          b.setEnabled(true);
          b.setTitle("重新获取");
        });
  }
};

}  // namespace

TEST(CountdownButton, TicksEverySecondOnTheClockThenFinishesOnce) {
  foundation::ScopedManualClock clock;
  CodeButton code;
  code.start(30);
  EXPECT_EQ(code.button->currentTitle(), "剩余30秒") << "the first tick comes at once";
  EXPECT_TRUE(code.button->isCounting());
  clock.advance(1);
  EXPECT_EQ(code.button->currentTitle(), "剩余29秒");
  // After 1 + 28 = 29 of the 30 seconds, one second is left and the button is still disabled.
  clock.advance(28);
  EXPECT_EQ(code.button->currentTitle(), "剩余1秒");
  EXPECT_EQ(code.button->secondsLeft(), 1);
  EXPECT_FALSE(code.button->isEnabled());
  clock.advance(1);
  EXPECT_EQ(code.button->currentTitle(), "重新获取");
  EXPECT_TRUE(code.button->isEnabled());
  EXPECT_FALSE(code.button->isCounting());
  // Time passing after the finish brings no second finish.
  clock.advance(5);
  EXPECT_EQ(code.finishes, 1);
}

TEST(CountdownButton, StopEndsTheCountWithoutFinishingAndAStartOverBeginsAgain) {
  foundation::ScopedManualClock clock;
  CodeButton code;
  code.start(30);
  clock.advance(3);
  // stop() returns true only when a count was running.
  EXPECT_TRUE(code.button->stop());
  EXPECT_FALSE(code.button->stop()) << "nothing left to stop";
  clock.advance(60);
  // The title keeps the last tick, 30 - 3 = 27, because no tick or finish runs after stop().
  EXPECT_EQ(code.button->currentTitle(), "剩余27秒");
  EXPECT_EQ(code.finishes, 0);

  code.start(5);
  clock.advance(2);
  // Restarting 2 seconds into a 5-second count drops the old count. Only the new count's finish
  // comes, 5 seconds later, so finishes moves from 0 to exactly 1.
  code.start(5);
  EXPECT_EQ(code.button->currentTitle(), "剩余5秒");
  clock.advance(5);
  EXPECT_EQ(code.finishes, 1) << "the count that was started over never finishes";
}

TEST(CountdownButton, AButtonThatGoesAwayStopsCounting) {
  foundation::ScopedManualClock clock;
  int ticks = 0;
  {
    auto button = std::make_shared<CountdownButton>();
    button->start(10, [&](CountdownButton&, int) { ++ticks; }, nullptr);
  }
  // The button went out of scope at the end of the block, so only the immediate tick ran and the
  // 10 seconds bring no more.
  clock.advance(10);
  EXPECT_EQ(ticks, 1);
}
