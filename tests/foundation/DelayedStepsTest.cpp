/*
 * Checks DelayedSteps, which runs callbacks after delays, and weakSelf. The fixture installs a
 * manual clock, so advance decides when steps fire. Tests cover ordering by due time, cancelAll,
 * and steps that cancel others or destroy their owner mid-run. weakSelf is checked for typing as
 * the caller and for expiring with the object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/Clock.h"
#include "foundation/DelayedSteps.h"
#include "foundation/WeakSelf.h"

namespace foundation {
namespace {

class DelayedStepsTest : public testing::Test {
 protected:
  ScopedManualClock manual_;
  std::vector<int> ran_;
};

// Steps added out of order fire by due time: at 1.5 s only the 1 s step has run, and at 2.5 s the
// 2 s one follows.
TEST_F(DelayedStepsTest, StepsRunInTheOrderTheyAreDue) {
  DelayedSteps steps;
  steps.after(2, [&] { ran_.push_back(2); });
  steps.after(1, [&] { ran_.push_back(1); });
  EXPECT_EQ(steps.pending(), 2u);
  manual_.advance(1.5);
  EXPECT_EQ(ran_, std::vector<int>{1});
  manual_.advance(1);
  EXPECT_EQ(ran_, (std::vector<int>{1, 2}));
  EXPECT_EQ(steps.pending(), 0u);
}

TEST_F(DelayedStepsTest, CancelAllDropsWhatWaitsButNotWhatComesAfter) {
  DelayedSteps steps;
  steps.after(1, [&] { ran_.push_back(1); });
  steps.after(3, [&] { ran_.push_back(3); });
  steps.cancelAll();
  EXPECT_EQ(steps.pending(), 0u);
  steps.after(2, [&] { ran_.push_back(2); });
  manual_.advance(5);
  EXPECT_EQ(ran_, std::vector<int>{2});
}

// At 1 s the first step cancels everything pending, including the 2 s reset. The two new 0.5 s
// steps fall due together at 1.5 s; the first destroys the DelayedSteps, so the second is expected
// never to run.
TEST_F(DelayedStepsTest, AStepMayCancelTheOthersOrEndItsOwner) {
  auto steps = std::make_unique<DelayedSteps>();
  steps->after(1, [&] { steps->cancelAll(); });
  steps->after(1, [&] { ran_.push_back(1); });
  steps->after(2, [&] { steps.reset(); });
  manual_.advance(1);
  EXPECT_TRUE(ran_.empty()) << "the first step called the second off";
  ASSERT_NE(steps, nullptr) << "the step that ends the owner is not due yet";
  steps->after(0.5, [&] { steps.reset(); });
  steps->after(0.5, [&] { ran_.push_back(2); });
  manual_.advance(1);
  EXPECT_EQ(steps, nullptr);
  EXPECT_TRUE(ran_.empty()) << "no step runs once its owner is gone";
}

struct Base : std::enable_shared_from_this<Base> {
  virtual ~Base() = default;
};
struct Derived : Base {
  // Initialised during construction, before make_shared owns the object, so it is expected to be
  // expired.
  std::weak_ptr<Derived> inConstructor = weakSelf(this);
};

TEST(WeakSelfTest, TypedAsTheCallerAndGoneWithTheObject) {
  auto object = std::make_shared<Derived>();
  std::weak_ptr<Derived> weak = weakSelf(object.get());
  EXPECT_EQ(weak.lock(), object);
  EXPECT_TRUE(object->inConstructor.expired()) << "nobody owns an object in its constructor";
  object.reset();
  EXPECT_TRUE(weak.expired());
  // A null pointer gives an expired weak_ptr.
  EXPECT_TRUE(weakSelf<Derived>(nullptr).expired());
}

}  // namespace
}  // namespace foundation
