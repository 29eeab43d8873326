/*
 * Checks the replacement keyWindow query: it answers the topmost visible window whose size equals
 * the screen's, passing over windows whose class name is exactly UIRemoteKeyboardWindow or
 * UITextEffectsWindow, and falls back to the real key window or null. The fixture builds each
 * stack back to front from NamedWindow, so class names can be chosen, and keeps the windows alive
 * until the next build or teardown.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <foundation/Log.h>
#include <ui/Application.h>
#include <ui/Screen.h>
#include <ui/Window.h>

#include "speed-tool/KeyWindowHook.h"

namespace {

const ui::Rect kScreen{{0, 0}, {375, 812}};

class NamedWindow : public ui::Window {
 public:
  NamedWindow(const ui::Rect& frame, std::string name) : ui::Window(frame), name_(std::move(name)) {}
  std::string className() const override { return name_; }

 private:
  std::string name_;
};

// A window of the stack, listed back to front.
struct Spec {
  std::string className;
  ui::Rect frame = kScreen;
  bool hidden = false;
  bool key = false;
};

struct QueryCase {
  const char* name;
  std::vector<Spec> stack;
  int expected;  // index into stack; -1: no window at all
};

class KeyWindowHookTest : public ::testing::Test {
 protected:
  // The screen is fixed at 375 by 812 so size comparisons have a known target.
  void SetUp() override { ui::Screen::main()->setBounds(kScreen); }
  void TearDown() override {
    windows_.clear();
    ui::Screen::main()->reset();
  }

  // Every window is shown first, the key one through makeKeyAndVisible, and the hidden ones are
  // hidden only in a second pass.
  std::vector<std::shared_ptr<ui::Window>> build(const std::vector<Spec>& stack) {
    windows_.clear();
    for (const auto& spec : stack) {
      auto w = std::make_shared<NamedWindow>(spec.frame, spec.className);
      if (spec.key)
        w->makeKeyAndVisible();
      else
        w->setHidden(false);
      windows_.push_back(w);
    }
    for (std::size_t i = 0; i < stack.size(); ++i) {
      if (stack[i].hidden) windows_[i]->setHidden(true);
    }
    return windows_;
  }

  std::vector<std::shared_ptr<ui::Window>> windows_;
  foundation::LogCapture log_;
};

// Though the second window is key, keyWindow() answers the full-screen first one, so the query was
// already replaced when the test began, while orig_keyWindow stays empty.
TEST_F(KeyWindowHookTest, TheQueryIsInstalledForTheWholeProcessAtStartUp) {
  auto stack = build({{"Window", kScreen, false, false}, {"Window", {{0, 0}, {300, 300}}, false, true}});
  EXPECT_FALSE(orig_keyWindow) << "nothing was installed before";
  EXPECT_EQ(ui::Application::shared().keyWindow(), stack[0]);
  installKeyWindowHook();  // a second installation changes nothing
  EXPECT_FALSE(orig_keyWindow);
  EXPECT_EQ(ui::Application::shared().keyWindow(), stack[0]);
}

TEST_F(KeyWindowHookTest, AnswersTheTopmostVisibleScreenSizedWindow) {
  const ui::Rect ball{{0, 270}, {50, 50}};
  const ui::Rect shorter{{0, 0}, {375, 811}};
  // Only the size is compared, not the origin: a window one point shorter fails while a shifted
  // full-size one passes. With nothing qualifying, the real key window is answered even at 300
  // points, and null when there is none.
  const std::vector<QueryCase> cases = {
      {"the top one", {{"Window"}, {"Window"}}, 1},
      {"the keyboard's window is passed over", {{"Window"}, {"Window", kScreen, false, true}, {"UIRemoteKeyboardWindow"}}, 1},
      {"the text effects' window is passed over", {{"Window"}, {"UITextEffectsWindow"}}, 0},
      {"only the exact names are passed over", {{"Window"}, {"UIRemoteKeyboardWindowPlus"}}, 1},
      {"a hidden one is never answered", {{"Window"}, {"Window", kScreen, true}}, 0},
      {"a smaller one is passed over", {{"Window"}, {"Window", shorter}, {"Window", ball}}, 0},
      {"a shifted one of the screen's size counts", {{"Window"}, {"Window", {{10, 10}, {375, 812}}}}, 1},
      {"none qualifies: the real key window",
       {{"Window", {{0, 0}, {300, 300}}, false, true}, {"Window", ball}, {"UIRemoteKeyboardWindow"}}, 0},
      {"none qualifies and none is key", {{"Window", ball}}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto stack = build(c.stack);
    auto answer = hookedKeyWindow(ui::Application::shared());
    if (c.expected < 0)
      EXPECT_EQ(answer, nullptr);
    else
      EXPECT_EQ(answer, stack[c.expected]);
  }
  // The query logs the application's window list.
  EXPECT_TRUE(log_.contains("app.windows: ("));
}

}  // namespace
