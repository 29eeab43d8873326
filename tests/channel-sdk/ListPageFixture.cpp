/*
 * Loads a scene from the QZSuspendVC storyboard in the bundle, and show makes it the window's root
 * at panel width and lays it out. settled and received run the main loop until the table stops
 * refreshing or the server has counted enough requests of a route, and sent reads one field from
 * each recorded request. cellAt and column scroll rows into view to reach their cells, and page
 * builds a reply in the list routes' shape. TearDown drops the root before the base fixture tears
 * down.
 */
#include "ListPageFixture.h"

#include <algorithm>

#include "channel-sdk/core/URLEncode.h"
#include "support/ui/UITestSupport.h"
#include "ui/InterfaceFile.h"
#include "ui/Label.h"

namespace listpages {

std::shared_ptr<ui::ViewController> ListPageTest::sceneController(const std::string& identifier) {
  auto storyboard = ui::InterfaceFile::named("QZSuspendVC", URLEncode::getBundlePath());
  // A missing storyboard is recorded as a non-fatal failure and yields null, which show passes
  // straight through.
  EXPECT_TRUE(storyboard);
  return storyboard ? storyboard->instantiateViewController(identifier) : nullptr;
}

std::shared_ptr<ui::ViewController> ListPageTest::show(std::shared_ptr<ui::ViewController> page) {
  // Null in gives null out, so callers must assert on the result.
  if (!page) return nullptr;
  window_->setRootViewController(page);
  // As the assistant panel shows its pages: 300 points wide.
  page->view()->setFrame(ui::Rect(0, 0, 300, window_->bounds().height()));
  window_->layoutIfNeeded();
  return page;
}

void ListPageTest::TearDown() {
  // The root is cleared before PostLoginTest's teardown, so the page leaves the window first.
  if (window_) window_->setRootViewController(nullptr);
  PostLoginTest::TearDown();
}

testing::AssertionResult ListPageTest::settled(const std::shared_ptr<ui::TableView>& table) {
  if (!table) return testing::AssertionFailure() << "no table to wait for";
  const bool done = testsupport::waitFor([&] {
    return !table->refreshHeader()->isRefreshing() && !table->refreshFooter()->isRefreshing();
  });
  // Layout runs even after a timeout, so rows from a reply that did arrive are placed before the
  // test reads them.
  window_->layoutIfNeeded();
  if (!done) return testing::AssertionFailure() << "waited for the table's header and footer to stop refreshing";
  return testing::AssertionSuccess();
}

std::vector<std::string> ListPageTest::sent(const std::string& route, const std::string& field) const {
  std::vector<std::string> values;
  for (const auto& request : server.requests(route)) values.push_back(request.field(field));
  return values;
}

testing::AssertionResult ListPageTest::received(const std::string& route, std::size_t count) {
  // The wait asks for at least count requests, so a later request also satisfies a wait for an
  // earlier one.
  if (testsupport::waitFor([&] { return server.requestCount(route) >= count; })) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "waited for request " << count << " of " << route << " to reach the stand-in";
}

std::shared_ptr<ui::TableViewCell> ListPageTest::cellAt(const std::shared_ptr<ui::TableView>& table, int section,
                                                      int row) {
  const ui::Rect rect = table->rectForRowAtIndexPath({section, row});
  const ui::Point offset = table->contentOffset();
  const double bottom = offset.y + table->bounds().height();
  // Not by a drag: the load-more footer does not fire.
  if (rect.minY() < offset.y || rect.maxY() > bottom) {
    // The row's top is brought to the top edge, clamped to the largest offset so that a row near
    // the end does not scroll past the content.
    table->setContentOffset({offset.x, std::min(rect.minY(), table->maximumContentOffset().y)});
  }
  table->layoutIfNeeded();
  return table->cellForRowAtIndexPath({section, row});
}

std::vector<std::string> ListPageTest::column(const std::shared_ptr<ui::TableView>& table, const std::string& outlet,
                                              int section) {
  // The offset is put back afterwards, because cellAt may scroll for each row.
  const ui::Point kept = table->contentOffset();
  std::vector<std::string> texts;
  for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
    auto cell = cellAt(table, section, row);
    auto label = cell ? std::dynamic_pointer_cast<ui::Label>(testsupport::findViewByOutlet(cell, outlet)) : nullptr;
    texts.push_back(label ? label->text() : "<none>");
  }
  table->setContentOffset(kept);
  table->layoutIfNeeded();
  return texts;
}

foundation::Value page(const foundation::Value& total, const foundation::Value& now, const foundation::Value& lists) {
  foundation::Value reply = foundation::Value::object();
  // A null argument leaves its key out, so a test can send a reply that lacks counters or rows.
  if (!total.is_null()) reply["total_page"] = total;
  if (!now.is_null()) reply["now_page"] = now;
  if (!lists.is_null()) reply["lists"] = lists;
  return reply;
}

}  // namespace listpages
