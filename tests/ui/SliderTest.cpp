/*
 * Checks that Slider clamps values set directly into its minimum-maximum range, and that dragging
 * the thumb maps finger travel onto the value, reporting value changes either on every move or
 * once on lift.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/ui/UITestSupport.h"
#include "ui/Slider.h"
#include "ui/Window.h"

using namespace ui;

TEST(Slider, KeepsItsValueInsideTheRange) {
  Slider s(Rect(0, 0, 155, 25));
  EXPECT_EQ(s.value(), 0.0f);
  EXPECT_EQ(s.maximumValue(), 1.0f);
  struct Case {
    float set, expected;
  };
  // Values above the maximum clamp to 1, values below clamp to 0, and NaN becomes 0.
  for (auto c : {Case{0.37f, 0.37f}, Case{1.7f, 1.0f}, Case{-3, 0}, Case{std::nanf(""), 0}}) {
    s.setValue(c.set);
    EXPECT_EQ(s.value(), c.expected) << c.set;
  }
  // Raising the minimum above the maximum of 1 lifts the maximum, and the value with it, to 2.
  s.setMinimumValue(2);
  EXPECT_EQ(s.maximumValue(), 2.0f);
  EXPECT_EQ(s.value(), 2.0f);
}

TEST(Slider, DraggingMovesTheValueWithTheFingerAndReportsEveryChange) {
  testsupport::ScopedUIReset reset;
  auto window = std::make_shared<Window>(Rect(0, 0, 320, 480));
  auto slider = std::make_shared<Slider>(Rect(10, 10, 128, 28));  // 100 points of thumb travel
  window->addSubview(slider);
  window->makeKeyAndVisible();
  std::vector<float> values;
  slider->addAction(ControlEventValueChanged, [&](Control& c) { values.push_back(static_cast<Slider&>(c).value()); });
  // Moving 50 points across 100 points of travel in 5 steps gives 5 value-changed events ending at
  // 0.5, with the thumb's x at 50.
  ASSERT_TRUE(testsupport::pan(slider, {14, 14}, {64, 14}, 5));
  ASSERT_EQ(values.size(), 5u);
  EXPECT_FLOAT_EQ(values.back(), 0.5f);
  EXPECT_EQ(slider->thumbRect(), Rect(50, 0, 28, 28));

  values.clear();
  slider->setContinuous(false);
  // With continuous updates off, a drag far past the right end reports only once, clamped to 1.0.
  ASSERT_TRUE(testsupport::pan(slider, {60, 14}, {400, 14}, 5));
  EXPECT_EQ(values, std::vector<float>{1.0f}) << "once, when the finger lifts, at the end of the range";
  values.clear();
  ASSERT_TRUE(testsupport::tap(slider));
  EXPECT_TRUE(values.empty()) << "a touch that does not move changes nothing";
}
