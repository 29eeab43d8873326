// The trade listings page: the head row, listing rows with their platform marks, box-app links
// with the download page when the box app is missing, and the page's own no-more text.
#include "channel-sdk/usercenter/lists/QZSuTradeVC.h"

#include <gtest/gtest.h>

#include <ostream>

#include "ListPageFixture.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/usercenter/lists/QZTradeCell.h"
#include "net/ImageLoader.h"
#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/Application.h"
#include "ui/InterfaceFile.h"
#include "ui/Renderer.h"
namespace {

using foundation::Value;
using listpages::page;

constexpr const char* kRoute = "Transaction/lists";
// The trade page's own footer text for the last page, unlike the server list's empty one.
constexpr const char* kNoMore = "—— 我是有底线的 ——";

// One listing as a reply carries it; devicetype is any Value, so texts, numbers and null can all
// be tried.
Value listing(const std::string& id, const Value& devicetype) {
  return {{"tradeId", id},       {"prices", "88.00"},  {"server", "星河2服"}, {"time", "2026-12-01 10:00"},
          {"devicetype", devicetype}, {"gamename", "Orvanta"}, {"title", "满级账号"}, {"pic1", ""}};
}

class TradeListTest : public listpages::ListPageTest {
 protected:
  void SetUp() override {
    ListPageTest::SetUp();
    // The channel id is the agent, which the download page carries in its ag parameter.
    ShareVale::sharedInstance()->setChanelid(std::string(postlogin::kAgent));
  }
  void TearDown() override {
    // Cleared so that a later test doesn't see the box app as installed.
    ui::Application::shared().setCanOpenURLQuery(nullptr);
    ListPageTest::TearDown();
  }
  // Shows the page and lets its first page come. It asserts: call it through
  // ASSERT_NO_FATAL_FAILURE.
  void open() {
    page_ = openScene<QZSuTradeVC>("QZSuTradeVC");
    ASSERT_TRUE(page_);
    table_ = page_->tableView();
    ASSERT_TRUE(table_);
    ASSERT_TRUE(settled(table_));
  }
  void boxAppInstalled(bool installed) {
    ui::Application::shared().setCanOpenURLQuery([installed](const std::string& url) {
      // rfind at position 0 is a prefix test: only URLs in the box scheme can open, and none can
      // when the app is not installed.
      return installed && url.rfind(QZApiConstants::kBoxScheme, 0) == 0;
    });
  }
  std::string downloadPage() const { return QZApiConstants::boxDownloadURL() + "?ag=" + postlogin::kAgent; }

  std::shared_ptr<QZSuTradeVC> page_;
  std::shared_ptr<ui::TableView> table_;
};

TEST_F(TradeListTest, AnEmptyFirstPageShowsTheHeadRowAndTheNoMoreText) {
  server.script(kRoute, sandbox::Reply::json(page(1, 1, Value::array())));
  ASSERT_NO_FATAL_FAILURE(open());
  const auto asked = server.receivedFields(kRoute);
  ASSERT_EQ(asked.size(), 1u);
  // The trade page asks with type "ios" instead of is_display.
  EXPECT_EQ(asked[0], (Value{{"gid", postlogin::kGameId}, {"pagecode", "1"}, {"type", "ios"}}));
  // Section 0 holds only the head row and section 1 the listings; an empty page leaves section 1
  // empty but keeps the head.
  EXPECT_EQ(table_->numberOfSections(), 2);
  EXPECT_EQ(table_->numberOfRowsInSection(0), 1);
  EXPECT_EQ(table_->numberOfRowsInSection(1), 0);
  EXPECT_EQ(table_->rectForRowAtIndexPath({0, 0}).height(), QZSuTradeVC::kHeadRowHeight);
  EXPECT_EQ(footerState(table_), ui::RefreshState::NoMoreData);
  EXPECT_EQ(table_->refreshFooter()->stateLabel()->text(), kNoMore);
  // The bottom inset leaves room for the footer plus 8 points.
  EXPECT_EQ(table_->contentInset().bottom, 8 + ui::RefreshFooter::kHeight);
}

TEST_F(TradeListTest, ListingsFillTheirRowsAndTheLastPageEndsWithTheNoMoreText) {
  ASSERT_NO_FATAL_FAILURE(open());  // the stand-in's seven listings, four a page
  // The sandbox's seven listings at four a page: 4 rows, then 4 + 3 = 7 after one scroll, which
  // reaches the last page.
  EXPECT_EQ(table_->numberOfRowsInSection(1), 4);
  ASSERT_TRUE(testsupport::scrollToEnd(table_));
  ASSERT_TRUE(settled(table_));
  EXPECT_EQ(table_->numberOfRowsInSection(1), 7);
  EXPECT_EQ(table_->refreshFooter()->stateLabel()->text(), kNoMore);
  EXPECT_EQ(table_->rectForRowAtIndexPath({1, 6}).height(), QZSuTradeVC::kListingRowHeight);
  auto firstOf = [&](const std::string& outlet) {
    const auto texts = column(table_, outlet, 1);
    // An empty section gives a readable "<no row>" for the expectation to fail on, instead of an
    // out-of-range index.
    return texts.empty() ? std::string("<no row>") : texts[0];
  };
  // The labels add their own prefixes and the currency mark to the listing's fields.
  EXPECT_EQ(firstOf("timeL"), "上架时间：2026-12-01 10:05");
  EXPECT_EQ(firstOf("moneyL"), "¥30.00");
  EXPECT_EQ(firstOf("serverL"), "区服：星河1服");
  EXPECT_EQ(firstOf("nameL"), "Orvanta");
  EXPECT_EQ(firstOf("titleL"), "41级满星账号，装备齐全");
  // Pictures: every listing but each third has one. A row scrolled into view takes a reused
  // cell, which loads the row's picture again.
  auto picturesIn = []() -> testing::AssertionResult {
    // Loading is done once the shared image loader has no loads pending.
    if (testsupport::waitFor([] { return net::ImageLoader::shared()->pendingCount() == 0; }))
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << "waited for the pictures to load";
  };
  auto first = cellAt<QZTradeCell>(table_, 1, 0);
  ASSERT_TRUE(first);
  ASSERT_TRUE(picturesIn());
  EXPECT_TRUE(first->gameIcon()->image());
  auto third = cellAt<QZTradeCell>(table_, 1, 2);
  ASSERT_TRUE(third);
  ASSERT_TRUE(picturesIn());
  EXPECT_FALSE(third->gameIcon()->image()) << "no picture, nothing loaded";
  // Scrolls to the end so the last rows take cells and load their pictures before the first
  // snapshot, then returns to the top for the second.
  table_->setContentOffset(table_->maximumContentOffset());
  ASSERT_TRUE(picturesIn());
  ASSERT_TRUE(ui::snapshot(picturePath("trade-listings-end.png")));
  table_->setContentOffset({0, 0});
  ASSERT_TRUE(picturesIn());
  ASSERT_TRUE(ui::snapshot(picturePath("trade-listings.png")));
}

// --- the platform marks

struct MarkCase {
  const char* name;
  Value devicetype;
  bool android;
  bool ios;
  // The iOS mark's left constraint: 10 when it stands alone, 30 when the Android mark is shown
  // before it.
  double iosLeft;
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class Marks : public TradeListTest, public testing::WithParamInterface<MarkCase> {};

TEST_P(Marks, FollowTheListingsPlatforms) {
  const auto& c = GetParam();
  // The cell comes straight from its interface file, outside any table, so only setModel and
  // layout decide the marks.
  auto cell = std::dynamic_pointer_cast<QZTradeCell>(
      ui::InterfaceFile::named("QZTradeCell", URLEncode::getBundlePath())->instantiateLastView());
  ASSERT_TRUE(cell);
  cell->setModel(QZSuTradeModel::modelWithDictionary(listing("1", c.devicetype)));
  cell->layoutIfNeeded();
  EXPECT_EQ(!cell->anIcon()->isHidden(), c.android);
  EXPECT_EQ(!cell->iosIcon()->isHidden(), c.ios);
  EXPECT_EQ(cell->iosIconLeft()->constant(), c.iosLeft);
  EXPECT_EQ(cell->iosIcon()->frame().minX(), c.iosLeft) << "placed in the same layout pass";
}

// "0" shows Android only, "1" shows iOS only at 10, and "2" shows both at 30; numbers act like
// their texts. An unknown "7" leaves both marks shown with iOS at 30, and a missing value reads as
// Android only.
INSTANTIATE_TEST_SUITE_P(Listings, Marks,
                         testing::Values(MarkCase{"Android", "0", true, false, 30}, MarkCase{"Ios", "1", false, true, 10},
                                         MarkCase{"Both", "2", true, true, 30},
                                         MarkCase{"BothAsANumber", 2, true, true, 30},
                                         MarkCase{"IosAsANumber", 1, false, true, 10},
                                         MarkCase{"UnknownChangesNeither", "7", true, true, 30},
                                         MarkCase{"MissingReadsAndroid", nullptr, true, false, 30}),
                         testsupport::CaseName());

// --- links into the box app

struct LinkCase {
  const char* name;
  bool installed;
  bool headButton;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class Links : public TradeListTest, public testing::WithParamInterface<LinkCase> {};

TEST_P(Links, OpenTheBoxAppOrItsDownloadPage) {
  const auto& c = GetParam();
  server.script(kRoute, sandbox::Reply::json(page(1, 1, Value::array({listing("9042", "1")}))));
  ASSERT_NO_FATAL_FAILURE(open());
  // Set after open, so the query answers the tap and not the page's loading.
  boxAppInstalled(c.installed);
  if (c.headButton) {
    auto head = cellAt(table_, 0, 0);
    ASSERT_TRUE(testsupport::tap(testsupport::findViewByText(head, "去看看")));
  } else {
    ASSERT_TRUE(testsupport::selectRow(table_, 1, 0));
  }
  // The head button opens trade mode and a listing opens its detail by trade id; without the box
  // app, either one opens the download page.
  const std::string box = c.headButton ? "tovuBox://tradeMode" : "tovuBox://tradeDetail_9042";
  // Exactly one URL is opened per tap.
  EXPECT_EQ(reset_.openedURLs(), std::vector<std::string>{c.installed ? box : downloadPage()});
}

INSTANTIATE_TEST_SUITE_P(Trade, Links,
                         testing::Values(LinkCase{"ListingWithBoxApp", true, false},
                                         LinkCase{"ListingWithoutBoxApp", false, false},
                                         LinkCase{"HeadWithBoxApp", true, true}, LinkCase{"HeadWithoutBoxApp", false, true}),
                         testsupport::CaseName());

// Only the head row's button opens a link; selecting the row around it opens none.
TEST_F(TradeListTest, TappingTheHeadRowBesideItsButtonOpensNothing) {
  ASSERT_NO_FATAL_FAILURE(open());
  boxAppInstalled(true);
  ASSERT_TRUE(testsupport::selectRow(table_, 0, 0));
  EXPECT_TRUE(reset_.openedURLs().empty());
}

}  // namespace
