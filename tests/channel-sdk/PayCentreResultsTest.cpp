// The pay centre's payments: every row of the results table, the fields each way sends, the
// web payment page with its result poll on the manual clock, the wallet's results, the notice
// buttons, and the decided changes about the poll, the wallet and requests in flight.
#include <gtest/gtest.h>

#include <ostream>

#include "PayCentreFixture.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/entry/QeltSDK.h"
#include "channel-sdk/pay/QZPayOrder.h"
#include "foundation/Log.h"
#include "foundation/ValueText.h"
#include "support/TestSupport.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/ViewLookup.h"
namespace paytest {
namespace {

using foundation::Value;
using sandbox::ChannelApiServer;
using sandbox::Reply;

// Maps a pay style to the server route its payment request uses. Both web ways share H5pay/pay,
// and every style not listed, including out-of-range values, falls to wxh5/h5pay.
const char* routeOf(unsigned long style) {
  switch (style) {
    case QZNewPayVC::kWxWeb:
    case QZNewPayVC::kAlipayWeb: return "H5pay/pay";
    case QZNewPayVC::kCoins: return "Ttbpaynew/ttbnew";
    case QZNewPayVC::kVouchers: return "Ttbpaynew/djqpay";
    case QZNewPayVC::kAlipayApp: return "Alipayapp/apppayios";
    default: return "wxh5/h5pay";
  }
}

class PaymentTest : public PayCentreTest {
 protected:
  // Opens the pay centre with every way offered and selects one; nothing when it did not open
  // (the failure says why).
  std::shared_ptr<QZNewPayVC> openFor(unsigned long style, const std::vector<std::string>& codes = {"1", "4", "2", "3", "5", "6"}) {
    // The reply is scripted before opening, because the pay ways are requested when the screen
    // opens. The default codes offer all six ways.
    scriptPayWays(codes);
    auto screen = openWithPayWays("10");
    // The style is set directly instead of by tapping a row, so each test picks its way without
    // layout concerns.
    if (screen) screen->setPayStyle(style);
    return screen;
  }
  // Taps pay and lets the way's request end. This, pollAnswered and comeBack assert: call them
  // through ASSERT_NO_FATAL_FAILURE.
  void pay(const std::shared_ptr<QZNewPayVC>& screen, unsigned long style) {
    ASSERT_NO_FATAL_FAILURE(tapOutlet(screen, "payBtn"));
    // Waits until the way's own request has ended and its reply has been handled.
    ASSERT_NO_FATAL_FAILURE(settle(routeOf(style)));
  }
  // Waits until the poll's n-th request has been answered and its answer delivered.
  void pollAnswered(std::size_t n) {
    // The count must equal n exactly. settle then lets the app handle that reply before the caller
    // reads the notice.
    ASSERT_TRUE(testsupport::waitFor([&] { return server.answeredCount("Pay/getUserSuccess") == n; }))
        << "waited for the stand-in's reply to poll " << n;
    ASSERT_NO_FATAL_FAILURE(settle("Pay/getUserSuccess"));
  }
  // Back from the web payment page with the back button.
  void comeBack() {
    auto page = webPage();
    ASSERT_TRUE(page) << "the web payment page shows";
    page->popAction();
  }
  // The text of the toast over the pay centre, nullopt while none shows.
  static std::optional<std::string> toast(const std::shared_ptr<QZNewPayVC>& screen) {
    // The toast is recognised by its shape alone: a Label whose superview is opaque black with a
    // corner radius of 5.
    auto label = ui::findView(screen->view(), [](const ui::View& v) {
      auto box = v.superview();
      return dynamic_cast<const ui::Label*>(&v) && box && box->backgroundColor() == ui::Color(0, 0, 0, 1) &&
             box->cornerRadius() == 5;
    });
    if (!label) return std::nullopt;
    return ui::textOf(*label);
  }
  std::string walletReturn(const std::string& status) {
    // The return URL's scheme is built from the game id. The status is the wallet's result code,
    // for example "9000".
    return "QeltAliPayScheme" + std::string(postlogin::kGameId) + "://safepay/?resultStatus=" + status + "&memo=m";
  }
};

// --- the results table

struct ResultCase {
  const char* name;
  unsigned long style;
  // When set, this reply is scripted on routeOf(style) before the pay centre opens.
  std::optional<Reply> reply;  // nothing: the stand-in's own answer
  const char* toast;           // nullptr: no toast shows
  const char* notice;          // "" none; otherwise the notice is closed with its back button
  bool stillOpen;
  const char* report;
};

// gtest prints only the case name, which keeps failure output short.
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class ResultsTable : public PaymentTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(ResultsTable, EndsAsTheTableSays) {
  const ResultCase& c = GetParam();
  // With no scripted reply the server answers on its own. The CoinsAccepted row relies on that
  // answer.
  if (c.reply) server.script(routeOf(c.style), *c.reply);
  auto screen = openFor(c.style);
  ASSERT_TRUE(screen);
  ASSERT_NO_FATAL_FAILURE(pay(screen, c.style));
  if (c.toast) {
    EXPECT_TRUE(shows(c.toast)) << c.toast;
  } else {
    EXPECT_EQ(toast(screen), std::nullopt) << "no toast box";
  }
  EXPECT_EQ(noticeText(), c.notice);
  // This tests the first character, so "" skips closing the notice.
  if (*c.notice) {
    ASSERT_NO_FATAL_FAILURE(tapNotice("返回游戏"));
  }
  // stillOpen says whether the navigation controller is still presented after the notice is
  // handled.
  EXPECT_EQ(payNav() != nullptr, c.stillOpen);
  if (c.stillOpen) {
    EXPECT_TRUE(screen->payBtn()->isEnabled()) << "the player may pay again or close";
  }
  // Exactly one report is expected: never none and never two.
  EXPECT_EQ(reports, (std::vector<std::string>{c.report}));
}

Reply coded(const Value& body) { return ChannelApiServer::codedReply(body); }

// The rows show that any failure of the web, Alipay app or official WeChat ways reports code 3
// with the same fixed message, whatever the server said. Coin and voucher transport failures
// report code 501, and a reply that is not coded leaves the code empty, which gives the double
// space. A "z" or "code" of 11 counts as success and shows a notice.
INSTANTIATE_TEST_SUITE_P(
    Rows, ResultsTable,
    testing::Values(
        ResultCase{"CoinsAccepted", QZNewPayVC::kCoins, std::nullopt, nullptr, "", false, "success 支付成功 10"},
        ResultCase{"VouchersAccepted", QZNewPayVC::kVouchers, coded({{"z", "1"}, {"c", "代金券支付成功"}}), nullptr, "",
                   false, "success 代金券支付成功 10"},
        ResultCase{"CoinsRefused", QZNewPayVC::kCoins, coded({{"z", "0"}, {"c", "余额不足"}}), "余额不足", "", true,
                   "failed 余额不足 0 10"},
        ResultCase{"VouchersRefused", QZNewPayVC::kVouchers, coded({{"z", "2"}, {"c", "代金券不足"}}), "代金券不足", "",
                   true, "failed 代金券不足 2 10"},
        ResultCase{"CoinsTransportFailure", QZNewPayVC::kCoins, Reply::closed(), "服务器错误", "", true,
                   "failed 服务器错误 501 10"},
        ResultCase{"VouchersTransportFailure", QZNewPayVC::kVouchers, Reply::closed(), "服务器错误", "", true,
                   "failed 服务器错误 501 10"},
        ResultCase{"CoinsRefusalWithoutMessage", QZNewPayVC::kCoins, Reply::text("not coded", "text/html"), nullptr, "",
                   true, "failed (no message)  10"},
        ResultCase{"CoinsRefusedWithoutAMessage", QZNewPayVC::kCoins, coded({{"z", "0"}}), nullptr, "", true,
                   "failed (no message) 0 10"},
        ResultCase{"VouchersRefusedWithoutAMessage", QZNewPayVC::kVouchers, coded({{"z", "2"}, {"c", nullptr}}), nullptr,
                   "", true, "failed (no message) 2 10"},
        ResultCase{"WebPageRefused", QZNewPayVC::kAlipayWeb, coded({{"z", "0"}, {"b", "订单异常"}}), "订单异常", "", true,
                   "failed 无法通知服务器 3 10"},
        ResultCase{"WebPageRefusedWithoutAMessage", QZNewPayVC::kAlipayWeb, coded({{"z", "0"}}), nullptr, "", true,
                   "failed 无法通知服务器 3 10"},
        ResultCase{"WebPageTransportFailure", QZNewPayVC::kWxWeb, Reply::closed(), "服务器错误", "", true,
                   "failed 无法通知服务器 3 10"},
        ResultCase{"AlipayAppRefused", QZNewPayVC::kAlipayApp, Reply::json({{"z", "0"}, {"b", "商户异常"}}), "商户异常", "",
                   true, "failed 无法通知服务器 3 10"},
        ResultCase{"AlipayAppRefusedWithoutAMessage", QZNewPayVC::kAlipayApp, Reply::json({{"z", "0"}}), nullptr, "",
                   true, "failed 无法通知服务器 3 10"},
        ResultCase{"AlipayAppTransportFailure", QZNewPayVC::kAlipayApp, Reply::closed(), "服务器错误", "", true,
                   "failed 无法通知服务器 3 10"},
        ResultCase{"OfficialWeChatRefused", QZNewPayVC::kOfficialWx, coded({{"code", 0}, {"msg", "微信维护"}}), "微信维护",
                   "", true, "failed 无法通知服务器 3 10"},
        ResultCase{"OfficialWeChatRefusedWithoutAMessage", QZNewPayVC::kOfficialWx, coded({{"code", 0}}), nullptr, "",
                   true, "failed 无法通知服务器 3 10"},
        ResultCase{"OfficialWeChatTransportFailure", QZNewPayVC::kOfficialWx, Reply::closed(), "服务器错误", "", true,
                   "failed 无法通知服务器 3 10"},
        ResultCase{"WebPageNeedsNoPayment", QZNewPayVC::kAlipayWeb, coded({{"z", "11"}}), nullptr, "支付成功", false,
                   "success 支付成功 10"},
        ResultCase{"AlipayAppNeedsNoPayment", QZNewPayVC::kAlipayApp, Reply::json({{"z", "11"}}), nullptr, "支付成功",
                   false, "success 支付成功 10"},
        ResultCase{"OfficialWeChatNeedsNoPayment", QZNewPayVC::kOfficialWx, coded({{"code", 11}}), nullptr, "支付成功",
                   false, "success 支付成功 10"}),
    testsupport::CaseName());

// --- what each way sends

TEST_F(PaymentTest, NoWaySelectedDoesNothing) {
  // With no ways offered, the style stays 0 and tapping pay leaves the button enabled. Style 7,
  // which no way uses, is sent straight to doPay and does nothing either. The loop then checks
  // that no route reached by styles 1 to 6 was requested.
  scriptPayWays({});
  auto screen = openWithPayWays("10");
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->payStyle(), 0u);
  ASSERT_NO_FATAL_FAILURE(tapOutlet(screen, "payBtn"));
  EXPECT_TRUE(screen->payBtn()->isEnabled());
  screen->setPayStyle(7);
  screen->doPay();
  EXPECT_TRUE(screen->payBtn()->isEnabled());
  for (unsigned long style = 1; style <= 6; ++style) EXPECT_EQ(server.requestCount(routeOf(style)), 0u) << style;
}

TEST_F(PaymentTest, CoinsSendCoinCountsAndNoOrderNumber) {
  auto screen = openFor(QZNewPayVC::kCoins);
  ASSERT_TRUE(screen);
  ASSERT_NO_FATAL_FAILURE(pay(screen, QZNewPayVC::kCoins));
  auto sent = server.receivedFields("Ttbpaynew/ttbnew");
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_TRUE(sent[0]) << "the request's body decodes";
  // For amount 10 and discount 0.9, p is 100 and b is 90, which is p times the discount. xx sends
  // the discount with two decimals.
  EXPECT_EQ(foundation::memberText(*sent[0], "p"), "100");
  EXPECT_EQ(foundation::memberText(*sent[0], "b"), "90");
  EXPECT_EQ(foundation::memberText(*sent[0], "xx"), "0.90");
  EXPECT_FALSE(sent[0]->contains("cid"));
  EXPECT_EQ(foundation::memberText(*sent[0], "y"), "cp-1");
  EXPECT_EQ(foundation::memberText(*sent[0], "x"), "role1") << "x carries the role here, not an order number";
}

TEST_F(PaymentTest, VouchersSendTheAmountAfterTheCouponWithoutDiscount) {
  auto screen = openFor(QZNewPayVC::kVouchers);
  ASSERT_TRUE(screen);
  ASSERT_NO_FATAL_FAILURE(pay(screen, QZNewPayVC::kVouchers));
  auto sent = server.receivedFields("Ttbpaynew/djqpay");
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_TRUE(sent[0]) << "the request's body decodes";
  // Both p and b are 10 and no xx is sent, so vouchers get no discount.
  EXPECT_EQ(foundation::memberText(*sent[0], "p"), "10");
  EXPECT_EQ(foundation::memberText(*sent[0], "b"), "10");
  EXPECT_FALSE(sent[0]->contains("xx"));
}

TEST_F(PaymentTest, WebWaysSendTheDiscountAndAnOrderNumberAndTheSecondPathsWhenOffered) {
  auto screen = openFor(QZNewPayVC::kAlipayWeb);
  ASSERT_TRUE(screen);
  ASSERT_NO_FATAL_FAILURE(pay(screen, QZNewPayVC::kAlipayWeb));
  auto sent = server.receivedFields("H5pay/pay");
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_TRUE(sent[0]) << "the request's body decodes";
  // b is 9, that is 10 times the discount 0.9.
  EXPECT_EQ(foundation::memberText(*sent[0], "z"), "zfb");
  EXPECT_EQ(foundation::memberText(*sent[0], "xx"), "0.90");
  EXPECT_EQ(foundation::memberText(*sent[0], "b"), "9");
  EXPECT_FALSE(foundation::memberText(*sent[0], "x").empty());
  EXPECT_EQ(foundation::memberText(*sent[0], "n"), "cp-1");
  ASSERT_TRUE(payNav());
  // The screen is dismissed by hand so the loop below can open new ones.
  payNav()->dismissViewController(false);

  // Way codes 31 and 32 move the Alipay app and official WeChat ways to their second routes. Each
  // pass clears what TearDown would clear, so the next order starts fresh.
  for (auto [code, style, route] : {std::tuple{"31", QZNewPayVC::kAlipayApp, "Alipayappother/apppayios"},
                                    std::tuple{"32", QZNewPayVC::kOfficialWx, "Wxh5other/h5pay"}}) {
    auto second = openFor(style, {code});
    ASSERT_TRUE(second);
    ASSERT_NO_FATAL_FAILURE(tapOutlet(second, "payBtn"));
    ASSERT_NO_FATAL_FAILURE(settle(route));
    EXPECT_EQ(server.requestCount(route), 1u) << route;
    if (auto nav = payNav()) nav->dismissViewController(false);
    QZPayPlug::sharedInstance()->setBlock(nullptr);
  }
}

// --- the web payment page and the poll

TEST_F(PaymentTest, WebPagePaidAtTheCashierIsConfirmedByThePollWhenThePlayerComesBack) {
  // The capture starts before paying so that the page's own log lines are caught.
  foundation::LogCapture log;
  auto screen = openFor(QZNewPayVC::kAlipayWeb);
  ASSERT_TRUE(screen);
  ASSERT_NO_FATAL_FAILURE(pay(screen, QZNewPayVC::kAlipayWeb));
  auto page = webPage();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->navigationItem()->title(), "支付宝支付");
  EXPECT_FALSE(page->isGFWXH5());
  // The pay button stays disabled while the web page is up.
  EXPECT_FALSE(screen->payBtn()->isEnabled());
  ASSERT_NO_FATAL_FAILURE(settle(sandbox::CashierDesk::kCashierPath));
  auto shown = server.requests(sandbox::CashierDesk::kCashierPath);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].header("Referer"), "") << "the web page pay carries no Referer";

  ASSERT_NO_FATAL_FAILURE(payAtCashier(page->url()));
  // Dropping the test's reference lets the page be destroyed once it leaves, and the "web销毁了" line
  // below depends on that.
  page.reset();
  // The player comes back to the app from the browser.
  ui::Application::shared().becomeActive();
  EXPECT_FALSE(webPage()) << "the page is gone";
  EXPECT_EQ(noticeText(), "支付中...");
  EXPECT_TRUE(screen->payBtn()->isEnabled());
  // Advancing by zero fires the first poll tick at once.
  clock_.advance(0);
  ASSERT_NO_FATAL_FAILURE(pollAnswered(1));
  EXPECT_EQ(noticeText(), "支付成功");
  clock_.advance(10);
  EXPECT_EQ(server.requestCount("Pay/getUserSuccess"), 1u) << "a confirmed poll stops";
  auto fields = server.receivedFields("Pay/getUserSuccess");
  ASSERT_EQ(fields.size(), 1u);
  // The poll sends only the player under "z".
  EXPECT_EQ(fields[0], (Value{{"z", postlogin::kPlayer}}));
  ASSERT_TRUE(ui::snapshot(picturePath("pay-notice.png")));
  // The page that has gone stops listening: coming back again changes nothing.
  ui::Application::shared().becomeActive();
  clock_.advance(10);
  EXPECT_EQ(server.requestCount("Pay/getUserSuccess"), 1u);
  EXPECT_TRUE(log.contains("开始加载"));
  EXPECT_TRUE(log.contains("web销毁了"));
  ASSERT_NO_FATAL_FAILURE(tapNotice("返回游戏"));
  EXPECT_EQ(reports, (std::vector<std::string>{"success 支付成功 10"}));
  EXPECT_FALSE(payNav());
}

TEST_F(PaymentTest, ThePollConfirmedOnTheThirdTickSendsThreeRequests) {
  // The replies are used in order: a string "0", a number 0, then "1". Only the "1" confirms.
  // Ticks are 2 seconds apart.
  server.script("Pay/getUserSuccess", ChannelApiServer::codedReply({{"z", "0"}}));
  server.script("Pay/getUserSuccess", ChannelApiServer::codedReply({{"z", 0}}));
  server.script("Pay/getUserSuccess", ChannelApiServer::codedReply({{"z", "1"}}));
  auto screen = openFor(QZNewPayVC::kWxWeb);
  ASSERT_TRUE(screen);
  ASSERT_NO_FATAL_FAILURE(pay(screen, QZNewPayVC::kWxWeb));
  ASSERT_TRUE(webPage()) << "the web payment page shows";
  EXPECT_EQ(webPage()->navigationItem()->title(), "微信支付");
  ASSERT_NO_FATAL_FAILURE(comeBack());
  clock_.advance(0);
  ASSERT_NO_FATAL_FAILURE(pollAnswered(1));
  EXPECT_EQ(noticeText(), "支付中...");
  clock_.advance(2);
  ASSERT_NO_FATAL_FAILURE(pollAnswered(2));
  EXPECT_EQ(noticeText(), "支付中...") << "a number 0 is no confirmation either";
  clock_.advance(2);
  ASSERT_NO_FATAL_FAILURE(pollAnswered(3));
  EXPECT_EQ(noticeText(), "支付成功");
  clock_.advance(20);
  EXPECT_EQ(server.requestCount("Pay/getUserSuccess"), 3u);
  ASSERT_NO_FATAL_FAILURE(tapNotice("返回游戏"));
  EXPECT_EQ(reports, (std::vector<std::string>{"success 支付成功 10"}));
}

TEST_F(PaymentTest, ThePollNeverConfirmedSendsThirtyOneRequestsThenNone) {
  auto screen = openFor(QZNewPayVC::kAlipayWeb);
  ASSERT_TRUE(screen);
  ASSERT_NO_FATAL_FAILURE(pay(screen, QZNewPayVC::kAlipayWeb));
  ASSERT_NO_FATAL_FAILURE(comeBack());
  clock_.advance(0);
  // Each advance waits until the previous tick's request has reached the server, so the ticks are
  // counted one by one and none is merged.
  for (std::size_t sent = 1; sent < 31; ++sent) {
    ASSERT_TRUE(testsupport::waitFor([&] { return server.requestCount("Pay/getUserSuccess") == sent; }))
        << "waited for poll " << sent << " to reach the stand-in";
    clock_.advance(2);
  }
  ASSERT_TRUE(testsupport::waitFor([&] { return server.requestCount("Pay/getUserSuccess") == 31u; }))
      << "waited for poll 31 to reach the stand-in";
  clock_.advance(2);   // the 32nd tick ends the poll
  clock_.advance(20);
  // The 31st reply is still handled after the poll stops, and the notice stays on "支付中...".
  ASSERT_NO_FATAL_FAILURE(pollAnswered(31));
  EXPECT_EQ(server.requestCount("Pay/getUserSuccess"), 31u);
  EXPECT_FALSE(screen->timer()) << "the poll has ended";
  EXPECT_EQ(noticeText(), "支付中...");
  ASSERT_NO_FATAL_FAILURE(tapNotice("返回游戏"));
  // A poll that is never confirmed reports code 1 when the notice is closed.
  EXPECT_EQ(reports, (std::vector<std::string>{"failed 支付失败 1 10"}));
}

TEST_F(PaymentTest, ClosingTheNoticeStopsThePoll) {
  auto screen = openFor(QZNewPayVC::kAlipayWeb);
  ASSERT_TRUE(screen);
  ASSERT_NO_FATAL_FAILURE(pay(screen, QZNewPayVC::kAlipayWeb));
  ASSERT_NO_FATAL_FAILURE(comeBack());
  clock_.advance(0);
  ASSERT_NO_FATAL_FAILURE(pollAnswered(1));
  ASSERT_NO_FATAL_FAILURE(tapNotice("返回游戏"));
  // Closing the notice clears the timer, so later ticks send nothing, and the order reports code
  // 1.
  EXPECT_FALSE(screen->timer());
  clock_.advance(10);
  EXPECT_EQ(server.requestCount("Pay/getUserSuccess"), 1u);
  EXPECT_EQ(reports, (std::vector<std::string>{"failed 支付失败 1 10"}));
}

TEST_F(PaymentTest, TheOfficialWeChatPageCarriesItsRefererAndAPageTheAppCannotShowStays) {
  auto screen = openFor(QZNewPayVC::kOfficialWx);
  ASSERT_TRUE(screen);
  ASSERT_NO_FATAL_FAILURE(pay(screen, QZNewPayVC::kOfficialWx));
  auto page = webPage();
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->isGFWXH5());
  ASSERT_NO_FATAL_FAILURE(settle(sandbox::CashierDesk::kCashierPath));
  auto shown = server.requests(sandbox::CashierDesk::kCashierPath);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].method, "GET");
  // The official page is fetched by GET and carries the Referer from QZApiConstants.
  EXPECT_EQ(shown[0].header("Referer"), QZApiConstants::wxReferer());
  ASSERT_TRUE(testsupport::waitFor([&] { return !page->avi()->isAnimating(); })) << "the finished page stops the spinner";
  page->popAction();
  ASSERT_NO_FATAL_FAILURE(tapNotice("返回游戏"));

  // A page of another scheme is not loaded; back still returns.
  foundation::LogCapture log;
  // A file URL is not loaded: the load is logged as failed, the spinner keeps turning, and back
  // still leads to the paying notice.
  server.script("H5pay/pay", ChannelApiServer::codedReply({{"z", "1"}, {"c", "file:///etc/passwd"}}));
  auto again = openFor(QZNewPayVC::kAlipayWeb);
  ASSERT_TRUE(again);
  ASSERT_NO_FATAL_FAILURE(pay(again, QZNewPayVC::kAlipayWeb));
  ASSERT_TRUE(webPage());
  EXPECT_TRUE(log.contains("加载失败"));
  EXPECT_TRUE(webPage()->avi()->isAnimating());
  webPage()->popAction();
  EXPECT_EQ(noticeText(), "支付中...");
}

TEST_F(PaymentTest, TheOfficialWeChatPageGivesUpAfterSixtySecondsAndBackStillReturns) {
  // The page's reply is held back, so only the manual clock's 60-second timeout can end the load.
  server.script(sandbox::CashierDesk::kCashierPath, Reply::text("<html></html>", "text/html").delayed(5));
  auto screen = openFor(QZNewPayVC::kOfficialWx);
  ASSERT_TRUE(screen);
  // No settling here: the network stays busy with the page that does not come.
  ASSERT_NO_FATAL_FAILURE(tapOutlet(screen, "payBtn"));
  ASSERT_TRUE(testsupport::waitFor([&] { return server.requestCount(sandbox::CashierDesk::kCashierPath) == 1; }))
      << "waited for the cashier page's request";
  foundation::LogCapture log;
  // At 59.9 seconds nothing has failed yet. The next 0.1 seconds reaches 60 and the load fails.
  clock_.advance(59.9);
  EXPECT_FALSE(log.contains("加载失败"));
  clock_.advance(0.1);
  EXPECT_TRUE(log.contains("加载失败"));
  ASSERT_TRUE(webPage());
  EXPECT_TRUE(webPage()->avi()->isAnimating()) << "a failed load keeps the spinner";
  webPage()->popAction();
  EXPECT_EQ(noticeText(), "支付中...");
}

TEST_F(PaymentTest, TheOfficialPageAddressIsEscapedOnlyWhereAnAddressCannotHoldIt) {
  // Existing %XX escapes are kept. The space and the non-ASCII characters are percent-encoded as
  // UTF-8 bytes, and a lone % becomes %25.
  EXPECT_EQ(QZWebPayVC::escapedAddress("https://pay.example/cashier?r=https%3A%2F%2Fx&n=月 卡"),
            "https://pay.example/cashier?r=https%3A%2F%2Fx&n=%E6%9C%88%20%E5%8D%A1");
  EXPECT_EQ(QZWebPayVC::escapedAddress("http://a/b?x=100%"), "http://a/b?x=100%25");
}

// --- the wallet

struct WalletCase {
  const char* name;
  const char* status;  // nullptr: no wallet takes the order
  const char* notice;
  const char* report;
};

void PrintTo(const WalletCase& c, std::ostream* os) { *os << c.name; }

class WalletResults : public PaymentTest, public testing::WithParamInterface<WalletCase> {};

TEST_P(WalletResults, EndInTheNoticeAndOneReport) {
  const WalletCase& c = GetParam();
  // An opener that refuses every URL means no wallet takes the order, so no return is sent.
  if (!c.status) ui::Application::shared().setURLOpener([](const std::string&) { return false; });
  auto screen = openFor(QZNewPayVC::kAlipayApp);
  ASSERT_TRUE(screen);
  ASSERT_NO_FATAL_FAILURE(pay(screen, QZNewPayVC::kAlipayApp));
  if (c.status) {
    ASSERT_EQ(reset_.openedURLs().size(), 1u);
    // rfind from position 0 checks that the one opened URL starts with the wallet's scheme.
    EXPECT_EQ(reset_.openedURLs()[0].rfind("orvantawallet://pay?", 0), 0u);
    EXPECT_EQ(noticeText(), "") << "the pay centre waits for the wallet";
    QeltSDK::applicationHandleOpenURL(ui::Application::shared(), walletReturn(c.status));
  }
  EXPECT_EQ(noticeText(), c.notice);
  // The pay button stays disabled after any wallet result until the notice closes.
  EXPECT_FALSE(screen->payBtn()->isEnabled());
  // A second return cannot change what the player saw.
  QeltSDK::applicationHandleOpenURL(ui::Application::shared(), walletReturn("9000"));
  EXPECT_EQ(noticeText(), c.notice);
  ASSERT_NO_FATAL_FAILURE(tapNotice("返回游戏"));
  EXPECT_EQ(reports, (std::vector<std::string>{c.report}));
}

// Each status maps to its own notice. Every case that is not paid reports code 1, and an
// unreachable wallet ends like a failed one.
INSTANTIATE_TEST_SUITE_P(Results, WalletResults,
                         testing::Values(WalletCase{"Paid", "9000", "充值成功", "success 充值成功 10"},
                                         WalletCase{"Cancelled", "6001", "取消充值", "failed 取消充值 1 10"},
                                         WalletCase{"Failed", "4000", "充值失败", "failed 充值失败 1 10"},
                                         WalletCase{"Unreachable", nullptr, "充值失败", "failed 充值失败 1 10"}),
                         testsupport::CaseName());

// --- the notice's apply button, requests in flight

TEST_F(PaymentTest, TheApplyButtonReportsFirstThenOpensTheBoxOrItsDownloadPage) {
  for (bool installed : {true, false}) {
    reports.clear();
    // Both branches are run: whether the box app can be opened decides which URL opens.
    ui::Application::shared().setCanOpenURLQuery([installed](const std::string&) { return installed; });
    server.script("H5pay/pay", ChannelApiServer::codedReply({{"z", "11"}}));
    auto screen = openFor(QZNewPayVC::kAlipayWeb);
    ASSERT_TRUE(screen);
    ASSERT_NO_FATAL_FAILURE(pay(screen, QZNewPayVC::kAlipayWeb));
    const std::size_t opened = reset_.openedURLs().size();
    std::size_t openedAtReport = 99;
    // Replacing the order's success callback records how many URLs had been opened when the report
    // arrives. It also keeps reports empty in this test.
    QZPayOrder::shared()->setSuccess([&](const std::string&, const std::string&) { openedAtReport = reset_.openedURLs().size(); });
    ASSERT_NO_FATAL_FAILURE(tapNotice("申请返利"));
    // The report comes first, so the count taken in the callback equals the count before the tap.
    EXPECT_EQ(openedAtReport, opened) << "the report comes before the box opens";
    ASSERT_EQ(reset_.openedURLs().size(), opened + 1);
    EXPECT_EQ(reset_.openedURLs().back(),
              installed ? std::string("tovuBox://fanliURL")
                        : QZApiConstants::boxDownloadURL() + "?ag=" + ShareVale::sharedInstance()->chanelid());
    EXPECT_FALSE(payNav());
  }
}

TEST_F(PaymentTest, ACoinPaymentAcceptedAfterTheBackButtonIsReportedOnceThroughItsOwnOrder) {
  // The reply is delayed so that the back button and the newer order both come before it.
  server.script("Ttbpaynew/ttbnew", ChannelApiServer::codedReply({{"z", "1"}, {"c", "支付成功"}}).delayed(0.3));
  auto screen = openFor(QZNewPayVC::kCoins);
  ASSERT_TRUE(screen);
  ASSERT_NO_FATAL_FAILURE(tapOutlet(screen, "payBtn"));
  screen->popAction();
  screen.reset();
  EXPECT_FALSE(payNav());
  // A newer order opens meanwhile; the late reply still belongs to the first.
  std::vector<std::string> newer;
  // The newer order's callbacks collect into newer, so a reply sent to the wrong order would show
  // up there.
  QZNewPayVC::loadToPayVCWithroleid(
      "role2", "zone1", "30", "cp-2", "礼包", "礼包",
      [&](const std::string& message, const std::string&) { newer.push_back(message); },
      [&](const std::optional<std::string>& message, const std::string&, const std::string&) {
        newer.push_back(message.value_or(kNoMessage));
      });
  ASSERT_NO_FATAL_FAILURE(settle("Ttbpaynew/ttbnew"));
  // The late reply reaches only the first order's callback, and only once.
  EXPECT_EQ(reports, (std::vector<std::string>{"success 支付成功 10"}));
  EXPECT_TRUE(newer.empty());
}

}  // namespace
}  // namespace paytest
