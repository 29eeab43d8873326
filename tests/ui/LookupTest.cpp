/*
 * Builds a window holding a tagged panel with a button and a named text field, then checks the
 * test-support lookups that find views by tag, by shown text, by outlet name, by type and by a
 * predicate, within one tree or over every window.
 */
#include <gtest/gtest.h>

#include "support/ui/UITestSupport.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/Window.h"

using namespace ui;

TEST(Lookups, FindViewsByTagTextAndOutletInATreeOrOnScreen) {
  testsupport::ScopedUIReset reset;
  auto window = std::make_shared<Window>();
  auto panel = std::make_shared<View>(Rect(0, 0, 200, 200));
  panel->setTag(1000);
  auto button = std::make_shared<Button>(Rect(0, 0, 100, 40));
  button->setTitle("确定");
  button->layoutIfNeeded();  // its title label is in the tree now, with the same text
  auto field = std::make_shared<TextField>(Rect(0, 50, 100, 40));
  field->setName("idNumTextField");
  field->setText("11010519491231002X");
  window->addSubview(panel);
  panel->addSubview(button);
  panel->addSubview(field);

  EXPECT_EQ(testsupport::findViewByTag(window, 1000), panel);
  // The button's laid-out title label carries the same text, so this expectation rests on the
  // lookup returning the button rather than that label.
  EXPECT_EQ(testsupport::findViewByText(window, "确定"), button) << "the button, not the label inside it";
  EXPECT_EQ(testsupport::findViewByOutlet(window, "idNumTextField"), field);
  EXPECT_EQ(testsupport::findViewOfType<TextField>(panel), field);
  // With a null root no tree is given, so the search has to cover every window.
  EXPECT_EQ(testsupport::findViewByText(nullptr, "11010519491231002X"), field) << "every window is searched";
  EXPECT_EQ(testsupport::findViewByText(window, "取消"), nullptr);
  // Three views have non-empty text: the button, its title label and the field.
  EXPECT_EQ(testsupport::findViews(window, [](const View& v) { return !testsupport::textOf(v).empty(); }).size(), 3u);
}
