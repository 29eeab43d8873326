/*
 * Checks that a read-only TextView loaded from an interface file wraps long text to its own width
 * and scrolls no further than its content allows.
 */
#include <gtest/gtest.h>

#include "support/ui/UITestSupport.h"
#include "ui/InterfaceFile.h"
#include "ui/TextView.h"

using namespace ui;

TEST(TextView, WrapsItsTextAndScrollsOverIt) {
  testsupport::ScopedUIReset reset;
  auto file = InterfaceFile::parse(R"({"kind": "nib", "objects": [{"class": "TextView", "outlet": "textView",
      "frame": [0, 0, 120, 60], "editable": false, "font": {"size": 14}}]})",
                                   {});
  ASSERT_TRUE(file);
  auto view = std::dynamic_pointer_cast<TextView>(file->instantiateLastView());
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->isEditable());
  view->layoutIfNeeded();
  const double empty = view->contentSize().height;
  view->setText(std::string(40, 'x') + " 系统公告：服务器将于今晚维护，请提前下线。" + std::string(40, 'y'));
  view->layoutIfNeeded();
  EXPECT_EQ(view->contentSize().width, 120);
  EXPECT_GT(view->contentSize().height, empty + 3 * 14) << "several lines";
  view->scrollBy(0, 1000);
  // Scrolling far past the end stops where the content's bottom meets the bottom of the
  // 60-point-high frame.
  EXPECT_EQ(view->contentOffset().y, view->contentSize().height - 60);
}
