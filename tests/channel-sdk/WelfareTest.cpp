// The welfare page's gift codes: claim rows and copy rows, their heights, claiming through the
// coded channel client (toast, reload with the code) and copying (pasteboard, then how to use it).
#include "channel-sdk/usercenter/lists/QZSuWelfareVC.h"
#include "channel-sdk/usercenter/lists/QZWelfareBaseVC.h"

#include <gtest/gtest.h>

#include <ostream>

#include "ListPageFixture.h"
#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/ui-kit/LabelHeight.h"
#include "channel-sdk/usercenter/lists/QZCopyGiftCell.h"
#include "channel-sdk/usercenter/lists/QZGetGiftCell.h"
#include "foundation/Pasteboard.h"
#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/AlertController.h"
#include "ui/InterfaceFile.h"
#include "ui/Renderer.h"
namespace {

using foundation::Value;
using listpages::page;

// The routes of the gift list request and the claim request, as the server records them.
constexpr const char* kRoute = "Card/lists";
constexpr const char* kClaim = "Card/receive";

// Builds one gift entry in the form the list reply carries it, with every field a string. In these
// tests getstatus '1' marks the gift as claimed, percentage is the share left, and an empty code
// gives a claim row instead of a copy row.
Value pack(const std::string& id, const std::string& getstatus, const std::string& percentage, const std::string& code = "") {
  return {{"ID", id},           {"name", "礼包" + id},    {"excerpt", "金币×100"}, {"getstatus", getstatus},
          {"code", code},       {"card_num", "100"},      {"remain_num", "35"},   {"part_num", "120"},
          {"percentage", percentage}, {"instructions", "设置-兑换码"}};
}

class WelfareTest : public listpages::ListPageTest {
 protected:
  // Clears the shared pasteboard before the base teardown, so a copied code does not carry over
  // into the next test.
  void TearDown() override {
    foundation::Pasteboard::general()->clear();
    ListPageTest::TearDown();
  }
  // Shows the page and lets its gift list come. It asserts: call it through
  // ASSERT_NO_FATAL_FAILURE.
  void open() {
    // The page must hold exactly one child controller, the gift list, and that list's table must
    // have settled with its first reply before any test reads rows.
    page_ = openScene<QZSuWelfareVC>("QZSuWelfareVC");
    ASSERT_TRUE(page_);
    ASSERT_EQ(page_->childViewControllers().size(), 1u);
    gifts_ = std::static_pointer_cast<QZWelfareBaseVC>(page_->childViewControllers()[0]);
    ASSERT_TRUE(gifts_->isViewLoaded());
    table_ = gifts_->tableView();
    ASSERT_TRUE(settled(table_));
  }
  template <typename Cell>
  std::shared_ptr<Cell> row(int index) {
    return cellAt<Cell>(table_, 0, index);
  }

  std::shared_ptr<QZSuWelfareVC> page_;
  std::shared_ptr<QZWelfareBaseVC> gifts_;
  std::shared_ptr<ui::TableView> table_;
};

// With no scripted reply, the server's default list gives four rows. A single request asks for
// page 1, the scroll content is 300 wide and 0 tall, and no tab view is attached.
TEST_F(WelfareTest, ThePageShowsOneGiftListWithoutATabBar) {
  ASSERT_NO_FATAL_FAILURE(open());
  const auto asked = server.receivedFields(kRoute);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], (Value{{"gid", postlogin::kGameId}, {"pagecode", "1"}, {"username", postlogin::kPlayer}}));
  EXPECT_EQ(page_->scrollView()->contentSize(), (ui::Size{300, 0}));
  EXPECT_EQ(page_->tabView()->superview(), nullptr);
  EXPECT_FALSE(testsupport::findViewByText(page_->view(), "礼包"));
  EXPECT_EQ(table_->numberOfRowsInSection(0), 4);
}

// --- the rows

struct RowCase {
  const char* name;
  Value pack;
  bool copyRow;
  bool enabled;
  std::string disabledTitle;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class GiftRows : public WelfareTest, public testing::WithParamInterface<RowCase> {};

// A non-empty code always makes a copy row that shows the code, name and excerpt. Without a code
// the row is a claim row, whose button is disabled when the gift is claimed or none are left, with
// claimed taking precedence. Its border is orange when enabled and two-thirds grey otherwise.
TEST_P(GiftRows, FollowTheCodeAndTheClaimState) {
  const auto& c = GetParam();
  server.script(kRoute, sandbox::Reply::json(page(1, 1, Value::array({c.pack}))));
  ASSERT_NO_FATAL_FAILURE(open());
  if (c.copyRow) {
    auto cell = row<QZCopyGiftCell>(0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->codeL()->text(), c.pack["code"]);
    EXPECT_EQ(cell->typeL()->text(), c.pack["name"]);
    EXPECT_EQ(cell->contentL()->text(), "金币×100");
    return;
  }
  auto cell = row<QZGetGiftCell>(0);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->getBtn()->isEnabled(), c.enabled);
  if (!c.enabled) {
    EXPECT_EQ(cell->getBtn()->titleForState(ui::ControlStateDisabled), c.disabledTitle);
  }
  EXPECT_EQ(cell->getBtn()->borderColor(), c.enabled ? ui::Color(1, 127 / 255.0, 0, 1) : ui::Color::gray(2.0 / 3));
}

INSTANTIATE_TEST_SUITE_P(
    Packs, GiftRows,
    testing::Values(RowCase{"WithACodeWhateverItsState", pack("1", "0", "35", "QZ123"), true, true, ""},
                    RowCase{"ClaimedWithoutACode", pack("2", "1", "35"), false, false, "已领取"},
                    RowCase{"NoneLeft", pack("3", "0", "0"), false, false, "已抢完"},
                    RowCase{"ClaimedBeatsNoneLeft", pack("4", "1", "0"), false, false, "已领取"},
                    RowCase{"Claimable", pack("5", "0", "35"), false, true, ""}),
    testsupport::CaseName());

// The share bar scales with percentage, so 52.5 is 35% of 150. The two texts are built from the
// entry's percentage and part_num fields.
TEST_F(WelfareTest, AClaimRowShowsTheShareLeftAndTheClaimCount) {
  server.script(kRoute, sandbox::Reply::json(page(1, 1, Value::array({pack("1", "0", "35")}))));
  ASSERT_NO_FATAL_FAILURE(open());
  auto cell = row<QZGetGiftCell>(0);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->lineView()->frame().width(), 52.5);
  EXPECT_EQ(cell->residueL()->text(), "剩余:35%");
  EXPECT_EQ(cell->countL()->text(), "已有120人领取");
  EXPECT_EQ(cell->typeL()->text(), "礼包1");
}

// Both entries have empty excerpts, so each row's height is its fixed part plus the empty text's
// height at width 205 in size 12. The fixed part is 99 for a claim row and 84.5 for a copy row.
// The claim row's height is also stored on its model entry.
TEST_F(WelfareTest, RowHeightsAreTheDescriptionsHeightPlusTheRowsOwn) {
  Value empty = pack("1", "0", "35");
  empty["excerpt"] = "";
  Value copied = empty;
  copied["ID"] = "2";
  copied["code"] = "QZ9";
  server.script(kRoute, sandbox::Reply::json(page(1, 1, Value::array({empty, copied}))));
  ASSERT_NO_FATAL_FAILURE(open());
  const double label = LabelHeight::getLabelHeightByWidth(205, "", ui::Font::systemFont(12));
  EXPECT_EQ(table_->rectForRowAtIndexPath({0, 0}).height(), 99 + label);
  EXPECT_EQ(table_->rectForRowAtIndexPath({0, 1}).height(), 84.5 + label);
  ASSERT_FALSE(gifts_->dataSource().empty());
  EXPECT_EQ(gifts_->dataSource()[0]->getCodeH(), 99 + label) << "kept in the model";
}

// --- claiming

TEST_F(WelfareTest, AGrantedClaimShowsTheToastAndReloadsWithTheCode) {
  ASSERT_NO_FATAL_FAILURE(open());
  auto claim = row<QZGetGiftCell>(0);  // the stand-in's first pack, claimable
  ASSERT_TRUE(claim);
  ASSERT_TRUE(testsupport::tap(claim->getBtn()));
  ASSERT_TRUE(testsupport::waitFor([&] { return shows("领取成功"); })) << "waited for the claim's toast";
  // The claim sends only the user name and the entry's ID as cardid; the default list's first
  // entry has ID 101.
  const auto claims = server.receivedFields(kClaim);
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0], (Value{{"username", postlogin::kPlayer}, {"cardid", "101"}}));
  // The reload runs without the header showing it.
  ASSERT_TRUE(testsupport::waitFor([&] { return row<QZCopyGiftCell>(0) != nullptr; }))
      << "waited for the reloaded row with its code";
  // A granted claim reloads page 1, so the list route has now seen page code 1 twice.
  EXPECT_EQ(sent(kRoute), (std::vector<std::string>{"1", "1"}));
  auto copy = row<QZCopyGiftCell>(0);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->codeL()->text().substr(0, 2), "QZ");
  ASSERT_TRUE(ui::snapshot(picturePath("gift-codes.png")));
}

// A scripted claim reply paired with the toast it must bring; a null toast leaves toasts
// unchecked.
struct ClaimCase {
  const char* name;
  std::optional<sandbox::Reply> reply;
  const char* toast;  // nullptr: none
};

void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.name; }

class RefusedClaims : public WelfareTest, public testing::WithParamInterface<ClaimCase> {};

TEST_P(RefusedClaims, ChangeNoRow) {
  const auto& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(c.reply);
  server.script(kClaim, *c.reply);
  auto claim = row<QZGetGiftCell>(0);
  ASSERT_TRUE(claim);
  ASSERT_TRUE(testsupport::tap(claim->getBtn()));
  ASSERT_NO_FATAL_FAILURE(settle(kClaim));
  // When a toast is expected it must show; when none is expected, this check passes whatever is on
  // screen.
  EXPECT_EQ(c.toast != nullptr && shows(c.toast), c.toast != nullptr);
  // A refused, unreadable or failed claim leaves the list unreloaded and the button enabled, so a
  // second tap sends a second claim.
  EXPECT_EQ(server.requestCount(kRoute), 1u) << "no reload";
  EXPECT_TRUE(claim->getBtn()->isEnabled()) << "the button stays as it was";
  ASSERT_TRUE(testsupport::tap(claim->getBtn()));
  ASSERT_TRUE(received(kClaim, 2)) << "a second tap claims again";
}

// A coded reply counts as refused whether its a field is the number 0 or the text '0', and its b
// field becomes the toast. A reply without b, an HTML body and a closed connection bring no toast
// that is checked.
INSTANTIATE_TEST_SUITE_P(
    Claims, RefusedClaims,
    testing::Values(ClaimCase{"Refused", sandbox::ChannelApiServer::codedReply({{"a", 0}, {"b", "已领取"}}), "已领取"},
                    ClaimCase{"RefusedAsText", sandbox::ChannelApiServer::codedReply({{"a", "0"}, {"b", "稍后再试"}}), "稍后再试"},
                    ClaimCase{"WithoutMessage", sandbox::ChannelApiServer::codedReply({{"a", 0}}), nullptr},
                    ClaimCase{"NotDecodable", sandbox::Reply::text("garbage", "text/html"), nullptr},
                    ClaimCase{"Failed", sandbox::Reply::closed(), nullptr}),
    testsupport::CaseName());

// --- copying

TEST_F(WelfareTest, CopyingPutsTheCodeOnThePasteboardAndExplainsItATenthOfASecondLater) {
  // Tapping the copy button puts the code on the general pasteboard at once, but the alert appears
  // only after the test clock moves 0.1 s. Its message joins a fixed label with the entry's
  // instructions, and its only action, in orange, dismisses it.
  server.script(kRoute, sandbox::Reply::json(page(1, 1, Value::array({pack("1", "1", "35", "QZ-GIFT-7")}))));
  ASSERT_NO_FATAL_FAILURE(open());
  auto copy = row<QZCopyGiftCell>(0);
  ASSERT_TRUE(copy);
  ASSERT_TRUE(testsupport::tap(testsupport::findViewByText(copy, "复制")));
  EXPECT_EQ(foundation::Pasteboard::general()->string(), "QZ-GIFT-7");
  EXPECT_FALSE(gifts_->presentedViewController());
  clock_.advance(0.1);
  auto alert = std::dynamic_pointer_cast<ui::AlertController>(gifts_->presentedViewController());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "礼包码已复制");
  EXPECT_EQ(alert->message(), "使用说明：设置-兑换码");
  ASSERT_EQ(alert->actions().size(), 1u);
  EXPECT_EQ(alert->actions()[0]->title(), "知道了");
  EXPECT_EQ(alert->actions()[0]->titleTextColor(), ui::Color(1, 127 / 255.0, 0, 1));
  ASSERT_TRUE(testsupport::tapAlertAction("知道了"));
  EXPECT_FALSE(gifts_->presentedViewController());
}

// Every strong reference to the page is dropped. The weak pointer has expired before the clock
// moves, which shows that the pending alert does not keep the list controller alive, and once the
// delay passes no view with the alert's title exists.
TEST_F(WelfareTest, APageGoneBeforeTheAlertShowsNothing) {
  server.script(kRoute, sandbox::Reply::json(page(1, 1, Value::array({pack("1", "1", "35", "QZ-GIFT-8")}))));
  ASSERT_NO_FATAL_FAILURE(open());
  auto copy = row<QZCopyGiftCell>(0);
  ASSERT_TRUE(copy);
  copy->copyBtnClick();
  EXPECT_EQ(foundation::Pasteboard::general()->string(), "QZ-GIFT-8");
  std::weak_ptr<QZWelfareBaseVC> gone = gifts_;
  window_->setRootViewController(nullptr);
  page_.reset();
  gifts_.reset();
  table_.reset();
  copy.reset();
  EXPECT_TRUE(gone.expired());
  clock_.advance(0.1);
  EXPECT_FALSE(testsupport::findViewByText(nullptr, "礼包码已复制"));
}

}  // namespace
