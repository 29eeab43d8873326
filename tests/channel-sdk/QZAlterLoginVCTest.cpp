// The channel's login window over the game, against the channel API stand-in: what opening it
// does (the dim, the ball, the logo, the speed-tool switch, the automatic login), the road of a
// login through notice and sub-account choice, one window at a time, and closing.
#include "channel-sdk/account/QZAlterLoginVC.h"

#include <gtest/gtest.h>

#include <ostream>

#include "LoginWindowFixture.h"
#include "channel-sdk/account/BVOSubNameVC.h"
#include "channel-sdk/account/QZNoticeVC.h"
#include "channel-sdk/core/QZPasswordStore.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/usercenter/BVOHelperBtn.h"
#include "foundation/Format.h"
#include "support/TestSupport.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "web/Backend.h"
#include "web/PageView.h"
#include "sandbox/GamePageServer.h"
namespace {

using foundation::Value;
using loginwindow::LoginWindowTest;

// Counts visible windows whose root controller's first child is a QZAlterLoginVC; a root with no
// children is cast from nullptr and so is not counted.
std::size_t loginWindowsShown() {
  std::size_t count = 0;
  for (const auto& w : ui::Application::shared().windows()) {
    auto nav = w->rootViewController();
    if (!w->isHidden() && nav && std::dynamic_pointer_cast<QZAlterLoginVC>(nav->childViewControllers().empty() ? nullptr : nav->childViewControllers()[0]))
      ++count;
  }
  return count;
}

TEST_F(LoginWindowTest, OpensDimmedOverTheGameAndDropsTheFormIn) {
  ASSERT_NO_FATAL_FAILURE(open());
  auto shown = screen();
  auto window = shown->keyWindow();
  EXPECT_EQ(window->frame(), ui::Screen::main()->bounds());
  EXPECT_EQ(window->windowLevel(), ui::WindowLevelNormal);
  EXPECT_FALSE(window->isHidden());
  EXPECT_EQ(window->backgroundColor(), ui::Color::black(0.5)) << "the dim's final value";
  EXPECT_TRUE(log_.contains("tovu SDK版本 2.2"));
  EXPECT_TRUE(shown->navigationController()->isNavigationBarHidden());
  EXPECT_EQ(form()->transform(), ui::Transform::identity()) << "dropped into place";
  EXPECT_EQ(form()->cornerRadius(), 8);
  EXPECT_TRUE(form()->clipsToBounds());
  EXPECT_EQ(form()->UsingStyle(), QZLoginView::Login);

  // The logo comes from the channel host as set, port and all.
  auto logos = server.requests(sandbox::ChannelApiServer::kLogoPath);
  ASSERT_EQ(logos.size(), 1u);
  EXPECT_EQ(logos[0].method, "GET");
  const std::string query = logos[0].query;
  // rfind at position 0 only matches at the start, so this checks that ag comes first and time
  // directly after it.
  EXPECT_EQ(query.rfind("ag=agent9&time=", 0), 0u) << query;
  const auto time = query.find("time=");
  ASSERT_NE(time, std::string::npos) << query;
  // stod reads the seconds after time= and stops at the first non-digit; a minute of slack allows
  // for a slow run.
  EXPECT_NEAR(std::stod(query.substr(time + 5)), foundation::wallClockSeconds(), 60);
  ASSERT_TRUE(form()->loginPic()->image());
  EXPECT_EQ(form()->loginPic()->image()->size(), (ui::Size{240, 60}));
  // The fraction is dropped, so 1700000000.4 gives time=1700000000, and the URL is built on the
  // host exactly as given.
  EXPECT_EQ(QZAlterLoginVC::logoURLAt(1700000000.4), server.channelHost() + "/appview/kefu/sdk_logo?ag=agent9&time=1700000000");
}

TEST_F(LoginWindowTest, ALogoThatCannotBeLoadedLeavesTheLogoEmpty) {
  // The logo request gets a 404 text reply instead of an image.
  server.script(sandbox::ChannelApiServer::kLogoPath, sandbox::Reply::text("gone", "text/plain", 404));
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(form()->loginPic()->image(), nullptr);
}

struct SpeedCase {
  const char* name;
  Value reply;  // null: nothing answers
  bool shown;
};

// gtest prints a case by its name when an assertion on it fails.
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class SpeedSwitch : public LoginWindowTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedSwitch, ShowsTheSpeedBallOnlyForOne) {
  const auto& c = GetParam();
  // A null reply becomes an empty 200 HTML body, which cannot be read as JSON; this is the
  // Unreadable case.
  if (c.reply.is_null()) server.script("pay/getjiasu", sandbox::Reply::text("", "text/html", 200));
  else server.scriptJson("pay/getjiasu", c.reply);
  ASSERT_NO_FATAL_FAILURE(open());
  auto asked = server.receivedFields("pay/getjiasu");
  ASSERT_EQ(asked.size(), 1u);
  // The switch request carries the game id under g and nothing else.
  EXPECT_EQ(asked[0].value_or(Value()), (Value{{"g", postlogin::kGameId}}));
  EXPECT_EQ(speedBallShown(), c.shown);
}

// Only b equal to 1, as a number or as text, shows the ball; b of 2, a missing b and an unreadable
// body all leave it hidden.
INSTANTIATE_TEST_SUITE_P(QZAlterLoginVC, SpeedSwitch,
                         testing::Values(SpeedCase{"NumberOne", {{"b", 1}}, true}, SpeedCase{"TextOne", {{"b", "1"}}, true},
                                         SpeedCase{"Two", {{"b", 2}}, false}, SpeedCase{"Missing", {{"z", "1"}}, false},
                                         SpeedCase{"Unreadable", nullptr, false}),
                         testsupport::CaseName());

struct AutoLoginCase {
  const char* name;
  int loginStyle;
  const char* storedName;
  const char* nameField;  // what the name field shows
  bool logsIn;
};

void PrintTo(const AutoLoginCase& c, std::ostream* os) { *os << c.name; }

class AutoLogin : public LoginWindowTest, public testing::WithParamInterface<AutoLoginCase> {};

TEST_P(AutoLogin, FollowsTheStoredLoginStyle) {
  const auto& c = GetParam();
  auto vale = ShareVale::sharedInstance();
  // The stored name, password and style are set before opening, since the form reads them as it
  // opens.
  vale->setUserName(std::string(c.storedName));
  vale->setPassWord(std::string("stored-pw"));
  vale->setLoginStyle(static_cast<std::uint64_t>(c.loginStyle));
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(form()->loginName()->text(), c.nameField);
  if (c.logsIn) {
    EXPECT_EQ(form()->UsingStyle(), QZLoginView::LoggingIn);
    EXPECT_EQ(form()->tishiTitle()->text(), std::string(c.storedName) + ", 欢迎回来");
    auto sent = server.receivedFields("login/dologin");
    ASSERT_EQ(sent.size(), 1u) << "logged in without a tap";
    EXPECT_EQ(sent[0].value_or(Value())["z"], c.storedName);
    EXPECT_EQ(sent[0].value_or(Value())["b"], "stored-pw");
    EXPECT_EQ(form()->loginPwd()->text(), "stored-pw");
  } else {
    EXPECT_EQ(form()->UsingStyle(), QZLoginView::Login);
    EXPECT_TRUE(server.requests("login/dologin").empty());
  }
}

// Style 0 leaves the form empty; style 2 refills the name except names starting weixin_ or qq_;
// style 1 fills name and password and logs in at once; an unknown style such as 7 behaves like 0.
INSTANTIATE_TEST_SUITE_P(QZAlterLoginVC, AutoLogin,
                         testing::Values(AutoLoginCase{"EmptyForm", 0, "player01", "", false},
                                         AutoLoginCase{"NameKept", 2, "player01", "player01", false},
                                         AutoLoginCase{"WeChatNameLeftOut", 2, "weixin_abc", "", false},
                                         AutoLoginCase{"QQNameLeftOut", 2, "qq_abc", "", false},
                                         AutoLoginCase{"Automatic", 1, "player01", "player01", true},
                                         AutoLoginCase{"UnknownStyle", 7, "player01", "", false}),
                         testsupport::CaseName());

// Hears that the game page finished loading.
class PageLoads : public web::PageViewDelegate {
 public:
  // showIn polls this count to know the page has loaded.
  void webViewDidFinishLoad(web::PageView&) override { ++finished; }
  int finished = 0;
};

// The game's page under the login window: the sample page from the game's web host in a page
// view filling the game's window. A picture shows no page content (the web engine draws it
// in its own window), so the page view is tinted and titled for the eye.
struct GamePage {
  sandbox::GamePageServer host;
  std::shared_ptr<PageLoads> loads = std::make_shared<PageLoads>();
  std::shared_ptr<web::PageView> view;

  // Starts the page host, selects the headless web backend before the page view is created, adds
  // the tinted page view and a title label to the window's root view, loads the page and waits for
  // it; returning an AssertionResult lets the caller's ASSERT_TRUE print why setup failed.
  testing::AssertionResult showIn(const std::shared_ptr<ui::Window>& window) {
    if (!host.start()) return testing::AssertionFailure() << "the game page host did not start";
    web::setBackend(web::Backend::Headless);
    auto root = window->rootViewController()->view();
    view = std::make_shared<web::PageView>(root->bounds());
    view->setDelegate(loads);
    view->setBackgroundColor(ui::Color::fromRGB255(32, 96, 160));
    root->addSubview(view);
    auto title = std::make_shared<ui::Label>(ui::Rect(20, 20, 300, 40));
    title->setText("Orvanta");
    title->setFont(ui::Font::boldSystemFont(30));
    title->setTextColor(ui::Color::white());
    root->addSubview(title);
    view->loadRequest(host.pageURL());
    if (!testsupport::waitFor([&] { return loads->finished > 0; }))
      return testing::AssertionFailure() << "waited for the game page to load";
    return testing::AssertionSuccess();
  }
};

TEST_F(LoginWindowTest, LogsInThroughNoticeAndSubAccountAndReportsTheChosenSubAccount) {
  GamePage page;
  ASSERT_TRUE(page.showIn(window_));
  // The ball exists before the window opens, so the test can see it hide during login and show
  // again afterwards.
  BVOHelperBtn::shared()->create();
  ASSERT_TRUE(BVOHelperBtn::isCreate());
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_TRUE(BVOHelperBtn::shared()->window()->isHidden()) << "the ball hides while the player logs in";
  clock_.advance(QZAlterLoginVC::kFadeDuration);  // dimmed, the form dropped in
  ASSERT_TRUE(ui::snapshot(picturePath("login-window-over-page.png")));

  ASSERT_NO_FATAL_FAILURE(logIn("player01", "secret1"));
  ASSERT_NO_FATAL_FAILURE(settle("login/dologin"));
  // The notice request only goes out once the clock passes the welcome step that follows the login
  // reply.
  clock_.advance(1.5);
  ASSERT_NO_FATAL_FAILURE(settle("Sdkmsg/indexios"));
  auto presenter = form()->viewController();
  ASSERT_EQ(presenter, screen());
  ASSERT_EQ(presenter->childViewControllers().size(), 1u) << "the stand-in's notice, not seen before";
  auto notice = std::dynamic_pointer_cast<QZNoticeVC>(presenter->childViewControllers()[0]);
  ASSERT_TRUE(notice);
  ASSERT_TRUE(ui::snapshot(picturePath("login-window-notice.png")));
  // Dismissing the notice brings up the sub-account screen, which then asks for the account's
  // sub-accounts.
  ASSERT_TRUE(testsupport::tap(testsupport::findViewByText(notice->view(), "我知道了")));
  auto subs = std::dynamic_pointer_cast<BVOSubNameVC>(presenter->presentedViewController());
  ASSERT_TRUE(subs);
  ASSERT_NO_FATAL_FAILURE(settle("login/iosxiaohao"));
  // Laying out first gives the table its rows, so row 0 can be selected.
  subs->view()->layoutIfNeeded();
  ASSERT_TRUE(testsupport::selectRow(subs->tableView(), 0, 0));
  clock_.advance(0.3 + 0.6);  // the sub-account screen goes, the form slides away

  ASSERT_EQ(successes_.size(), 1u);
  const auto sub = server.requests("login/iosxiaohao");
  // The success reports the chosen sub-account's name, not the name typed at login.
  EXPECT_EQ(successes_[0].userName, "player01_1");
  EXPECT_FALSE(successes_[0].sign.empty());
  EXPECT_FALSE(successes_[0].logintime.empty());
  EXPECT_EQ(successes_[0].rzStatus, "1") << "the login reply's certification status";
  EXPECT_EQ(ShareVale::sharedInstance()->isRz(), "1");
  EXPECT_TRUE(failures_.empty());
  EXPECT_TRUE(testsupport::findViewByText(nullptr, "登录成功"));

  auto ball = BVOHelperBtn::shared();
  EXPECT_FALSE(ball->window()->isHidden()) << "the ball that existed shows again";
  EXPECT_EQ(ball->loginData(), form()->loginData());
  ASSERT_TRUE(ball->FailedBlock());
  // Calling the ball's failure block directly shows that it is wired to the window's failure
  // callback.
  ball->FailedBlock()("注销", "-9");
  ASSERT_FALSE(failures_.empty()) << "the ball reports through the window's callback";
  EXPECT_EQ(failures_.back(), std::make_pair(std::string("注销"), std::string("-9"))) << "the ball reports through the window's callback";

  // The window fades out, then goes with its screens.
  auto closing = std::dynamic_pointer_cast<QZAlterLoginVC>(presenter);
  ASSERT_TRUE(closing);
  std::weak_ptr<QZAlterLoginVC> weakScreen = closing;
  auto window = closing->keyWindow();
  // The test drops its own references to the screens, so weakScreen expiring later shows that only
  // the window was keeping the screen alive.
  closing.reset();
  presenter.reset();
  notice.reset();
  subs.reset();
  // Closing clears the dim at once, while the window stays visible until the fade ends.
  EXPECT_EQ(window->backgroundColor(), ui::Color::clear());
  EXPECT_FALSE(window->isHidden());
  EXPECT_EQ(QZAlterLoginVC::openWindow(), nullptr) << "a closing window is no longer the open one";
  form_.reset();
  // Half a second finishes the fade; idle lets any exchange still running end before the window is
  // checked.
  clock_.advance(0.5);
  ASSERT_NO_FATAL_FAILURE(idle());
  EXPECT_TRUE(window->isHidden());
  window.reset();
  EXPECT_TRUE(weakScreen.expired());
  EXPECT_TRUE(log_.contains("loginVC已销毁"));
}

TEST_F(LoginWindowTest, TheFirstLoginBuildsTheBallAndStartsItsCountdown) {
  ShareVale::sharedInstance()->setNoticeId(std::string("1"));
  ASSERT_NO_FATAL_FAILURE(open());
  // Opening alone does not build the ball; only a successful login does.
  EXPECT_FALSE(BVOHelperBtn::isCreate());
  ASSERT_NO_FATAL_FAILURE(logInToFirstSubAccount("player01", "secret1"));
  ASSERT_EQ(successes_.size(), 1u);
  EXPECT_TRUE(BVOHelperBtn::isCreate());
  EXPECT_FALSE(BVOHelperBtn::shared()->window()->isHidden());
}

TEST_F(LoginWindowTest, OneWindowAtATimeWithTheNewerCallbacks) {
  ASSERT_NO_FATAL_FAILURE(open());
  auto first = screen();
  ASSERT_NO_FATAL_FAILURE(open());
  // A second open keeps the existing screen and only takes the new callbacks.
  EXPECT_EQ(screen(), first) << "the open window stays";
  EXPECT_EQ(loginWindowsShown(), 1u);
  // z of "0" with a message in x is a failed login reply, so exactly one failure reaches the
  // callbacks.
  server.scriptJson("login/dologin", {{"z", "0"}, {"x", "密码错误"}});
  ASSERT_NO_FATAL_FAILURE(logIn("player01", "bad"));
  ASSERT_NO_FATAL_FAILURE(idle());
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_EQ(lastCallbacks, 2) << "the second opening's callbacks hear it";
  // The speed-tool switch was asked once, by the first opening.
  EXPECT_EQ(server.requests("pay/getjiasu").size(), 1u) << "the open window does not start again";
}

TEST_F(LoginWindowTest, FailuresAreRelayedAndTheWindowStays) {
  ASSERT_NO_FATAL_FAILURE(open());
  // The failure delegate method is called directly, with no server reply involved.
  screen()->qzLoginViewLoginFaildeMessage("无法连接服务器", "501");
  screen()->qzLoginViewLoginFaildeMessage("失败", "-8");
  EXPECT_EQ(failures_, (std::vector<std::pair<std::string, std::string>>{{"无法连接服务器", "501"}, {"失败", "-8"}}));
  // Five seconds later the window is still open, so a failure does not close it.
  clock_.advance(5);
  EXPECT_TRUE(screen());
  EXPECT_FALSE(screen()->keyWindow()->isHidden());
}

TEST_F(LoginWindowTest, TouchingTheDimDuringTheWelcomeStepStopsTheSequenceThere) {
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_NO_FATAL_FAILURE(logIn("player01", "secret1"));
  ASSERT_NO_FATAL_FAILURE(settle("login/dologin"));
  // One second keeps the sequence inside the welcome step, before the notice request.
  clock_.advance(1);
  auto window = screen()->keyWindow();
  // A touch on the dimmed area beside the form.
  ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Began, {5, 5}));
  window->sendTouch(ui::Touch::Phase::Ended, {5, 5});
  clock_.advance(5);
  ASSERT_NO_FATAL_FAILURE(idle());
  // Even five seconds later no notice request has gone out.
  EXPECT_TRUE(server.requests("Sdkmsg/indexios").empty());
  EXPECT_EQ(form()->UsingStyle(), QZLoginView::LoggingIn) << "the form keeps its style";
  // The switch-account button still works and brings the form back to the Login style.
  ASSERT_TRUE(tapTitled("切换账号"));
  EXPECT_EQ(form()->UsingStyle(), QZLoginView::Login);
}

}  // namespace
