/*
 * Tests TextField editing as driven by test-support helpers, which type, delete, paste, press
 * return and tap the way a keyboard and finger would. The recording delegate logs each call, and
 * every text change is offered to it with a range in UTF-16 units together with the replacement
 * string; a test can refuse changes or refuse to end editing. The tests check the resulting text,
 * the order of delegate events, forced ending, the clear button and left view, and that only one
 * field edits at a time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ui/UITestSupport.h"
#include "ui/TextField.h"
#include "ui/Window.h"

using namespace ui;

namespace {

// Records what the keyboard asked and refuses what the test says.
class RecordingDelegate : public TextFieldDelegate {
 public:
  std::vector<std::string> events;
  std::vector<std::pair<TextRange, std::string>> changes;
  // Accepts every change unless a test replaces it.
  std::function<bool(TextRange, const std::string&)> allow = [](TextRange, const std::string&) { return true; };
  // Lets a test make textFieldShouldEndEditing refuse.
  bool allowEnd = true;

  bool textFieldShouldBeginEditing(TextField&) override {
    events.push_back("shouldBegin");
    return true;
  }
  void textFieldDidBeginEditing(TextField&) override { events.push_back("didBegin"); }
  bool textFieldShouldEndEditing(TextField&) override {
    events.push_back("shouldEnd");
    return allowEnd;
  }
  void textFieldDidEndEditing(TextField&) override { events.push_back("didEnd"); }
  bool textField(TextField&, TextRange range, const std::string& replacement) override {
    changes.emplace_back(range, replacement);
    return allow(range, replacement);
  }
  bool textFieldShouldReturn(TextField&) override {
    events.push_back("shouldReturn");
    return true;
  }
  bool textFieldShouldClear(TextField&) override {
    events.push_back("shouldClear");
    return true;
  }
};

}  // namespace

class FieldInWindow : public testing::Test {
 protected:
  void SetUp() override {
    window = std::make_shared<Window>(Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    field = std::make_shared<TextField>(Rect(10, 10, 200, 38));
    window->addSubview(field);
    delegate = std::make_shared<RecordingDelegate>();
    field->setDelegate(delegate);
  }
  testsupport::ScopedUIReset reset;
  std::shared_ptr<Window> window;
  std::shared_ptr<TextField> field;
  std::shared_ptr<RecordingDelegate> delegate;
};

// Each insertion lands at the current end: 中 and a count one unit each, so the emoji is inserted
// at 2. The helper returns the number of accepted characters.
TEST_F(FieldInWindow, TypingAsksTheDelegateWithUtf16Ranges) {
  EXPECT_EQ(testsupport::type(field, "中a😀"), 3u);
  EXPECT_EQ(field->text(), "中a😀");
  ASSERT_EQ(delegate->changes.size(), 3u);
  EXPECT_EQ(delegate->changes[0].first, (TextRange{0, 0}));
  EXPECT_EQ(delegate->changes[1].first, (TextRange{1, 0}));
  EXPECT_EQ(delegate->changes[2].first, (TextRange{2, 0}));
  // Deleting the emoji removes two units starting at 2.
  testsupport::deleteBackward(field);
  EXPECT_EQ(delegate->changes.back(), std::make_pair(TextRange{2, 2}, std::string()))
      << "a character outside the basic plane goes as its two units";
  EXPECT_EQ(field->text(), "中a");
  EXPECT_EQ((std::vector<std::string>{"shouldBegin", "didBegin"}), delegate->events);
}

// Only digit replacements pass, so 12x3 accepts three characters and fires three editing-changed
// actions; a paste containing a space is refused whole.
TEST_F(FieldInWindow, ARefusedChangeLeavesTheText) {
  delegate->allow = [](TextRange, const std::string& r) { return r.find_first_not_of("0123456789") == std::string::npos; };
  int changed = 0;
  field->addAction(ControlEventEditingChanged, [&](Control&) { ++changed; });
  EXPECT_EQ(testsupport::type(field, "12x3"), 3u);
  EXPECT_EQ(field->text(), "123");
  EXPECT_EQ(changed, 3);
  EXPECT_FALSE(testsupport::paste(field, "4 5"));
  EXPECT_TRUE(testsupport::paste(field, "45"));
  EXPECT_EQ(field->text(), "12345");
}

// Return is first offered as a "\n" insertion, which never enters the text, and then reaches
// textFieldShouldReturn.
TEST_F(FieldInWindow, ReturnGoesThroughTheDelegateAndNeverBreaksTheLine) {
  testsupport::type(field, "ab");
  testsupport::pressReturn(field);
  EXPECT_EQ(field->text(), "ab");
  ASSERT_FALSE(delegate->changes.empty());
  EXPECT_EQ(delegate->changes.back().second, "\n");
  ASSERT_FALSE(delegate->events.empty());
  EXPECT_EQ(delegate->events.back(), "shouldReturn");
  // A delegate that refuses the line break also stops the return.
  delegate->allow = [](TextRange, const std::string& r) { return r != "\n"; };
  delegate->events.clear();
  testsupport::pressReturn(field);
  EXPECT_TRUE(delegate->events.empty());
}

// A refusing delegate keeps the field editing through resignFirstResponder, but endEditing(true)
// ends it anyway and didEnd is still sent.
TEST_F(FieldInWindow, EditingEndsWhenTheDelegateAgreesOrWhenForced) {
  ASSERT_TRUE(field->becomeFirstResponder());
  delegate->allowEnd = false;
  EXPECT_FALSE(field->resignFirstResponder());
  EXPECT_TRUE(field->isEditing());
  EXPECT_TRUE(window->endEditing(true));
  EXPECT_FALSE(field->isEditing());
  ASSERT_FALSE(delegate->events.empty());
  EXPECT_EQ(delegate->events.back(), "didEnd");
}

TEST_F(FieldInWindow, ClearButtonAndLeftViewFollowTheirModes) {
  field->setClearButtonMode(TextFieldViewMode::WhileEditing);
  field->setLeftView(std::make_shared<View>(Rect(0, 0, 10, 38)));
  field->setLeftViewMode(TextFieldViewMode::Always);
  field->setText("abc");
  EXPECT_FALSE(field->isClearButtonVisible());
  ASSERT_TRUE(field->becomeFirstResponder());
  EXPECT_TRUE(field->isClearButtonVisible());
  EXPECT_TRUE(field->isLeftViewVisible());
  // A 10-point left view shifts the text rect to start at x 10.
  EXPECT_EQ(field->textRect().minX(), 10) << "the text starts after the left view";
  Rect clear = field->clearButtonRect();
  // The field sits at (10, 10) in the window, so the field-local clear rect is offset by 10 on
  // each axis before being touched.
  window->sendTouch(Touch::Phase::Began, {10 + clear.midX(), 10 + clear.midY()});
  window->sendTouch(Touch::Phase::Ended, {10 + clear.midX(), 10 + clear.midY()});
  EXPECT_EQ(field->text(), "");
  ASSERT_FALSE(delegate->events.empty());
  EXPECT_EQ(delegate->events.back(), "shouldClear");
}

TEST_F(FieldInWindow, OnlyOneFieldEditsAtATime) {
  auto other = std::make_shared<TextField>(Rect(10, 60, 200, 38));
  window->addSubview(other);
  ASSERT_TRUE(testsupport::tap(field));
  EXPECT_TRUE(field->isEditing());
  ASSERT_TRUE(testsupport::tap(other));
  EXPECT_TRUE(other->isEditing());
  EXPECT_FALSE(field->isEditing());
  // Removing the field from the window ends its editing.
  other->removeFromSuperview();
  EXPECT_FALSE(other->isEditing()) << "a field that leaves the window stops editing";
}
