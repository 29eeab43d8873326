// The pay centre's screen: opening, the pay-way reply, the amounts, the marks, coupons, and the
// decided changes about a second opening, the loading cover and unreadable coupons.
#include <gtest/gtest.h>

#include <ostream>

#include "PayCentreFixture.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/pay/QZCouponsCell.h"
#include "channel-sdk/pay/QZCouponsModel.h"
#include "channel-sdk/pay/QZCouponsVC.h"
#include "channel-sdk/pay/QZPayOrder.h"
#include "channel-sdk/usercenter/BVOHelperBtn.h"
#include "foundation/Log.h"
#include "foundation/ValueText.h"
#include "support/TestSupport.h"
#include "ui/Renderer.h"
namespace paytest {
namespace {

using foundation::Value;

std::string textOf(const std::shared_ptr<ui::Label>& label) { return label ? label->text() : "<none>"; }

TEST_F(PayCentreTest, OpensOnlyForAnAmountThatIsANumber) {
  // An empty string and "-1" are both refused: open returns nothing and the amount-format toast
  // shows. The streamed value names the input that failed.
  for (const char* bad : {"", "-1"}) {
    EXPECT_FALSE(open(bad)) << bad;
    EXPECT_TRUE(shows("金额格式异常")) << bad;
  }
  // "reports" collects what the pay centre reports back, and a refused amount adds nothing to it.
  EXPECT_TRUE(reports.empty()) << "nothing is reported for a bad amount";
  // "1.2.3" passes the amount check, so the screen opens and shows the text unchanged with the
  // yuan suffix. The money label is struck through (style 1), and the shared order keeps the cp
  // extension "cp-1", the one open uses when none is passed.
  auto twoPoints = open("1.2.3");
  ASSERT_TRUE(twoPoints) << "two points pass the number test";
  EXPECT_EQ(textOf(twoPoints->moneyL()), "1.2.3元");
  EXPECT_EQ(twoPoints->moneyL()->textAttributes().strikethroughStyle, 1);
  EXPECT_EQ(QZPayOrder::shared()->cpExtend(), "cp-1");
}

TEST_F(PayCentreTest, SendsItsIdentityForThePayWays) {
  // settle lets the pay-way request run to its end before the fields the server received are read.
  ASSERT_TRUE(open());
  ASSERT_NO_FATAL_FAILURE(settle("pay/getPayWayios"));
  auto fields = server.receivedFields("pay/getPayWayios");
  ASSERT_EQ(fields.size(), 1u);
  // The body has exactly five fields: the player, the app id, the game id, the channel id from the
  // shared settings, and the fixed "ios".
  EXPECT_EQ(fields[0], (Value{{"zz", postlogin::kPlayer}, {"z", postlogin::kAppId}, {"b", postlogin::kGameId},
                              {"bb", ShareVale::sharedInstance()->chanelid()}, {"os", "ios"}}));
}

TEST_F(PayCentreTest, PayWaysAndCouponsLeaveOutTheSettingsNeverSetAndSendAnEmptyName) {
  // No app id and no channel in the settings file; the player's name stored empty (logged out).
  writeQZPlist(std::string("<key>QELT_GAMEID</key><string>") + postlogin::kGameId + "</string>");
  // Dropping the cached settings makes the next sharedInstance read the rewritten plist, which has
  // no app id and no channel.
  ShareVale::distroyInstance();
  ShareVale::sharedInstance()->setUserName(std::string());
  auto screen = openWithPayWays("10");
  ASSERT_TRUE(screen);
  auto ways = server.receivedFields("pay/getPayWayios");
  ASSERT_EQ(ways.size(), 1u);
  ASSERT_TRUE(ways[0]);
  // Settings that were never set ("z" and "bb") are left out of the body, but "zz" is still sent
  // as an empty string.
  EXPECT_EQ(*ways[0], (Value{{"zz", ""}, {"b", postlogin::kGameId}, {"os", "ios"}}));
  // The coupon request drops the unset app id in the same way. It sends the empty name under "z",
  // the game id under "e" and the amount under "mm".
  ASSERT_NO_FATAL_FAILURE(tapOutlet(screen, "couponsBtn"));
  ASSERT_NO_FATAL_FAILURE(settle("pay/getcoupons"));
  auto coupons = server.receivedFields("pay/getcoupons");
  ASSERT_EQ(coupons.size(), 1u);
  ASSERT_TRUE(coupons[0]);
  EXPECT_EQ(*coupons[0], (Value{{"z", ""}, {"e", postlogin::kGameId}, {"mm", "10"}}));
}

// --- the pay-way reply

struct PayWaysCase {
  const char* name;
  // The canned answer to the pay-way request for this case.
  sandbox::Reply reply;
  // 0 means no row is selected, as in the null-voucher, refusal and empty-list cases.
  unsigned long style;            // selected afterwards
  std::vector<unsigned long> shown;  // rows left standing
  const char* toast;              // "" for none
  const char* discount;           // the discount label
  // Expected true only when the reply's first way is code "31".
  bool alipayTwo = false;
  // Expected true only when the reply's first way is code "32".
  bool wxTwo = false;
};

// gtest prints only the case name, so failure output does not dump the reply.
void PrintTo(const PayWaysCase& c, std::ostream* os) { *os << c.name; }

class PayWaysReply : public PayCentreTest, public testing::WithParamInterface<PayWaysCase> {};

TEST_P(PayWaysReply, DecidesRowsSelectionAndLabels) {
  const PayWaysCase& c = GetParam();
  // The reply is scripted before opening, because opening the screen sends the pay-way request.
  server.script("pay/getPayWayios", c.reply);
  auto screen = openWithPayWays();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->payStyle(), c.style);
  // Rows 1 to 6 are checked. A row counts as standing when its height constraint is above zero, so
  // a hidden row is one collapsed to zero height.
  for (unsigned long style = 1; style <= 6; ++style) {
    const bool standing = std::count(c.shown.begin(), c.shown.end(), style) > 0;
    EXPECT_EQ(screen->viewH(style)->constant() > 0, standing) << "row " << style;
  }
  // Only a non-empty toast is checked.
  if (*c.toast) {
    EXPECT_TRUE(shows(c.toast));
  }
  EXPECT_EQ(textOf(screen->discountL()), c.discount);
  EXPECT_EQ(screen->isAlipayTwo(), c.alipayTwo);
  EXPECT_EQ(screen->isWxpayTwo(), c.wxTwo);
  // The loading cover is gone after every kind of reply, failures included.
  EXPECT_FALSE(screen->hud().isShown());
}

// Builds a coded success body. Each code becomes an entry {"z": code}, with 100 coins under "ttb"
// and 50 in vouchers under "djq". The discount is 0.9 unless one is given, and an empty Value
// leaves it null.
Value ways(std::vector<std::string> codes, Value discount = "0.9") {
  Value data = Value::array();
  for (auto& code : codes) data.push_back({{"z", code}});
  return {{"code", "1"}, {"data", data}, {"ttb", "100"}, {"djq", "50"}, {"discount", discount}};
}

using sandbox::ChannelApiServer;
// Failure replies leave all six rows standing.
const std::vector<unsigned long> kAll = {1, 2, 3, 4, 5, 6};  // every row as laid out

// These cases show how codes map to rows: "1" to row 3 (coins), "4" to row 4 (vouchers), "2" to
// row 2 (web Alipay), "31" to row 5 and "32" to row 6. The first code's row is selected. A
// discount of 0.9 shows as "（9.0折）", and zero or missing shows 10.0. A null "djq" makes the whole
// reply ignored, while a transport failure or an uncoded reply selects row 2.
INSTANTIATE_TEST_SUITE_P(
    Replies, PayWaysReply,
    testing::Values(
        PayWaysCase{"NullVouchersIgnoreTheReply",
                    ChannelApiServer::codedReply({{"code", "1"}, {"data", Value::array({{{"z", "1"}}})}, {"djq", nullptr}}),
                    0, kAll, "", "（10.0折）"},
        PayWaysCase{"TransportFailureSelectsAlipayWeb", sandbox::Reply::closed(), 2, kAll, "", "（10.0折）"},
        PayWaysCase{"NoReplySelectsAlipayWeb", sandbox::Reply::text("not coded", "text/html"), 2, kAll, "", "（10.0折）"},
        PayWaysCase{"RefusalToastsItsMessage", ChannelApiServer::codedReply({{"code", "2"}, {"msg", "暂停充值"}}), 0, kAll,
                    "暂停充值", "（10.0折）"},
        PayWaysCase{"DataNotAList", ChannelApiServer::codedReply({{"code", "1"}, {"data", "x"}}), 2, kAll, "数据格式错误",
                    "（10.0折）"},
        PayWaysCase{"CoinsAndVouchersOnly", ChannelApiServer::codedReply(ways({"1", "4"})), 3, {3, 4}, "", "（9.0折）"},
        PayWaysCase{"FirstIsTheSecondAlipayPath", ChannelApiServer::codedReply(ways({"31", "2"})), 5, {5, 2}, "",
                    "（9.0折）", true, false},
        PayWaysCase{"FirstIsTheSecondWeChatPath", ChannelApiServer::codedReply(ways({"32"})), 6, {6}, "", "（9.0折）",
                    false, true},
        PayWaysCase{"ZeroDiscountMeansNone", ChannelApiServer::codedReply(ways({"2"}, "0")), 2, {2}, "", "（10.0折）"},
        PayWaysCase{"MissingDiscountMeansNone", ChannelApiServer::codedReply(ways({"2"}, Value())), 2, {2}, "",
                    "（10.0折）"},
        PayWaysCase{"EmptyListSelectsNothing", ChannelApiServer::codedReply(ways({})), 0, {}, "", "（9.0折）"}),
    testsupport::CaseName());

// Ten yuan at 0.9 costs 9, which is shown as 90 coins. The voucher balance is shown with two
// decimals, and the coin balance is also stored in the shared settings.
TEST_F(PayCentreTest, CoinRowShowsCoinsAndTheBalancesComeFromTheReply) {
  server.scriptJson("pay/getPayWayios", ways({"1", "4"}));
  auto screen = openWithPayWays("10");
  ASSERT_TRUE(screen);
  EXPECT_EQ(textOf(screen->realMoneyL()), "90平台币");
  EXPECT_EQ(textOf(screen->remainPtbL()), "（余额:100平台币）");
  EXPECT_EQ(textOf(screen->remainDjqL()), "（余额:50.00元）");
  EXPECT_EQ(ShareVale::sharedInstance()->ptbValue(), "100");
}

// --- amounts

struct AmountCase {
  const char* name;
  // The amount passed to open.
  const char* money;
  // The discount put in the pay-way reply.
  const char* discount;
  const char* couponMoney;  // nullptr: no coupon
  // The expected real money on the order, as text.
  const char* real;
  // The order's coupon money after the coupon is applied. It is only checked when a coupon is
  // given.
  const char* afterCoupon;
  // Expected from coinCount of the real money, and shown on the coin label.
  int coins;
};

void PrintTo(const AmountCase& c, std::ostream* os) { *os << c.name; }

class Amounts : public PayCentreTest, public testing::WithParamInterface<AmountCase> {};

TEST_P(Amounts, AreExactAndFloored) {
  const AmountCase& c = GetParam();
  // The first code, "1", selects the coin row.
  server.scriptJson("pay/getPayWayios", ways({"1", "4", "2"}, c.discount));
  auto screen = openWithPayWays(c.money);
  ASSERT_TRUE(screen);
  if (c.couponMoney) {
    // The "cid" of 7 comes back on the order as the string "7".
    auto coupon = QZCouponsModel::initWithDictionary({{"cid", 7}, {"pay_money", 1}, {"coupon_money", c.couponMoney}});
    screen->setPayStyle(QZNewPayVC::kCoins);
    // The coupon reaches the pay centre as a taken row hands it over.
    screen->goToCoupons();
    auto shown = std::dynamic_pointer_cast<QZCouponsVC>(screen->presentedViewController());
    ASSERT_TRUE(shown && shown->couponsBlock());
    // Calls the chooser's block directly, as a taken row would.
    shown->couponsBlock()(coupon);
    EXPECT_EQ(screen->order()->cid(), "7");
    EXPECT_EQ(screen->order()->couponMoney(), c.afterCoupon);
  }
  EXPECT_EQ(screen->order()->realMoney(), c.real);
  // Checked before dereferencing, so a missing amount fails here instead of crashing.
  ASSERT_TRUE(screen->order()->realMoney());
  EXPECT_EQ(QZNewPayVC::coinCount(*screen->order()->realMoney()), c.coins);
  EXPECT_EQ(textOf(screen->realMoneyL()), std::to_string(c.coins) + "平台币");
}

// Worked examples. With a coupon of 2, 10 becomes 8 and 8 × 0.9 = 7.2, or 72 coins. A coupon of 12
// exceeds the amount, so the amount is floored at 0. 9.99 × 0.85 = 8.4915 is kept as 8.49, which
// gives 85 coins. A discount of 1 leaves 5.1, or 51 coins.
INSTANTIATE_TEST_SUITE_P(
    Worked, Amounts,
    testing::Values(AmountCase{"TenAtNinety", "10", "0.9", nullptr, "9", "10", 90},
                    AmountCase{"CouponOfTwo", "10", "0.9", "2", "7.2", "8", 72},
                    AmountCase{"CouponLargerThanTheAmount", "10", "0.9", "12", "0", "0", 0},
                    AmountCase{"NineNinetyNineAtEightyFive", "9.99", "0.85", nullptr, "8.49", "9.99", 85},
                    AmountCase{"FivePointOneWithoutDiscount", "5.1", "1", nullptr, "5.1", "5.1", 51}),
    testsupport::CaseName());

TEST_F(PayCentreTest, MarksSwitchAndTheVoucherRowShowsTheAmountAfterTheCoupon) {
  server.scriptJson("pay/getPayWayios", ways({"2", "4", "1"}));
  auto screen = openWithPayWays("10");
  ASSERT_TRUE(screen);
  // The first code, "2", selects web Alipay.
  ASSERT_EQ(screen->payStyle(), QZNewPayVC::kAlipayWeb);
  // The voucher row shows the amount after the coupon (10, since there is none here) with no
  // discount, so the discount label is emptied.
  ASSERT_NO_FATAL_FAILURE(tapOutlet(screen, "djqIconBtn"));
  EXPECT_EQ(screen->payStyle(), QZNewPayVC::kVouchers);
  EXPECT_EQ(textOf(screen->realMoneyL()), "10元");
  EXPECT_EQ(textOf(screen->discountL()), "");
  EXPECT_TRUE(screen->iconBtn(QZNewPayVC::kVouchers)->isSelected());
  EXPECT_FALSE(screen->iconBtn(QZNewPayVC::kAlipayWeb)->isSelected());

  // Going back to Alipay restores the discounted 9 and its label.
  ASSERT_NO_FATAL_FAILURE(tapOutlet(screen, "alipayIconBtn"));
  EXPECT_EQ(textOf(screen->realMoneyL()), "9元");
  EXPECT_EQ(textOf(screen->discountL()), "（9.0折）");
  // The row already selected rewrites nothing.
  screen->realMoneyL()->setText("untouched");
  ASSERT_NO_FATAL_FAILURE(tapOutlet(screen, "alipayIconBtn"));
  EXPECT_EQ(textOf(screen->realMoneyL()), "untouched");
  // A style outside the rows is stored and changes nothing on the screen.
  screen->setPayStyle(9);
  EXPECT_EQ(screen->payStyle(), 9u);
  // The marks stay where they were for the style that is outside the rows.
  EXPECT_TRUE(screen->iconBtn(QZNewPayVC::kAlipayWeb)->isSelected());
}

// --- coupons

TEST_F(PayCentreTest, TheChooserListsTheCouponsOfTheAmountAndATakenOneAppliesOnce) {
  // Tapping the coupon button presents the chooser at once, before the coupon request has settled.
  auto screen = openWithPayWays("10");
  ASSERT_TRUE(screen);
  ASSERT_NO_FATAL_FAILURE(tapOutlet(screen, "couponsBtn"));
  auto chooser = std::dynamic_pointer_cast<QZCouponsVC>(screen->presentedViewController());
  ASSERT_TRUE(chooser);
  EXPECT_EQ(chooser->modalPresentationStyle(), ui::ModalPresentationStyle::Custom);
  ASSERT_NO_FATAL_FAILURE(settle("pay/getcoupons"));
  auto sent = server.receivedFields("pay/getcoupons");
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_TRUE(sent[0]) << "the request's body decodes";
  // The coupon request sends the amount under "mm" and the player under "z".
  EXPECT_EQ(foundation::memberText(*sent[0], "mm"), "10");
  EXPECT_EQ(foundation::memberText(*sent[0], "z"), postlogin::kPlayer);
  ASSERT_EQ(chooser->dataSource().size(), 2u);

  auto table = chooser->tableView();
  // Row 0 is the general coupon and row 1 the bound one. Only the general one has an enabled
  // button.
  auto general = std::dynamic_pointer_cast<QZCouponsCell>(table->cellForRowAtIndexPath({0, 0}));
  auto bound = std::dynamic_pointer_cast<QZCouponsCell>(table->cellForRowAtIndexPath({0, 1}));
  ASSERT_TRUE(general && bound);
  EXPECT_TRUE(general->btn()->isEnabled());
  EXPECT_EQ(textOf(general->showL()), "通用券");
  EXPECT_EQ(textOf(general->couponsL()), "2元");
  EXPECT_EQ(textOf(general->moneyL()), "满6元可用");
  EXPECT_EQ(textOf(general->timeL()), "有效期:2027-12-31");
  EXPECT_FALSE(bound->btn()->isEnabled());
  EXPECT_EQ(textOf(bound->showL()), "专用券");
  // Writes a picture of the chooser to the fixture's picture path.
  ASSERT_TRUE(ui::snapshot(picturePath("pay-coupons.png")));

  EXPECT_FALSE(testsupport::tap(bound->btn())) << "an unusable coupon cannot be taken";
  ASSERT_TRUE(testsupport::tap(general->btn()));
  EXPECT_FALSE(screen->presentedViewController()) << "taking a coupon closes the chooser";
  EXPECT_EQ(screen->order()->cid(), "101");
  // The button title comes from the coupon's threshold of 6 and value of 2.
  EXPECT_EQ(textOf(std::dynamic_pointer_cast<ui::Label>(screen->couponsBtn()->titleLabel())), "满6减2");
  // (10 − 2) × 0.9 = 7.2.
  EXPECT_EQ(screen->order()->realMoney(), "7.2");
}

TEST_F(PayCentreTest, TheChooserClosesWithoutChoosingAndTheBoxButtonOpensTheBox) {
  auto screen = openWithPayWays();
  ASSERT_TRUE(screen);
  // When the box app reports as installed, its own scheme is opened. Otherwise the download URL is
  // opened with the channel id as "ag". Either way the chooser closes.
  for (bool installed : {true, false}) {
    // Answers every canOpenURL query with the loop's value.
    ui::Application::shared().setCanOpenURLQuery([installed](const std::string&) { return installed; });
    screen->goToCoupons();
    auto chooser = std::dynamic_pointer_cast<QZCouponsVC>(screen->presentedViewController());
    ASSERT_TRUE(chooser);
    chooser->goToGameBox();
    EXPECT_FALSE(screen->presentedViewController());
  }
  ASSERT_EQ(reset_.openedURLs().size(), 2u);
  EXPECT_EQ(reset_.openedURLs()[0], "tovuBox://");
  EXPECT_EQ(reset_.openedURLs()[1], QZApiConstants::boxDownloadURL() + "?ag=" + ShareVale::sharedInstance()->chanelid());
  screen->goToCoupons();
  auto chooser = std::dynamic_pointer_cast<QZCouponsVC>(screen->presentedViewController());
  ASSERT_TRUE(chooser);
  // Cancel closes the chooser and leaves the order without a coupon id.
  chooser->doCancel();
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_FALSE(screen->order()->cid());
}

TEST_F(PayCentreTest, ACouponWhoseAmountsAreNoNumbersIsNotApplied) {
  auto screen = openWithPayWays("10");
  ASSERT_TRUE(screen);
  foundation::LogCapture log;
  screen->goToCoupons();
  auto chooser = std::dynamic_pointer_cast<QZCouponsVC>(screen->presentedViewController());
  ASSERT_TRUE(chooser && chooser->couponsBlock());
  // The coupon has no "coupon_money", so its amounts cannot be computed.
  chooser->couponsBlock()(QZCouponsModel::initWithDictionary({{"cid", 9}, {"pay_money", 5}}));
  EXPECT_FALSE(screen->order()->cid());
  // The order keeps 10 × 0.9 = 9 and the full amount as its coupon money, and the failure is
  // logged.
  EXPECT_EQ(screen->order()->realMoney(), "9");
  EXPECT_EQ(screen->order()->couponMoney(), "10");
  EXPECT_TRUE(log.contains("优惠券金额无法计算"));
}

// --- opening twice, the loading cover, closing

TEST_F(PayCentreTest, ASecondOpeningWhileOneShowsIsTurnedAwayAndTheFirstOrderStays) {
  auto first = openWithPayWays("10");
  ASSERT_TRUE(first);
  auto firstOrder = QZPayOrder::shared();
  foundation::LogCapture log;
  // The second open hands back the screen already shown. It reports failure code 3 with the
  // refused amount of 30.
  EXPECT_EQ(open("30", "cp-2"), first) << "the open pay centre stays";
  EXPECT_EQ(reports, (std::vector<std::string>{"failed 已有订单正在支付 3 30"}));
  EXPECT_TRUE(log.contains("充值中心已打开"));
  // The shared order is the same object as before, and the money label still shows the first
  // amount.
  EXPECT_EQ(QZPayOrder::shared(), firstOrder);
  EXPECT_EQ(textOf(first->moneyL()), "10元");
  // The open pay centre still pays its own order.
  server.scriptJson("pay/getPayWayios", ways({"1"}));
  first->setPayStyle(QZNewPayVC::kCoins);
  // Pays the first order with coins.
  ASSERT_NO_FATAL_FAILURE(tapOutlet(first, "payBtn"));
  ASSERT_NO_FATAL_FAILURE(settle("Ttbpaynew/ttbnew"));
  auto coin = server.receivedFields("Ttbpaynew/ttbnew");
  ASSERT_EQ(coin.size(), 1u);
  ASSERT_TRUE(coin[0]) << "the request's body decodes";
  // The coin request carries the first order's cp extension, not "cp-2".
  EXPECT_EQ(foundation::memberText(*coin[0], "y"), "cp-1");
  EXPECT_EQ(foundation::memberText(*coin[0], "p"), "100");
  ASSERT_FALSE(reports.empty());
  // The success report names the first amount, 10.
  EXPECT_EQ(reports.back(), "success 支付成功 10");
}

TEST_F(PayCentreTest, TheLoadingCoverKeepsTheCouponButtonOutOfReachUntilThePayWaysArrive) {
  // The delay of 0.2 seconds keeps the request pending, so the cover is still shown after open
  // returns.
  server.script("pay/getPayWayios", ChannelApiServer::codedReply(ways({"1"})).delayed(0.2));
  auto screen = open("10");
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->hud().isShown());
  // The cover takes the tap, so no chooser is presented.
  EXPECT_FALSE(testsupport::tap(screen->couponsBtn())) << "the cover takes the tap";
  EXPECT_FALSE(screen->presentedViewController());
  ASSERT_NO_FATAL_FAILURE(settle("pay/getPayWayios"));
  EXPECT_FALSE(screen->hud().isShown());
  // Once the pay ways have arrived and the cover is hidden, the same tap opens the chooser.
  EXPECT_TRUE(testsupport::tap(screen->couponsBtn()));
  EXPECT_TRUE(screen->presentedViewController());
}

TEST_F(PayCentreTest, ClosingForgetsTheCouponShowsTheBallAndReportsNothing) {
  auto screen = openWithPayWays("10");
  ASSERT_TRUE(screen);
  screen->goToCoupons();
  auto chooser = std::dynamic_pointer_cast<QZCouponsVC>(screen->presentedViewController());
  ASSERT_TRUE(chooser && chooser->couponsBlock());
  chooser->couponsBlock()(QZCouponsModel::initWithDictionary({{"cid", 7}, {"pay_money", 1}, {"coupon_money", 2}}));
  // Closing dismisses the pay centre and clears the coupon id and real money from the shared
  // order, without any report.
  screen->popAction();
  EXPECT_FALSE(payNav()) << "the pay centre is dismissed";
  EXPECT_FALSE(QZPayOrder::shared()->cid());
  EXPECT_FALSE(QZPayOrder::shared()->realMoney());
  EXPECT_TRUE(reports.empty());
  // The next opening is allowed and starts with no coupon, at 9.
  auto again = openWithPayWays("10");
  ASSERT_TRUE(again) << "a pay centre that closed lets the next one open";
  EXPECT_FALSE(again->order()->cid());
  EXPECT_EQ(again->order()->realMoney(), "9");
}

}  // namespace
}  // namespace paytest
