// The paged list every list page shares, shown through one tab of the server list, and the
// server list page with its two tabs: rows from replies, paging, stale replies, the notice,
// tab taps and swipes.
#include "channel-sdk/usercenter/lists/QZKaifuBaseVC.h"
#include "channel-sdk/usercenter/lists/QZSuKaiFuVC.h"

#include <gtest/gtest.h>

#include <ostream>

#include "ListPageFixture.h"
#include "channel-sdk/usercenter/lists/QZKaifuCell.h"
#include "channel-sdk/usercenter/lists/QZPagedList.h"
#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/Renderer.h"
namespace {

using foundation::Value;
using listpages::page;
using ui::RefreshState;

// Every list request in this file goes to this route; scripted replies, sent page numbers and
// request counts are all looked up under it.
constexpr const char* kRoute = "Server/lists";

// One row as a reply carries it: servername fills the row's serverL label, and day and hour fill
// the cell's day and time labels, as the row-look test reads back.
Value opening(const std::string& name) { return {{"servername", name}, {"day", "12-20"}, {"hour", "10:00"}}; }

// Puts a bare server-list tab on top of the shared list-page fixture, whose sandbox server and
// helpers (settled, column, footerState, sent) every test here uses.
class ServerListTest : public listpages::ListPageTest {
 protected:
  // One tab's list on its own.
  std::shared_ptr<ui::TableView> openList(const std::string& display = "1") {
    list_ = std::make_shared<QZKaifuBaseVC>();
    // Set before show because the first load already sends it: openList("0") makes the first
    // request carry is_display "0".
    list_->setIs_display(display);
    show(list_);
    return list_->tableView();
  }
  // Replaced by each openList; tests read the list's counters, notice label and row models through
  // it once the table settles.
  std::shared_ptr<QZKaifuBaseVC> list_;
};

// --- rows and counters from a first page

struct FirstPageCase {
  const char* name;
  Value reply;
  std::vector<std::string> servers;  // the rows' server labels
  // False when the reply was dropped whole; the footer then stays hidden and its state is not
  // compared.
  bool footerShown;
  RefreshState footer;
  // The counters the list keeps after the reply; a missing, negative or non-numeric counter leaves
  // 0.
  std::uint64_t current;
  std::uint64_t total;
};

void PrintTo(const FirstPageCase& c, std::ostream* os) { *os << c.name; }

class FirstPage : public ServerListTest, public testing::WithParamInterface<FirstPageCase> {};

TEST_P(FirstPage, ShowsTheRowsAndPutsTheFooterWhereTheCountersSay) {
  const auto& c = GetParam();
  server.script(kRoute, sandbox::Reply::json(c.reply));
  auto table = openList();
  // Rows arrive only with the reply, so nothing is read before the list has settled.
  ASSERT_TRUE(settled(table));
  EXPECT_EQ(column(table, "serverL"), c.servers);
  EXPECT_EQ(footerShows(table), c.footerShown);
  if (c.footerShown) {
    EXPECT_EQ(footerState(table), c.footer);
  }
  EXPECT_EQ(list_->currentPage(), c.current);
  EXPECT_EQ(list_->totalPage(), c.total);
}

// page takes total, then current, then the rows, so page("3", "1", ...) gives current 1 of total
// 3. The footer is Idle while current is below total and NoMoreData once it reaches total, 0 of 0
// included. Counters may be numbers or numeric texts, and -1 or "-2" read as 0. A lists that is
// missing or not a list gives no rows but keeps the counters. A non-numeric counter, or a reply
// that is not an object, drops everything. Among the odd rows, 42 shows as "42", plain text makes
// no row and an empty object makes an empty label.
INSTANTIATE_TEST_SUITE_P(
    Replies, FirstPage,
    testing::Values(
        FirstPageCase{"OnePageOfNumbers", page(1, 1, Value::array({opening("S1"), opening("S2")})), {"S1", "S2"}, true,
                      RefreshState::NoMoreData, 1, 1},
        FirstPageCase{"CountersAsTexts", page("3", "1", Value::array({opening("S1")})), {"S1"}, true,
                      RefreshState::Idle, 1, 3},
        FirstPageCase{"CountersMissing", page(nullptr, nullptr, Value::array({opening("S1")})), {"S1"}, true,
                      RefreshState::NoMoreData, 0, 0},
        FirstPageCase{"NegativeCountersReadZero", page(-1, "-2", Value::array({opening("S1")})), {"S1"}, true,
                      RefreshState::NoMoreData, 0, 0},
        FirstPageCase{"ListsMissing", page(2, 1, nullptr), {}, true, RefreshState::Idle, 1, 2},
        FirstPageCase{"ListsNotAList", page(2, 1, "rows"), {}, true, RefreshState::Idle, 1, 2},
        FirstPageCase{"RowsOfWrongKinds",
                      page(1, 1, Value::array({Value{{"servername", 42}, {"day", nullptr}, {"hour", Value::array()}},
                                               "not a row", Value::object()})),
                      {"42", ""}, true, RefreshState::NoMoreData, 1, 1},
        FirstPageCase{"CounterNotNumeric", page("three", 1, Value::array({opening("S1")})), {}, false,
                      RefreshState::Idle, 0, 0},
        FirstPageCase{"ReplyNotAnObject", Value::array({opening("S1")}), {}, false, RefreshState::Idle, 0, 0}),
    testsupport::CaseName());

TEST_F(ServerListTest, AFirstPageAsksForPageOneOfItsTabWithTheGame) {
  auto table = openList("0");
  // Checked before settled, while the first request is still pending.
  ASSERT_TRUE(table->refreshHeader()->isRefreshing()) << "the header shows the first load";
  ASSERT_TRUE(settled(table));
  // One entry per request on the route, holding its form fields; the page number is sent as text.
  const auto fields = server.receivedFields(kRoute);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0], (Value{{"gid", postlogin::kGameId}, {"pagecode", "1"}, {"is_display", "0"}}));
}

// --- paging against the stand-in's catalogue (10 upcoming servers, 4 a page)

TEST_F(ServerListTest, PagesFollowOneAnotherToTheLastAndAPullStartsAgain) {
  auto table = openList();
  ASSERT_TRUE(settled(table));
  EXPECT_EQ(table->numberOfRowsInSection(0), 4);
  EXPECT_EQ(footerState(table), RefreshState::Idle);
  // Each scroll to the end asks for the next page and appends it: 4 rows, then 4 + 4 = 8, then 8 +
  // 2 = 10 on page 3 of 3.
  for (int rows : {8, 10}) {
    ASSERT_TRUE(testsupport::scrollToEnd(table));
    ASSERT_TRUE(settled(table));
    EXPECT_EQ(table->numberOfRowsInSection(0), rows);
  }
  EXPECT_EQ(footerState(table), RefreshState::NoMoreData);
  // This tab leaves the no-more label empty, while the trade page sets its own text there.
  EXPECT_EQ(table->refreshFooter()->stateLabel()->text(), "") << "this page's no-more text";
  ASSERT_TRUE(testsupport::scrollToEnd(table));
  // At 3 of 3 the footer is NoMoreData, so reaching the end again sends nothing.
  EXPECT_EQ(sent(kRoute), (std::vector<std::string>{"1", "2", "3"})) << "nothing asked after the last page";

  // A pull asks for page one again and replaces the rows instead of appending them. The count
  // drops from 10 to 4, current returns to 1, and at 1 of 3 the footer is Idle again.
  ASSERT_TRUE(testsupport::pullToRefresh(table));
  ASSERT_TRUE(settled(table));
  const auto pages = sent(kRoute);
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages.back(), "1");
  EXPECT_EQ(table->numberOfRowsInSection(0), 4) << "only the first page's rows";
  EXPECT_EQ(list_->currentPage(), 1u);
  EXPECT_EQ(footerState(table), RefreshState::Idle) << "more pages again";
}

TEST_F(ServerListTest, AFailedNextPageKeepsTheRowsAndTheNextTryAsksForTheSamePage) {
  auto table = openList();
  ASSERT_TRUE(settled(table));
  // The scripted failure answers only the next request; the retry below gets page 2 from the
  // sandbox's own listing.
  server.script(kRoute, sandbox::Reply::closed());
  ASSERT_TRUE(testsupport::scrollToEnd(table));
  ASSERT_TRUE(settled(table));
  // A failed load-more keeps the rows, the current page and an Idle footer, so another scroll can
  // ask again.
  EXPECT_EQ(table->numberOfRowsInSection(0), 4);
  EXPECT_EQ(footerState(table), RefreshState::Idle);
  EXPECT_EQ(list_->currentPage(), 1u);
  ASSERT_TRUE(testsupport::scrollToEnd(table));
  ASSERT_TRUE(settled(table));
  // The retry asks for page 2 again rather than page 3, since current never moved past 1; its 4
  // rows bring the count to 8.
  EXPECT_EQ(sent(kRoute), (std::vector<std::string>{"1", "2", "2"}));
  EXPECT_EQ(table->numberOfRowsInSection(0), 8);
}

TEST_F(ServerListTest, AFailedFirstPageKeepsWhatTheListShowed) {
  auto table = openList();
  ASSERT_TRUE(settled(table));
  server.script(kRoute, sandbox::Reply::text("<html>busy</html>", "text/html"));
  ASSERT_TRUE(testsupport::pullToRefresh(table));
  ASSERT_TRUE(settled(table));
  // The two requests are the first load and the pull. The failed pull leaves the first page's 4
  // rows, its total of 3 and the Idle footer.
  EXPECT_EQ(sent(kRoute).size(), 2u);
  EXPECT_EQ(table->numberOfRowsInSection(0), 4);
  EXPECT_EQ(list_->totalPage(), 3u);
  EXPECT_EQ(footerState(table), RefreshState::Idle);
}

// --- stale replies

TEST_F(ServerListTest, APullDuringALoadMoreDropsTheNextPageAndShowsOnlyPageOne) {
  auto table = openList();
  ASSERT_TRUE(settled(table));
  // Page 2's reply waits 0.05 s, so it is still pending when the pull below starts.
  server.script(kRoute, sandbox::Reply::json(page(3, 2, Value::array({opening("late")}))).delayed(0.05));
  ASSERT_TRUE(testsupport::scrollToEnd(table));
  ASSERT_TRUE(received(kRoute, 2));
  EXPECT_TRUE(table->refreshFooter()->isRefreshing());

  // The first page comes well after the next page would have.
  server.script(kRoute, sandbox::Reply::json(page(2, 1, Value::array({opening("fresh")}))).delayed(0.3));
  // A pull during a load-more resets the footer from the counters already kept, 1 of 3, so the
  // footer shows Idle at once.
  ASSERT_TRUE(testsupport::pullToRefresh(table));
  EXPECT_EQ(footerState(table), RefreshState::Idle) << "back to what the kept counters say";
  ASSERT_TRUE(testsupport::scrollToEnd(table));
  ASSERT_TRUE(settled(table));
  // The scroll while page one loads sends nothing. Page 2's reply, arriving at 0.05 s, is dropped,
  // and page one's reply at 0.3 s alone fills the list and sets the counters to 1 of 2.
  EXPECT_EQ(sent(kRoute), (std::vector<std::string>{"1", "2", "1"})) << "no load-more while page one loads";
  EXPECT_EQ(column(table, "serverL"), (std::vector<std::string>{"fresh"}));
  EXPECT_EQ(list_->currentPage(), 1u);
  EXPECT_EQ(list_->totalPage(), 2u);
  EXPECT_EQ(footerState(table), RefreshState::Idle);
}

TEST_F(ServerListTest, OfTwoFirstPagesOnlyTheLaterShows) {
  // The first load's reply comes after 0.05 s, while the second load started below is still
  // waiting.
  server.script(kRoute, sandbox::Reply::json(page(1, 1, Value::array({opening("old")}))).delayed(0.05));
  auto table = openList();
  ASSERT_TRUE(received(kRoute, 1));
  server.script(kRoute, sandbox::Reply::json(page(1, 1, Value::array({opening("new")}))).delayed(0.3));
  // Starts a second page-one load directly, as a pull would, while the first is still pending; the
  // test checks only that the later reply is what remains shown.
  list_->loadNewData();
  ASSERT_TRUE(settled(table));
  EXPECT_EQ(column(table, "serverL"), (std::vector<std::string>{"new"}));
}

// --- the dynamic-opening notice, the rows' look

TEST_F(ServerListTest, TheNoticeFollowsAutoOnFirstPagesOnly) {
  // A first page with auto set to true shows the notice label.
  server.script(kRoute, sandbox::Reply::json(Value{{"total_page", 2}, {"now_page", 1}, {"auto", true}, {"lists", Value::array()}}));
  auto table = openList();
  ASSERT_TRUE(settled(table));
  EXPECT_FALSE(list_->showL()->isHidden());
  EXPECT_EQ(list_->showL()->text(), "—— 此游戏为动态开服 ——");
  // A next page without auto leaves the notice shown; only a new page one, like the one from the
  // pull below, hides it again.
  server.script(kRoute, sandbox::Reply::json(page(2, 2, Value::array())));
  ASSERT_TRUE(testsupport::scrollToEnd(table));
  ASSERT_TRUE(settled(table));
  EXPECT_FALSE(list_->showL()->isHidden()) << "a next page leaves it";
  server.script(kRoute, sandbox::Reply::json(page(1, 1, Value::array())));
  ASSERT_TRUE(testsupport::pullToRefresh(table));
  ASSERT_TRUE(settled(table));
  EXPECT_TRUE(list_->showL()->isHidden());
}

TEST_F(ServerListTest, RowsAlternateWhiteAndGreyAndALongNameMakesATallerRow) {
  server.script(kRoute, sandbox::Reply::json(page(
                            1, 1, Value::array({opening("S1"), opening("跨服争霸纪念服务器双线一区"), opening("S3")}))));
  auto table = openList();
  ASSERT_TRUE(settled(table));
  ASSERT_EQ(table->numberOfRowsInSection(0), 3);
  for (int row = 0; row < 3; ++row) ASSERT_TRUE(cellAt(table, 0, row)) << "row " << row;
  // Row colours alternate by index: even rows are white, odd rows are grey at 240 of 255 in each
  // channel.
  EXPECT_EQ(cellAt(table, 0, 0)->backgroundColor(), ui::Color::white());
  EXPECT_EQ(cellAt(table, 0, 1)->backgroundColor(), ui::Color(240 / 255.0, 240 / 255.0, 240 / 255.0, 1));
  EXPECT_EQ(cellAt(table, 0, 2)->backgroundColor(), ui::Color::white());
  const double shortRow = table->rectForRowAtIndexPath({0, 0}).height();
  EXPECT_GT(shortRow, 20);
  EXPECT_GT(table->rectForRowAtIndexPath({0, 1}).height(), shortRow) << "wrapped at 100 points";
  ASSERT_FALSE(list_->dataSource().empty());
  // The row's model keeps the height it was measured at, and that height equals the table's row
  // height.
  EXPECT_EQ(list_->dataSource()[0]->height(), shortRow) << "measured once and kept";
  const auto day = cellAt<QZKaifuCell>(table, 0, 0);
  ASSERT_TRUE(day);
  EXPECT_EQ(day->dayL()->text(), "12-20");
  EXPECT_EQ(day->timeL()->text(), "10:00");
}

// --- the page with its two tabs

class ServerPageTest : public ServerListTest {
 protected:
  void SetUp() override {
    ServerListTest::SetUp();
    page_ = openScene<QZSuKaiFuVC>("QZSuKaiFuVC");
    ASSERT_TRUE(page_);
    ASSERT_EQ(page_->childViewControllers().size(), 2u);
    // Child 0 is the upcoming tab and child 1 the opened one; their first requests send is_display
    // "1" and "0".
    upcoming_ = std::static_pointer_cast<QZKaifuBaseVC>(page_->childViewControllers()[0]);
    opened_ = std::static_pointer_cast<QZKaifuBaseVC>(page_->childViewControllers()[1]);
    // Only the first tab's view loads when the page opens; the second waits for its tab to be
    // tapped or for a swipe.
    ASSERT_TRUE(upcoming_->isViewLoaded()) << "the first page shows at once";
    ASSERT_TRUE(settled(upcoming_->tableView()));
  }
  std::shared_ptr<QZSuKaiFuVC> page_;
  std::shared_ptr<QZKaifuBaseVC> upcoming_;
  std::shared_ptr<QZKaifuBaseVC> opened_;
};

TEST_F(ServerPageTest, OpensOnTheUpcomingTabAndLoadsTheOtherOnlyWhenItsTabIsTapped) {
  EXPECT_EQ(sent(kRoute, "is_display"), (std::vector<std::string>{"1"}));
  EXPECT_FALSE(opened_->isViewLoaded());
  auto tab = page_->tabView();
  EXPECT_EQ(tab->superview(), page_->tempView());
  EXPECT_EQ(tab->frame(), ui::Rect(0, 0, 150, 30));
  // Two pages sit side by side, each 300 wide, so the content is 600 wide and the second page
  // starts at x 300.
  EXPECT_EQ(page_->scrollView()->contentSize(), (ui::Size{600, 0}));

  // Tapping the tab already shown loads nothing, even after a second on the test clock.
  ASSERT_TRUE(testsupport::tap(testsupport::findViewByText(tab, "即将开服")));
  clock_.advance(1);
  EXPECT_EQ(server.requestCount(kRoute), 1u) << "the tab shown";

  // The tap sets the tab index and the scroll offset at once, but the opened list's view loads
  // only when the 0.3 s scroll animation ends.
  ASSERT_TRUE(testsupport::tap(testsupport::findViewByText(tab, "已开服")));
  EXPECT_EQ(page_->tabIndex(), 1u);
  EXPECT_EQ(page_->scrollView()->contentOffset(), (ui::Point{300, 0}));
  EXPECT_FALSE(opened_->isViewLoaded()) << "shown when the scroll animation ends";
  clock_.advance(0.3);
  ASSERT_TRUE(opened_->isViewLoaded());
  // The loaded child view fills the second page: x 300, width 300 and the scroll view's full
  // height.
  EXPECT_EQ(opened_->view()->frame(), ui::Rect(300, 0, 300, page_->scrollView()->bounds().height()));
  ASSERT_TRUE(settled(opened_->tableView()));
  EXPECT_EQ(sent(kRoute, "is_display"), (std::vector<std::string>{"1", "0"}));
  // The sandbox's opened-servers reply carries auto, so this tab shows the notice.
  EXPECT_FALSE(opened_->showL()->isHidden()) << "the stand-in's opened servers open by themselves";

  ASSERT_TRUE(testsupport::tap(testsupport::findViewByText(tab, "即将开服")));
  clock_.advance(0.3);
  ASSERT_TRUE(testsupport::tap(testsupport::findViewByText(tab, "已开服")));
  clock_.advance(0.3);
  // Switching back and forth again sends no request: one per tab, two in all.
  EXPECT_EQ(server.requestCount(kRoute), 2u) << "each list loads once";
}

TEST_F(ServerPageTest, ASwipeOnTheListTurnsThePageAndTheTabBarFollows) {
  auto table = upcoming_->tableView();
  // A 230-point leftward drag in 8 steps on the list itself turns the outer scroll view to the
  // second page.
  ASSERT_TRUE(testsupport::pan(table, {250, 60}, {20, 66}, 8));
  EXPECT_EQ(page_->scrollView()->contentOffset(), (ui::Point{300, 0}));
  EXPECT_EQ(page_->tabIndex(), 1u);
  const auto opened = testsupport::findViewByText(page_->tabView(), "已开服");
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->backgroundColor(), page_->tabView()->selectItemColor()) << "highlighted without a delegate call";
  ASSERT_TRUE(opened_->isViewLoaded());
  ASSERT_TRUE(settled(opened_->tableView()));
  EXPECT_EQ(sent(kRoute, "is_display"), (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(table->contentOffset().y, 0) << "the sideways drag never moved the list";
  ASSERT_TRUE(ui::snapshot(picturePath("server-list.png")));
}

}  // namespace
