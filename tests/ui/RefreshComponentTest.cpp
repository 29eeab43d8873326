// The pull-to-refresh header and the load-more footer over a table, driven by drags.
#include <gtest/gtest.h>

#include "support/ui/UITestSupport.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"
#include "ui/Window.h"

using namespace ui;

namespace {

// Serves one section with an adjustable number of plain cells, so each test picks how long the
// table is.
class Rows : public TableViewDataSource {
 public:
  int count = 0;
  int tableViewNumberOfRowsInSection(TableView&, int) override { return count; }
  std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, const IndexPath&) override {
    return std::make_shared<TableViewCell>();
  }
};

// Each test gets a 300x400 window filled by a table that carries a header and a footer, whose
// callbacks only count their runs.
class RefreshComponentTest : public testing::Test {
 protected:
  void SetUp() override {
    window = std::make_shared<Window>(Rect(0, 0, 300, 400));
    window->makeKeyAndVisible();
    table = std::make_shared<TableView>(Rect(0, 0, 300, 400));
    table->setDataSource(rows);
    window->addSubview(table);
    // The callbacks capture this, so they must not run after the fixture is gone.
    header = std::make_shared<RefreshHeader>([this] { ++headerRuns; });
    footer = std::make_shared<RefreshFooter>([this] { ++footerRuns; });
    table->setRefreshHeader(header);
    table->setRefreshFooter(footer);
  }
  void showRows(int count) {
    rows->count = count;
    table->reloadData();
  }

  // Declared first among the members, so it is constructed before the views and destroyed after
  // them.
  testsupport::ScopedUIReset reset;
  std::shared_ptr<Window> window;
  std::shared_ptr<TableView> table;
  std::shared_ptr<Rows> rows = std::make_shared<Rows>();
  std::shared_ptr<RefreshHeader> header;
  std::shared_ptr<RefreshFooter> footer;
  int headerRuns = 0;
  int footerRuns = 0;
};

TEST_F(RefreshComponentTest, PullingPastTheHeaderAndLettingGoRefreshesOnceAndKeepsTheHeaderInView) {
  showRows(20);
  // With automatic alpha the header is invisible at rest and fades in as it is pulled.
  header->setAutomaticallyChangesAlpha(true);
  EXPECT_EQ(header->alpha(), 0);
  window->sendTouch(Touch::Phase::Began, {5, 50});
  window->sendTouch(Touch::Phase::Moved, {5, 110});
  // A 60-point finger move gives 30 points of pull, which is under the threshold and sets alpha to
  // 30/54.
  EXPECT_EQ(header->state(), RefreshState::Idle) << "30 points are not enough";
  EXPECT_NEAR(header->alpha(), 30.0 / 54, 1e-9);
  EXPECT_EQ(header->stateLabel()->text(), "下拉可以刷新");
  // A 120-point finger move passes the threshold, so the state turns to Pulling and the label text
  // changes.
  window->sendTouch(Touch::Phase::Moved, {5, 170});
  EXPECT_EQ(header->state(), RefreshState::Pulling);
  EXPECT_EQ(header->stateLabel()->text(), "松开立即刷新");
  // Letting go while Pulling starts the refresh: the callback runs once, and the top inset and a
  // negative offset of the header's height keep the header in view.
  window->sendTouch(Touch::Phase::Ended, {5, 170});
  EXPECT_EQ(headerRuns, 1);
  EXPECT_TRUE(header->isRefreshing());
  EXPECT_EQ(header->alpha(), 1);
  EXPECT_EQ(table->contentInset().top, RefreshHeader::kHeight);
  EXPECT_EQ(table->contentOffset().y, -RefreshHeader::kHeight);

  // Neither beginning again nor a new pull restarts a refresh that is already running.
  header->beginRefreshing();
  ASSERT_TRUE(testsupport::pullToRefresh(table));
  EXPECT_EQ(headerRuns, 1) << "already refreshing";

  // Ending the refresh removes the inset, scrolls back to the top and hides the header, so the
  // next pull runs the callback again.
  header->endRefreshing();
  EXPECT_EQ(table->contentInset().top, 0);
  EXPECT_EQ(table->contentOffset().y, 0);
  EXPECT_EQ(header->alpha(), 0);
  ASSERT_TRUE(testsupport::pullToRefresh(table));
  EXPECT_EQ(headerRuns, 2);
}

TEST_F(RefreshComponentTest, TheFooterFiresWhenADragBringsItIntoViewAndOnlyThen) {
  // Twenty rows end at y = 880, where the footer sits, with a bottom inset of its height below.
  showRows(20);  // 880 points of rows in a 400-point table
  EXPECT_EQ(table->contentInset().bottom, RefreshFooter::kHeight);
  EXPECT_EQ(footer->frame().minY(), 880);
  // An offset set in code brings the end into view without a drag, so even a reload does not fire
  // the footer.
  table->setContentOffset({0, 524});  // the end in view, but not by a drag
  showRows(21);
  EXPECT_EQ(footerRuns, 0);
  table->setContentOffset({0, 0});

  // A 200-point drag in four steps does not reach the end, so the footer stays quiet.
  ASSERT_TRUE(testsupport::pan(table, {5, 300}, {5, 100}, 4));
  EXPECT_EQ(footerRuns, 0);
  ASSERT_TRUE(testsupport::scrollToEnd(table));
  EXPECT_EQ(footerRuns, 1);
  EXPECT_TRUE(footer->isRefreshing());
  ASSERT_TRUE(testsupport::scrollToEnd(table));
  EXPECT_EQ(footerRuns, 1) << "not again while refreshing";

  // NoMoreData blocks further loads, and an empty title for that state blanks the label.
  footer->endRefreshingWithNoMoreData();
  footer->setTitle("", RefreshState::NoMoreData);
  EXPECT_EQ(footer->stateLabel()->text(), "");
  ASSERT_TRUE(testsupport::scrollToEnd(table));
  EXPECT_EQ(footerRuns, 1) << "no more data";

  footer->endRefreshing();
  EXPECT_EQ(footer->state(), RefreshState::Idle);
  // A hidden footer gives back its bottom inset and does not fire.
  footer->setHidden(true);
  EXPECT_EQ(table->contentInset().bottom, 0);
  ASSERT_TRUE(testsupport::scrollToEnd(table));
  EXPECT_EQ(footerRuns, 1) << "hidden";
  footer->setHidden(false);
  footer->setAutomaticallyRefresh(false);
  ASSERT_TRUE(testsupport::scrollToEnd(table));
  EXPECT_EQ(footerRuns, 1) << "turned off";
  footer->setAutomaticallyRefresh(true);
  ASSERT_TRUE(testsupport::scrollToEnd(table));
  EXPECT_EQ(footerRuns, 2);
}

// Two rows do not fill the table. A downward pull fires only the header, and an upward drag that
// is released fires the footer.
TEST_F(RefreshComponentTest, AShortListAsksForMoreWhenADragUpLetsGoButNotWhenPulledDown) {
  showRows(2);
  ASSERT_TRUE(testsupport::pullToRefresh(table));
  EXPECT_EQ(footerRuns, 0);
  EXPECT_EQ(headerRuns, 1);
  header->endRefreshing();
  ASSERT_TRUE(testsupport::scrollToEnd(table));
  EXPECT_EQ(footerRuns, 1);
}

}  // namespace
