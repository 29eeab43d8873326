// The voucher pages: the tab strip, switching between the usable vouchers and all records
// (always the new tab's first page, never the old tab's rows), and the state stamps.
#include "channel-sdk/usercenter/lists/QZSuCouponVC.h"

#include <gtest/gtest.h>

#include <ostream>

#include "ListPageFixture.h"
#include "channel-sdk/ui-kit/Extension.h"
#include "channel-sdk/usercenter/lists/QZSuCouponCell.h"
#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/Renderer.h"
namespace {

using foundation::Value;
using listpages::page;

// Each route is the key under which the server scripts, counts and records one tab's requests.
// kUsable is asked for as soon as the page opens, and kRecords only after the records tab is
// tapped.
constexpr const char* kUsable = "home/getCoupons";
constexpr const char* kRecords = "home/getCouponsLog";

// Builds one voucher row as the server sends it. The money fills coupon_money, whose text the
// "couponL" column reads back. Status and use both default to "0", and they are the pair the
// Stamps cases vary to choose the cell's stamp.
Value voucher(const std::string& money, const std::string& status = "0", const std::string& use = "0") {
  return {{"gamename", "Orvanta"}, {"coupon_money", money}, {"pay_money", "100"},
          {"av_time", "2026-12-31"}, {"status", status},     {"use", use}};
}

// open() stores the page and its table in page_ and table_, and every other helper reads these, so
// each test must call open() first.
class CouponTest : public listpages::ListPageTest {
 protected:
  // Shows the page. It asserts: call it through ASSERT_NO_FATAL_FAILURE.
  void open() {
    // show makes the scene the window's root and lays it out. If the scene is not a QZSuCouponVC,
    // the cast yields null and the next assertion catches it.
    page_ = std::dynamic_pointer_cast<QZSuCouponVC>(show(sceneController("QZSuCouponVC")));
    ASSERT_TRUE(page_);
    table_ = page_->tableView();
  }
  // Tabs are looked up by tag inside midView, the strip that holds both tabs and the indicator. A
  // missing tag, or a view that is not a button, gives null.
  std::shared_ptr<ui::Button> tabButton(int tag) {
    return std::dynamic_pointer_cast<ui::Button>(testsupport::findViewByTag(page_->midView(), tag));
  }
  // column scrolls each row into view to read it and then restores the offset, so reading the
  // amounts does not move the list.
  std::vector<std::string> values() { return column(table_, "couponL"); }

  std::shared_ptr<QZSuCouponVC> page_;
  std::shared_ptr<ui::TableView> table_;
};

// The chosen tab is disabled, so its orange is the title colour for the disabled state.
const ui::Color kOrange(1, 127 / 255.0, 0, 1);

// The page opens on the usable tab and asks for page "1". The exact Value comparison also shows
// that no field other than the game id, the page code and the player name is sent.
TEST_F(CouponTest, OpensOnTheUsableVouchersWithTheirTabChosen) {
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(settled(table_));
  const auto asked = server.receivedFields(kUsable);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], (Value{{"gid", postlogin::kGameId}, {"pagecode", "1"}, {"username", postlogin::kPlayer}}));
  auto usable = tabButton(QZSuCouponVC::kUsableTag);
  auto records = tabButton(QZSuCouponVC::kRecordsTag);
  ASSERT_TRUE(usable && records);
  // chooseBtn tracks the chosen tab. It starts on the usable tab, which is disabled so that it
  // cannot be tapped again.
  EXPECT_EQ(page_->chooseBtn(), usable);
  EXPECT_FALSE(usable->isEnabled());
  EXPECT_EQ(usable->titleColorForState(ui::ControlStateDisabled), kOrange);
  EXPECT_EQ(records->titleColorForState(ui::ControlStateNormal), ui::Color::black());
  EXPECT_EQ(usable->titleLabel()->font(), ui::Font::systemFont(18, ui::FontWeight::Medium));
  // The 300-point page splits into two tabs, each 150 wide and 40 high, at x 0 and x 150.
  EXPECT_EQ(usable->frame(), ui::Rect(0, 0, 150, 40));
  EXPECT_EQ(records->frame(), ui::Rect(150, 0, 150, 40));
  auto bar = page_->indicator();
  // The indicator is a 2-point bar on the strip's bottom edge: a minY of 38 plus a height of 2
  // reaches the strip's 40. Its width follows the tab's title label, not the button.
  EXPECT_EQ(bar->frame().minY(), 38);
  EXPECT_EQ(bar->frame().height(), 2);
  EXPECT_EQ(bar->frame().width(), usable->titleLabel()->frame().width());
  // 75 is the middle of the first tab: 0 + 150 / 2.
  EXPECT_EQ(Extension::centerX(*bar), 75);
  EXPECT_EQ(page_->midView()->subviews().back(), bar) << "above the buttons";
  EXPECT_EQ(table_->frame().minY(), 40);
  EXPECT_EQ(table_->rowHeight(), 93);
  // With nothing scripted, the route's reply gives these four amounts in this order.
  EXPECT_EQ(values(), (std::vector<std::string>{"10", "5", "30", "2"}));
  ASSERT_TRUE(ui::snapshot(picturePath("vouchers.png")));
}

TEST_F(CouponTest, AnotherTabMovesTheIndicatorAndLoadsItsFirstPageAndItsNextPages) {
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(settled(table_));
  auto records = tabButton(QZSuCouponVC::kRecordsTag);
  // A tap swaps the tabs' states: the tapped tab becomes chosen and disabled, and the usable tab
  // is enabled again.
  ASSERT_TRUE(testsupport::tap(records));
  EXPECT_FALSE(records->isEnabled());
  ASSERT_TRUE(tabButton(QZSuCouponVC::kUsableTag));
  EXPECT_TRUE(tabButton(QZSuCouponVC::kUsableTag)->isEnabled());
  EXPECT_EQ(page_->chooseBtn(), records);
  // The indicator slides to its new place. After 0.25 s of the test clock its centre is at 225,
  // the middle of the second tab (150 + 150 / 2).
  clock_.advance(0.25);
  EXPECT_EQ(Extension::centerX(*page_->indicator()), 225);
  EXPECT_EQ(page_->indicator()->frame().width(), records->titleLabel()->frame().width());
  ASSERT_TRUE(settled(table_));
  EXPECT_EQ(sent(kRecords), (std::vector<std::string>{"1"}));
  EXPECT_EQ(values(), (std::vector<std::string>{"10", "5", "30", "2"}));
  EXPECT_EQ(page_->currentPage(), 1u);
  // Nine records, four to a page, make three pages of 4, 4 and 1.
  EXPECT_EQ(page_->totalPage(), 3u) << "nine records";

  // A disabled button ignores the tap, so tap reports false.
  EXPECT_FALSE(testsupport::tap(records)) << "the chosen tab takes no taps";
  // Calling the handler directly with the chosen tab must still send nothing, so the guard lives
  // in btnClick itself and not only in the button's disabled state.
  page_->btnClick(*records);
  EXPECT_EQ(server.requestCount(kRecords), 1u) << "the chosen tab sends nothing";

  // Scrolling to the end fires the footer's load-more, which asks for page "2" of the records
  // route only. The usable route stays at its single first-page request.
  ASSERT_TRUE(testsupport::scrollToEnd(table_));
  ASSERT_TRUE(settled(table_));
  EXPECT_EQ(sent(kRecords), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(sent(kUsable), (std::vector<std::string>{"1"}));
  // Two pages of 4 rows each give 8 rows.
  EXPECT_EQ(table_->numberOfRowsInSection(0), 8);
}

TEST_F(CouponTest, ASwitchDuringTheFirstLoadDropsTheOldTabsReply) {
  // The usable reply comes after 0.05 s and the records reply after 0.3 s. The old tab's answer
  // therefore lands while the new tab is still loading, and the list must end up showing only the
  // records row and the records total of 2.
  server.script(kUsable, sandbox::Reply::json(page(1, 1, Value::array({voucher("usable")}))).delayed(0.05));
  server.script(kRecords, sandbox::Reply::json(page(2, 1, Value::array({voucher("record")}))).delayed(0.3));
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(received(kUsable, 1));
  // The header is still refreshing when the tab is tapped. The switch must start its own
  // first-page load even so.
  ASSERT_TRUE(table_->refreshHeader()->isRefreshing());
  ASSERT_TRUE(testsupport::tap(tabButton(QZSuCouponVC::kRecordsTag)));
  ASSERT_TRUE(received(kRecords, 1)) << "the new tab's first page starts though the header was refreshing";
  ASSERT_TRUE(settled(table_));
  EXPECT_EQ(values(), (std::vector<std::string>{"record"}));
  EXPECT_EQ(page_->totalPage(), 2u);
}

TEST_F(CouponTest, ANextPageOfTheOldTabDoesNotJoinTheNewTabsRows) {
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(settled(table_));
  // This scripts page 2 of the usable route to arrive 0.05 s after it is asked for, which is after
  // the switch has begun.
  server.script(kUsable, sandbox::Reply::json(page(2, 2, Value::array({voucher("late")}))).delayed(0.05));
  ASSERT_TRUE(testsupport::scrollToEnd(table_));
  ASSERT_TRUE(received(kUsable, 2));
  // The records reply is slower, so the old tab's page 2 arrives first and must be dropped rather
  // than appended.
  server.script(kRecords, sandbox::Reply::json(page(1, 1, Value::array({voucher("record")}))).delayed(0.3));
  ASSERT_TRUE(testsupport::tap(tabButton(QZSuCouponVC::kRecordsTag)));
  ASSERT_TRUE(settled(table_));
  EXPECT_EQ(values(), (std::vector<std::string>{"record"}));
  // The records reply gives total 1 and now 1, so the footer reports no more data.
  EXPECT_EQ(footerState(table_), ui::RefreshState::NoMoreData);
}

TEST_F(CouponTest, AFailedFirstPageAfterASwitchEmptiesTheList) {
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(settled(table_));
  // A closed connection makes the records route's first page fail.
  server.script(kRecords, sandbox::Reply::closed());
  ASSERT_TRUE(testsupport::tap(tabButton(QZSuCouponVC::kRecordsTag)));
  ASSERT_TRUE(settled(table_));
  // A failed first page after a switch clears the old tab's rows and sets both counters to 0. The
  // footer is hidden because there is nothing left to page.
  EXPECT_EQ(table_->numberOfRowsInSection(0), 0);
  EXPECT_EQ(page_->currentPage(), 0u);
  EXPECT_EQ(page_->totalPage(), 0u);
  EXPECT_FALSE(footerShows(table_));

  // Pulling to refresh asks for page "1" again. This second request is answered with four rows,
  // and the footer shows again.
  ASSERT_TRUE(testsupport::pullToRefresh(table_));
  ASSERT_TRUE(settled(table_));
  EXPECT_EQ(sent(kRecords), (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(table_->numberOfRowsInSection(0), 4) << "the records once the server answers";
  EXPECT_TRUE(footerShows(table_));
}

TEST_F(CouponTest, AFailedPullOnTheSameTabKeepsItsRows) {
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(settled(table_));
  // Here the failure comes on the tab already shown, unlike the switch case above. The page keeps
  // its four rows and its footer.
  server.script(kUsable, sandbox::Reply::closed());
  ASSERT_TRUE(testsupport::pullToRefresh(table_));
  ASSERT_TRUE(settled(table_));
  EXPECT_EQ(table_->numberOfRowsInSection(0), 4);
  EXPECT_TRUE(footerShows(table_));
}

// --- the row and its stamp

struct StampCase {
  // Printed by PrintTo as the case's name in the test's name.
  const char* name;
  // Status and use are sent as the voucher's fields.
  const char* status;
  const char* use;
  std::optional<std::string> image;  // the stamp's name, or none
  bool drawn;                         // the bundle has that picture
};

// Only the name is printed, so a failing case is reported under its label.
void PrintTo(const StampCase& c, std::ostream* os) { *os << c.name; }

// Deriving from the coupon fixture gives each case open() and the table helpers.
class Stamps : public CouponTest, public testing::WithParamInterface<StampCase> {};

TEST_P(Stamps, ComeFromTheStateOrAPlainUseName) {
  const auto& c = GetParam();
  // One row only, so the cell at row 0 holds this case's voucher.
  server.script(kUsable, sandbox::Reply::json(page(1, 1, Value::array({voucher("8", c.status, c.use)}))));
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(settled(table_));
  auto cell = cellAt<QZSuCouponCell>(table_, 0, 0);
  ASSERT_TRUE(cell);
  // stampImageName is checked from the model alone. drawn then checks separately whether the image
  // view got a picture, which also depends on the bundle holding it.
  EXPECT_EQ(QZSuCouponCell::stampImageName(*cell->model()), c.image);
  EXPECT_EQ(cell->stateImageView()->image() != nullptr, c.drawn);
  // av_time and pay_money reach the cell with fixed prefixes, and these are the same in every
  // stamp case.
  EXPECT_EQ(cell->timeL()->text(), "· 有效期：2026-12-31");
  EXPECT_EQ(cell->moneyL()->text(), "· 满100元可用");
  EXPECT_EQ(cell->nameL()->text(), "Orvanta");
}

// With status "1", the end stamp is chosen whatever use holds, even a path. With status "0", a
// plain use such as "1" or "9" gives QZ_suCouponState_<use>.png, drawn only if the bundle has it.
// A use with "..", a slash, a dot, nothing at all, or 17 characters gives no name.
INSTANTIATE_TEST_SUITE_P(
    Vouchers, Stamps,
    testing::Values(StampCase{"EndedWhateverItsUse", "1", "../../x", "QZ_suCouponState_end.png", true},
                    StampCase{"UseOne", "0", "1", "QZ_suCouponState_1.png", true},
                    StampCase{"UseWithoutPicture", "0", "9", "QZ_suCouponState_9.png", false},
                    StampCase{"ParentPath", "0", "../../Settings", std::nullopt, false},
                    StampCase{"Slash", "0", "a/b", std::nullopt, false},
                    StampCase{"Dot", "0", "x.png", std::nullopt, false},
                    StampCase{"Empty", "0", "", std::nullopt, false},
                    StampCase{"TooLong", "0", "abcdefghijklmnopq", std::nullopt, false}),
    testsupport::CaseName());

}  // namespace
