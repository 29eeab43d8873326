/*
 * Drives the pay centre over HTTP against the test server, with a plain view controller, game_, as
 * the screen it is presented over. SetUp makes game_ the window's root so that open() can present
 * the pay centre's navigation controller on it. The two order callbacks passed by open() write
 * into reports, and tests compare reports with expected strings. payNav(), webPage() and
 * noticeText() look the screens up afresh on each call rather than holding them. TearDown
 * dismisses whatever is still presented and clears the plug's block and the shared order, so one
 * test's order cannot reach the next.
 */
#include "PayCentreFixture.h"

#include "channel-sdk/pay/QZPayOrder.h"
#include "channel-sdk/pay/QZPayPlug.h"
#include "net/Session.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"
#include "web/Backend.h"

namespace paytest {

// Order matters here: the base fixture comes first, the headless web backend is set before any
// payment page can load, and game_ becomes root so later presentations have a host.
void PayCentreTest::SetUp() {
  PostLoginTest::SetUp();
  web::setBackend(web::Backend::Headless);
  window_->setRootViewController(game_);
}

void PayCentreTest::TearDown() {
  // The dismissal is not animated, so the screen is gone before the shared block and order are
  // cleared and before the base fixture tears down.
  if (auto nav = payNav()) nav->dismissViewController(false);
  QZPayPlug::sharedInstance()->setBlock(nullptr);
  QZPayOrder::setShared(nullptr);
  PostLoginTest::TearDown();
}

// The success callback records "success <message> <amount>". The failure callback writes
// kNoMessage for a missing message: no message, code "0" and amount "10" give "failed (no message)
// 0 10". The call answers nullptr when nothing was presented or the navigation stack is empty.
std::shared_ptr<QZNewPayVC> PayCentreTest::open(const std::string& money, const std::string& cpExtend) {
  QZNewPayVC::loadToPayVCWithroleid(
      "role1", "zone1", money, cpExtend, "月卡", "30天月卡",
      [this](const std::string& message, const std::string& amount) { reports.push_back("success " + message + " " + amount); },
      [this](const std::optional<std::string>& message, const std::string& code, const std::string& amount) {
        reports.push_back("failed " + message.value_or(kNoMessage) + " " + code + " " + amount);
      });
  auto nav = payNav();
  if (!nav || nav->viewControllers().empty()) return nullptr;
  // front(), not the top controller, is read here, because a web payment page pushed later sits
  // above the pay centre.
  return std::dynamic_pointer_cast<QZNewPayVC>(nav->viewControllers().front());
}

std::shared_ptr<QZNewPayVC> PayCentreTest::openWithPayWays(const std::string& money) {
  auto screen = open(money);
  if (!screen) return nullptr;
  settle("pay/getPayWayios");
  // settle() can record a fatal failure without returning one, so the result is withheld whenever
  // the test already has one.
  return HasFatalFailure() ? nullptr : screen;
}

std::shared_ptr<ui::NavigationController> PayCentreTest::payNav() const {
  return std::dynamic_pointer_cast<ui::NavigationController>(game_->presentedViewController());
}

std::shared_ptr<QZWebPayVC> PayCentreTest::webPage() const {
  auto nav = payNav();
  return nav ? std::dynamic_pointer_cast<QZWebPayVC>(nav->topViewController()) : nullptr;
}

void PayCentreTest::tapOutlet(const std::shared_ptr<QZNewPayVC>& screen, const std::string& outlet) {
  ASSERT_TRUE(screen) << "no pay centre to tap " << outlet << " in";
  auto view = testsupport::findViewByOutlet(screen->view(), outlet);
  ASSERT_TRUE(view) << outlet;
  // A row below the fold is scrolled up first, as the player does.
  if (auto scroll = screen->scrollView()) {
    // Layout runs first so the frames are current. The offset is then reset to zero so that the
    // converted rect is in content coordinates. For example, a row at minY 700 and height 44 in a
    // 600-high scroll view ends at 744, which is past 600, so the offset becomes 690 and the row
    // sits 10 points below the top.
    screen->view()->layoutIfNeeded();
    scroll->setContentOffset({0, 0});
    const ui::Rect inContent = view->convertRectToView(view->bounds(), scroll.get());
    if (inContent.maxY() > scroll->bounds().height()) {
      scroll->setContentOffset({0, inContent.minY() - 10});
    }
  }
  ASSERT_TRUE(testsupport::tap(view)) << outlet;
}

std::string PayCentreTest::noticeText() const {
  auto notice = testsupport::findViewOfType<QZPayNoticeView>(nullptr);
  // A notice that has been found but is in no window counts as no notice.
  if (!notice || !notice->window()) return "";
  auto label = notice->statusL();
  return label ? label->text() : "";
}

void PayCentreTest::tapNotice(const std::string& title) {
  auto notice = testsupport::findViewOfType<QZPayNoticeView>(nullptr);
  ASSERT_TRUE(notice) << "a result notice shows";
  auto button = testsupport::findViewByText(notice, title);
  ASSERT_TRUE(button) << title;
  ASSERT_TRUE(testsupport::tap(button)) << title;
}

void PayCentreTest::payAtCashier(const std::string& pageURL) {
  // Everything after "order=" up to the end of the URL becomes the id, 6 being the length of
  // "order=". For example, "…?order=42" gives "42". The POST's result is ignored; only its
  // completion is awaited.
  const auto order = pageURL.find("order=");
  ASSERT_NE(order, std::string::npos) << "the cashier page names its order: " << pageURL;
  const std::string id = pageURL.substr(order + 6);
  net::Request request;
  request.method = "POST";
  request.url = server.channelHost() + sandbox::CashierDesk::kCashierPayPath;
  request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
  request.body = "order=" + id;
  bool done = false;
  net::Session::shared()->dataTask(request, [&](const net::Result&) { done = true; });
  ASSERT_TRUE(testsupport::waitFor([&] { return done; })) << "waited for the cashier to take the payment";
}

void PayCentreTest::scriptPayWays(const std::vector<std::string>& codes, const std::string& discount) {
  // Each code becomes an object {"z": code}, so an empty list sends an empty data array. The "ttb"
  // and "djq" values are fixed, and only the discount varies.
  foundation::Value data = foundation::Value::array();
  for (const auto& code : codes) data.push_back({{"z", code}});
  server.scriptJson("pay/getPayWayios",
                    {{"code", "1"}, {"msg", "ok"}, {"data", data}, {"ttb", "100"}, {"djq", "50"}, {"discount", discount}});
}

}  // namespace paytest
