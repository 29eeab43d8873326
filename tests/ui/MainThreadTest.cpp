// Screen-layer mutators called off the main thread stop the program in checked builds, naming
// the call, instead of racing the renderer and the event path.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#include "ui/Label.h"
#include "ui/MainThread.h"
#include "ui/View.h"

namespace {

void onAnotherThread(const std::function<void()>& work) { std::thread(work).join(); }

TEST(MainThreadCheckDeathTest, AMutatorCalledOffTheMainThreadStopsTheProgramAndNamesTheCall) {
#if !(defined(ORVANTA_THREAD_CHECKS) && ORVANTA_THREAD_CHECKS)
  GTEST_SKIP() << "a build without thread checks";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto view = std::make_shared<ui::View>(ui::Rect(0, 0, 10, 10));
  auto label = std::make_shared<ui::Label>();
  EXPECT_DEATH(onAnotherThread([&] { view->setFrame(ui::Rect(0, 0, 20, 20)); }),
               "View::setFrame.* called off the main thread");
  EXPECT_DEATH(onAnotherThread([&] { view->addSubview(label); }), "View::attach.* called off the main thread");
  EXPECT_DEATH(onAnotherThread([&] { label->setText("x"); }), "Label::setText.* called off the main thread");
  // Reading is not checked, and on the main thread every call goes through.
  onAnotherThread([&] { EXPECT_EQ(view->frame(), ui::Rect(0, 0, 10, 10)); });
  view->addSubview(label);
  label->setText("x");
  EXPECT_EQ(label->superview(), view);
}

}  // namespace
