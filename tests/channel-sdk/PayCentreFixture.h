#pragma once
// The pay centre against the channel API stand-in over real HTTP: opened through its class
// operation over a game screen, with the order's two callbacks written down. Web pages load
// on the headless engine; the stand-in's cashier page is "paid" by posting its form.
#include <memory>
#include <string>
#include <vector>

#include "PostLoginFixture.h"
#include "channel-sdk/pay/QZNewPayVC.h"
#include "channel-sdk/pay/QZWebPayVC.h"
#include "ui/NavigationController.h"

namespace paytest {

class PayCentreTest : public postlogin::PostLoginTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the pay centre for an order of the amount; answers the screen when one shows.
  std::shared_ptr<QZNewPayVC> open(const std::string& money = "10", const std::string& cpExtend = "cp-1");
  // open(), then waits for the pay ways; nothing when no screen showed or the wait failed (the
  // failure says what it waited for).
  std::shared_ptr<QZNewPayVC> openWithPayWays(const std::string& money = "10");
  // The pay centre's navigation screen, while it is presented.
  std::shared_ptr<ui::NavigationController> payNav() const;
  std::shared_ptr<QZWebPayVC> webPage() const;
  // Taps a button of the screen by outlet. This, tapNotice and payAtCashier assert: call them
  // through ASSERT_NO_FATAL_FAILURE.
  void tapOutlet(const std::shared_ptr<QZNewPayVC>& screen, const std::string& outlet);
  // The result notice's text while it shows, "" otherwise.
  std::string noticeText() const;
  // Taps a notice button by its title.
  void tapNotice(const std::string& title);
  // Posts the cashier page's form for the last web order of the stand-in, as the player does.
  void payAtCashier(const std::string& pageURL);
  // The reply of the pay ways, in the stand-in's form, with these way codes.
  void scriptPayWays(const std::vector<std::string>& codes, const std::string& discount = "0.9");

  // "success <message> <amount>" / "failed <message> <code> <amount>"; a failure without a
  // message shows kNoMessage in its place.
  std::vector<std::string> reports;
  static constexpr const char* kNoMessage = "(no message)";
  std::shared_ptr<ui::ViewController> game_ = std::make_shared<ui::ViewController>();
};

}  // namespace paytest
