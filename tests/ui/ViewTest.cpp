/*
 * Checks View basics: how frame, centre and a translation relate, the subview tree and its order,
 * lookup by tag, hit testing, point conversion through offsets and scrolled bounds, ending
 * editing, animation completion on the manual clock, and per-view safe-area insets.
 */
#include <gtest/gtest.h>

#include <foundation/Clock.h>

#include "support/ui/UITestSupport.h"
#include "ui/Button.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "ui/Screen.h"
#include "ui/Window.h"

using namespace ui;

TEST(View, FrameCentreAndTranslationAgree) {
  auto v = std::make_shared<View>(Rect(10, 20, 100, 50));
  EXPECT_EQ(v->center(), (Point{60, 45}));
  EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50));
  v->setTransform(Transform::translation(300, 0));
  EXPECT_EQ(v->frame(), Rect(310, 20, 100, 50));
  EXPECT_EQ(v->center(), (Point{60, 45})) << "a translation moves the frame, not the centre";
  // Setting the frame under a translation places the untransformed box 300 points to the left,
  // which shows once the transform is removed.
  v->setFrame(Rect(0, 0, 10, 10));
  EXPECT_EQ(v->frame(), Rect(0, 0, 10, 10));
  v->setTransform(Transform::identity());
  EXPECT_EQ(v->frame(), Rect(-300, 0, 10, 10));
  v->setCenter({5, 5});
  EXPECT_EQ(v->frame(), Rect(0, 0, 10, 10));
}

TEST(View, SubviewsMoveBetweenParentsAndKeepOrder) {
  auto a = std::make_shared<View>(), b = std::make_shared<View>();
  auto x = std::make_shared<View>(), y = std::make_shared<View>(), z = std::make_shared<View>();
  a->addSubview(x);
  a->addSubview(y);
  // Inserting at index 0 puts z first; the last subview is frontmost, since bringSubviewToFront
  // moves z to the end.
  a->insertSubview(z, 0);
  ASSERT_EQ(a->subviews(), (std::vector<std::shared_ptr<View>>{z, x, y}));
  a->bringSubviewToFront(z.get());
  EXPECT_EQ(a->subviews().back(), z);
  // Adding x to b takes it out of a.
  b->addSubview(x);
  EXPECT_EQ(a->subviews().size(), 2u);
  EXPECT_EQ(x->superview(), b);
  x->removeFromSuperview();
  EXPECT_EQ(x->superview(), nullptr);
  EXPECT_TRUE(b->subviews().empty());
  a->addSubview(a);  // a view is never its own child
  y->addSubview(a);  // nor its ancestor's parent
  // Both refused calls leave a with no parent.
  EXPECT_EQ(a->superview(), nullptr);
}

TEST(View, ViewWithTagSearchesDepthFirstFromItself) {
  auto root = std::make_shared<View>();
  auto first = std::make_shared<View>(), deep = std::make_shared<View>(), second = std::make_shared<View>();
  first->addSubview(deep);
  root->addSubview(first);
  root->addSubview(second);
  deep->setTag(1000);
  second->setTag(1000);
  // The search is depth first and checks the root itself first: deep, inside the first subview,
  // wins over the shallower second view, and the root's default tag of 0 matches 0.
  EXPECT_EQ(root->viewWithTag(1000), deep);
  EXPECT_EQ(root->viewWithTag(0), root);
  EXPECT_EQ(root->viewWithTag(7), nullptr);
}

TEST(View, HitTestSkipsHiddenTransparentAndInertViews) {
  auto root = std::make_shared<View>(Rect(0, 0, 100, 100));
  auto back = std::make_shared<View>(Rect(0, 0, 50, 50));
  auto front = std::make_shared<View>(Rect(0, 0, 50, 50));
  root->addSubview(back);
  root->addSubview(front);
  EXPECT_EQ(root->hitTest({10, 10}), front);
  front->setHidden(true);
  EXPECT_EQ(root->hitTest({10, 10}), back);
  front->setHidden(false);
  front->setAlpha(0);
  EXPECT_EQ(root->hitTest({10, 10}), back);
  front->setAlpha(1);
  front->setUserInteractionEnabled(false);
  EXPECT_EQ(root->hitTest({10, 10}), back);
  // A point inside the root but outside both subviews hits the root; a point outside the root hits
  // nothing.
  EXPECT_EQ(root->hitTest({70, 70}), root);
  EXPECT_EQ(root->hitTest({170, 70}), nullptr);
}

TEST(View, ConvertsPointsThroughOffsetsAndScrolledBounds) {
  auto window = std::make_shared<Window>(Rect(0, 0, 400, 300));
  auto panel = std::make_shared<View>(Rect(100, 50, 200, 200));
  auto child = std::make_shared<View>(Rect(10, 20, 30, 30));
  window->addSubview(panel);
  panel->addSubview(child);
  // A null target means window coordinates: (10, 20) inside a panel at (100, 50) gives (110, 70).
  EXPECT_EQ(child->convertPointToView({0, 0}, nullptr), (Point{110, 70}));
  EXPECT_EQ(child->convertPointFromView({110, 70}, nullptr), (Point{0, 0}));
  EXPECT_EQ(child->convertPointToView({1, 1}, panel.get()), (Point{11, 21}));
  Rect b = panel->bounds();
  b.origin = {0, 15};  // scrolled down by 15
  panel->setBounds(b);
  // The panel's bounds origin of 15 moves its content up by 15, so 70 becomes 55.
  EXPECT_EQ(child->convertPointToView({0, 0}, nullptr), (Point{110, 55}));
}

TEST(View, EndEditingResignsTheFieldInside) {
  auto window = std::make_shared<Window>(Rect(0, 0, 320, 480));
  window->makeKeyAndVisible();
  auto form = std::make_shared<View>(Rect(0, 0, 320, 480));
  auto field = std::make_shared<TextField>(Rect(10, 10, 200, 30));
  window->addSubview(form);
  form->addSubview(field);
  ASSERT_TRUE(field->becomeFirstResponder());
  EXPECT_EQ(window->firstResponder(), field);
  // Called on the form, endEditing finds the field nested inside, resigns it and reports true.
  EXPECT_TRUE(form->endEditing(true));
  EXPECT_FALSE(field->isEditing());
  EXPECT_EQ(window->firstResponder(), nullptr);
}

TEST(View, AnimationsSetFinalValuesAtOnceAndCompleteOnTheClock) {
  foundation::ScopedManualClock clock;
  auto v = std::make_shared<View>(Rect(0, 0, 10, 10));
  int completed = 0;
  // With duration 2 and delay 0.3, the model value changes at once, and the completion comes at
  // 2.3 s: not after the first advance to 2.2, but by the second.
  View::animate(2.0, 0.3, AnimationAllowUserInteraction, [&] { v->setAlpha(0); }, [&](bool finished) {
    EXPECT_TRUE(finished);
    ++completed;
  });
  EXPECT_EQ(v->alpha(), 0);
  clock.advance(2.2);
  EXPECT_EQ(completed, 0);
  clock.advance(0.1);
  EXPECT_EQ(completed, 1);
}

TEST(View, SafeAreaOfAViewIsTheWindowsInsetsWhereItMeetsThem) {
  testsupport::ScopedUIReset reset;
  Screen::main()->setBounds(Rect(0, 0, 812, 375));
  Screen::main()->setSafeAreaInsets({0, 44, 21, 44});
  auto window = std::make_shared<Window>(Screen::main()->bounds());
  auto bottomBar = std::make_shared<View>(Rect(0, 325, 812, 50));
  auto middle = std::make_shared<View>(Rect(100, 100, 100, 100));
  window->addSubview(bottomBar);
  window->addSubview(middle);
  EXPECT_EQ(window->safeAreaInsets(), (EdgeInsets{0, 44, 21, 44}));
  // The bottom bar meets the window's bottom and both sides, so it takes those insets; the middle
  // view meets no edge and gets none.
  EXPECT_EQ(bottomBar->safeAreaInsets(), (EdgeInsets{0, 44, 21, 44}));
  EXPECT_EQ(middle->safeAreaInsets(), (EdgeInsets{}));
}
