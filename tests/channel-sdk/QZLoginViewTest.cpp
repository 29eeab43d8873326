// The login and registration form inside the login window, driven as a player would against
// the channel API stand-in: its styles, the input check, the SMS code, registration, login and
// the steps after it, the remembered accounts and the small buttons.
#include "channel-sdk/account/QZLoginView.h"

#include <gtest/gtest.h>

#include <ostream>

#include "LoginWindowFixture.h"
#include "channel-sdk/account/BVORealNameView.h"
#include "channel-sdk/account/BVOSubNameVC.h"
#include "channel-sdk/account/QZNoticeVC.h"
#include "channel-sdk/core/QZPasswordStore.h"
#include "channel-sdk/core/QZSettingsKeys.h"
#include "channel-sdk/core/ShareVale.h"
#include "foundation/UserDefaults.h"
#include "support/TestSupport.h"
#include "support/net/NetTestSupport.h"
#include "ui/AlertController.h"
#include "ui/Renderer.h"
namespace {

using foundation::Value;
using loginwindow::LoginWindowTest;

class LoginViewTest : public LoginWindowTest {
 protected:
  // The base setup may skip the test or fail fatally, and either way there is no window to open.
  // Return first in that case; otherwise `open()` must finish without a fatal failure, so every
  // test starts with the form on screen.
  void SetUp() override {
    LoginWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(open());
  }
  // A missing constraint yields -1, so it can never be mistaken for a real constant of 0.
  double constant(const std::shared_ptr<ui::LayoutConstraint>& c) const { return c ? c->constant() : -1; }
  std::size_t sent(const std::string& route) const { return server.requests(route).size(); }
};

// --- styles

struct StyleCase {
  // `name` only labels the case through `PrintTo`. `style` is passed to `setUsingStyle`, and the
  // doubles are the constraint constants expected after it.
  const char* name;
  int style;
  double loginH, registerH, welcomeH, progressH, changeH;
  double signCodeH, distace, accountViewH, iphoneViewH;  // -1: left as style 0 had them
  const char* state;                                      // nullptr: left as it was
  const char* placeholder;
  ui::KeyboardType nameKeyboard;
  const char* progressTitle;  // nullptr: no indicator
};

// Lets gtest print a case by its name in failure output instead of dumping its bytes.
void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class LoginViewStyles : public LoginViewTest, public testing::WithParamInterface<StyleCase> {};

// Style 1 is applied and text is typed first. A later style that clears the fields or leaves
// constants alone is then visible against a known starting point.
TEST_P(LoginViewStyles, SetTheirConstantsTextsAndIndicator) {
  const auto& c = GetParam();
  // This name appears only in the welcome text that style 3 writes.
  form()->setCurrentUserName("player01");
  // Style 1 first, so what a style leaves alone shows what style 1 set.
  form()->setUsingStyle(QZLoginView::AccountRegister);
  testsupport::type(form()->registerName(), "typed");
  form()->setUsingStyle(c.style);
  // `UsingStyle` reports the value it was given, even the unknown style 9.
  EXPECT_EQ(form()->UsingStyle(), c.style);
  // For unknown styles only `registerH` is compared, and it must still hold style 1's 310. The
  // other expectations in the Unknown row are never reached.
  if (c.style > 4) {
    EXPECT_EQ(constant(form()->registerH()), 310) << "an unknown style changes nothing more";
    return;
  }
  EXPECT_EQ(constant(form()->loginViewH()), c.loginH);
  EXPECT_EQ(constant(form()->registerH()), c.registerH);
  EXPECT_EQ(constant(form()->welcomeTitleH()), c.welcomeH);
  EXPECT_EQ(constant(form()->progressH()), c.progressH);
  EXPECT_EQ(constant(form()->changeBtnH()), c.changeH);
  // A -1 in a case means the value style 1 left in place. `orKept` substitutes 0, 50, 30 and 0,
  // the same numbers the AccountRegistration row lists.
  auto orKept = [](double v, double kept) { return v < 0 ? kept : v; };
  EXPECT_EQ(constant(form()->signCodeH()), orKept(c.signCodeH, 0));
  EXPECT_EQ(constant(form()->distace()), orKept(c.distace, 50));
  EXPECT_EQ(constant(form()->accountViewH()), orKept(c.accountViewH, 30));
  EXPECT_EQ(constant(form()->iphoneViewH()), orKept(c.iphoneViewH, 0));
  // A null `state` expects the label to keep the text style 1 gave it.
  EXPECT_EQ(form()->state()->text(), c.state ? c.state : "账号注册");
  EXPECT_EQ(form()->registerName()->placeholder(), c.placeholder);
  EXPECT_EQ(form()->registerName()->keyboardType(), c.nameKeyboard);
  // Only the two registration styles reset the typed name to empty and give the name field its
  // icon.
  if (c.style == 1 || c.style == 2) {
    EXPECT_EQ(form()->registerName()->text(), "") << "the registration fields start empty";
    EXPECT_TRUE(form()->registerNameIconView()->image());
  }
  if (c.style == 2) {
    EXPECT_EQ(form()->signCode()->keyboardType(), ui::KeyboardType::NumberPad);
  }
  // `dp` is the progress indicator. Rows with a null `progressTitle` (styles 0, 1 and 2) expect
  // none to exist.
  auto dp = form()->dp();
  if (!c.progressTitle) {
    EXPECT_FALSE(dp);
  } else {
    ASSERT_TRUE(dp);
    EXPECT_EQ(dp->title(), c.progressTitle);
    EXPECT_TRUE(dp->isDescendantOf(form()->progressView().get()));
    // The indicator's height of 85 matches the `progressH` of 85 that styles 3 and 4 set.
    EXPECT_EQ(dp->frame(), ui::Rect(0, 0, 144, 85));
    // Only style 3 greets the current user by name; style 4 leaves the welcome label empty.
    EXPECT_EQ(form()->tishiTitle()->text(), c.style == 3 ? "player01, 欢迎回来" : "");
  }
}

// Each row lists its values in field order. For example, PhoneRegistration expects loginH 0,
// registerH 310, signCodeH 45, distace 20, accountViewH 0 and iphoneViewH 30, with a number-pad
// keyboard for the name.
INSTANTIATE_TEST_SUITE_P(
    QZLoginView, LoginViewStyles,
    testing::Values(
        StyleCase{"Login", 0, 310, 0, 0, 0, 0, -1, -1, -1, -1, nullptr, "6-12位字母或数字", ui::KeyboardType::Default, nullptr},
        StyleCase{"AccountRegistration", 1, 0, 310, 0, 0, 0, 0, 50, 30, 0, "账号注册", "6-12位字母或数字",
                  ui::KeyboardType::Default, nullptr},
        StyleCase{"PhoneRegistration", 2, 0, 310, 0, 0, 0, 45, 20, 0, 30, "手机注册", "请输入手机号码",
                  ui::KeyboardType::NumberPad, nullptr},
        StyleCase{"LoggingIn", 3, 0, 0, 30, 85, 40, -1, -1, -1, -1, nullptr, "6-12位字母或数字", ui::KeyboardType::Default,
                  "正在登陆"},
        StyleCase{"Registering", 4, 0, 0, 30, 85, 0, -1, -1, -1, -1, nullptr, "6-12位字母或数字", ui::KeyboardType::Default,
                  "正在注册"},
        StyleCase{"Unknown", 9, 0, 0, 0, 0, 0, -1, -1, -1, -1, nullptr, "", ui::KeyboardType::Default, nullptr}),
    testsupport::CaseName());

// Writes one picture for each of styles 0 to 3, letting time pass so fades and pulses have settled
// before each snapshot.
TEST_F(LoginViewTest, PicturesOfEachStyle) {
  auto shown = screen();
  const std::vector<std::pair<int, const char*>> styles = {
      {0, "login-view-login.png"}, {1, "login-view-account.png"}, {2, "login-view-phone.png"}, {3, "login-view-logging-in.png"}};
  form()->setCurrentUserName("player01");
  clock_.advance(QZAlterLoginVC::kFadeDuration);  // the window has come in
  for (const auto& [style, file] : styles) {
    form()->setUsingStyle(style);
    clock_.advance(0.3);  // the dots pulse, the label has moved on
    // Constraint changes from `setUsingStyle` only take effect in the picture after a layout pass.
    shown->keyWindow()->layoutIfNeeded();
    // The first failing snapshot stops the loop and names its file.
    ASSERT_TRUE(ui::snapshot(picturePath(file))) << file;
  }
}

// --- the input check

struct CheckCase {
  // `style` 0 fills the login fields; 1 and 2 open the account or phone registration form. `toast`
  // is the one message expected.
  const char* name;
  int style;
  const char* userName;
  const char* password;
  const char* code;
  bool agreed;
  const char* toast;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class LoginViewCheck : public LoginViewTest, public testing::WithParamInterface<CheckCase> {};

// `check()` must fail with exactly one toast, the first rule broken. Tapping the submit button
// afterwards must then send nothing on any of the three routes and leave the style unchanged.
TEST_P(LoginViewCheck, ShowsTheFirstFailingTestAndSendsNothing) {
  const auto& c = GetParam();
  if (c.style == 0) {
    testsupport::type(form()->loginName(), c.userName);
    testsupport::type(form()->loginPwd(), c.password);
  } else {
    // Switching to a registration form goes through its button title, as a player would.
    ASSERT_TRUE(tapTitled(c.style == 1 ? "账号注册" : "手机注册"));
    testsupport::type(form()->registerName(), c.userName);
    testsupport::type(form()->registerpwd(), c.password);
    testsupport::type(form()->signCode(), c.code);
    // Agreement counts as given unless `selectBtn` is tapped once, so the test assumes the box
    // starts checked.
    if (!c.agreed) {
      ASSERT_TRUE(testsupport::tap(form()->selectBtn()));
    }
  }
  // Calling `check()` directly produces the toast, and the list must hold only that one message.
  // The tap that follows shows no further toast.
  EXPECT_FALSE(form()->check());
  EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
  ASSERT_TRUE(tapTitled(c.style == 0 ? "登录" : "注册"));
  ASSERT_NO_FATAL_FAILURE(idle());
  // Summing all three routes covers login, account registration and phone registration together.
  EXPECT_EQ(sent("login/dologin") + sent("login/register") + sent("login/phoneRegister"), 0u);
  EXPECT_EQ(form()->UsingStyle(), c.style);
}

// The rows fix the order of the rules. Both fields empty reports the password first. "abc"/"12345"
// reports the short password before the short name. "五个汉字名" is 15 UTF-8 bytes but only five
// characters, and still fails the six-character minimum. A 10-digit phone number fails even with a
// code filled in.
INSTANTIATE_TEST_SUITE_P(
    QZLoginView, LoginViewCheck,
    testing::Values(CheckCase{"LoginBothEmpty", 0, "", "", "", true, "密码不能为空"},
                    CheckCase{"LoginNameEmpty", 0, "", "secret", "", true, "用户名不能为空"},
                    CheckCase{"AccountPasswordBeforeName", 1, "abc", "12345", "", true, "密码不少于6位"},
                    CheckCase{"AccountFiveChineseCharacters", 1, "五个汉字名", "123456", "", true, "用户名不少于6位"},
                    CheckCase{"AccountNotAgreed", 1, "player", "123456", "", false, "请确认协议"},
                    CheckCase{"PhoneCodeEmpty", 2, "13800138000", "123456", "", true, "验证码不能为空"},
                    CheckCase{"PhoneTenDigits", 2, "1380013800", "123456", "1234", true, "手机号码位数不对"},
                    CheckCase{"PhoneNotAgreed", 2, "13800138000", "123456", "1234", false, "请确认协议"}),
    testsupport::CaseName());

// --- SMS code

TEST_F(LoginViewTest, TheCodeButtonCountsDownThirtySecondsAfterTheCodeWasSent) {
  ASSERT_TRUE(tapTitled("手机注册"));
  auto button = form()->sendCodeBtn();
  // Ten digits fail the local phone check, so no code request is made.
  testsupport::type(form()->registerName(), "1380013800");
  ASSERT_TRUE(testsupport::tap(button));
  ASSERT_NO_FATAL_FAILURE(idle());
  EXPECT_EQ(sent("login/yzm"), 0u);
  EXPECT_EQ(lastToast(), "请填写正确的手机号");

  testsupport::type(form()->registerName(), "0");
  ASSERT_TRUE(testsupport::tap(button));
  ASSERT_NO_FATAL_FAILURE(settle("login/yzm"));
  const auto asked = server.receivedFields("login/yzm");
  ASSERT_EQ(asked.size(), 1u);
  // The phone number travels in field "b" of the code request.
  EXPECT_EQ(asked[0].value_or(Value())["b"], "13800138000");
  EXPECT_EQ(lastToast(), "验证码已发送");
  EXPECT_FALSE(button->isEnabled());
  // The count starts at 30 only after a successful reply and drops by one each second. At 30
  // seconds the title changes and the button is enabled again.
  EXPECT_EQ(button->currentTitle(), "剩余30秒");
  clock_.advance(1);
  EXPECT_EQ(button->currentTitle(), "剩余29秒");
  clock_.advance(28);
  EXPECT_EQ(button->currentTitle(), "剩余1秒");
  clock_.advance(1);
  EXPECT_EQ(button->currentTitle(), "重新获取");
  EXPECT_TRUE(button->isEnabled());
}

TEST_F(LoginViewTest, ARefusedCodeLeavesTheButtonReady) {
  // "z" of "0" marks a refusal, and "d" carries the message that is shown as the toast.
  server.scriptJson("login/yzm", {{"z", "0"}, {"d", "该手机号已注册"}});
  ASSERT_TRUE(tapTitled("手机注册"));
  testsupport::type(form()->registerName(), "13800138000");
  ASSERT_TRUE(testsupport::tap(form()->sendCodeBtn()));
  ASSERT_NO_FATAL_FAILURE(settle("login/yzm"));
  EXPECT_EQ(lastToast(), "该手机号已注册");
  EXPECT_TRUE(form()->sendCodeBtn()->isEnabled());
  EXPECT_EQ(form()->sendCodeBtn()->currentTitle(), "获取验证码");
}

// The count is stopped after 5 of its 30 seconds by leaving the form and coming back. Waiting the
// full 30 seconds afterwards proves no stale tick changes the title.
TEST_F(LoginViewTest, LeavingThePhoneFormMidCountGivesTheButtonBack) {
  ASSERT_TRUE(tapTitled("手机注册"));
  testsupport::type(form()->registerName(), "13800138000");
  ASSERT_TRUE(testsupport::tap(form()->sendCodeBtn()));
  ASSERT_NO_FATAL_FAILURE(settle("login/yzm"));
  clock_.advance(5);
  ASSERT_TRUE(tapTitled("返回"));
  ASSERT_TRUE(tapTitled("手机注册"));
  auto button = form()->sendCodeBtn();
  EXPECT_TRUE(button->isEnabled()) << "usable again for the rest of the window's life";
  EXPECT_EQ(button->currentTitle(), "获取验证码");
  clock_.advance(30);
  EXPECT_EQ(button->currentTitle(), "获取验证码") << "the old count is over";
}

// --- registration

TEST_F(LoginViewTest, ARegistrationLogsInASecondLaterWithTheNewAccount) {
  // The Registering style is set when the button is tapped, before any reply. The login waits one
  // second after the registration succeeds and sends the new name in "z" and the password in "b".
  ASSERT_TRUE(tapTitled("账号注册"));
  testsupport::type(form()->registerName(), "newplayer");
  testsupport::type(form()->registerpwd(), "pass1234");
  ASSERT_TRUE(tapTitled("注册"));
  EXPECT_EQ(form()->UsingStyle(), QZLoginView::Registering);
  ASSERT_NO_FATAL_FAILURE(settle("login/register"));
  EXPECT_EQ(lastToast(), "注册成功");
  // Right after the registration reply, no login has been sent yet.
  EXPECT_EQ(sent("login/dologin"), 0u);
  clock_.advance(1);
  ASSERT_NO_FATAL_FAILURE(settle("login/dologin"));
  const auto logins = server.receivedFields("login/dologin");
  ASSERT_EQ(logins.size(), 1u);
  auto fields = logins[0].value_or(Value());
  EXPECT_EQ(fields["z"], "newplayer");
  EXPECT_EQ(fields["b"], "pass1234");
  EXPECT_EQ(form()->UsingStyle(), QZLoginView::LoggingIn);
}

// A refused phone registration is reported as the server's message with code "-8" and returns to
// the phone form. Two seconds later there is still no login.
TEST_F(LoginViewTest, ARefusedPhoneRegistrationGoesBackToItsFormAndReportsMinusEight) {
  server.scriptJson("login/phoneRegister", {{"z", "0"}, {"d", "验证码错误"}});
  ASSERT_TRUE(tapTitled("手机注册"));
  testsupport::type(form()->registerName(), "13800138000");
  testsupport::type(form()->signCode(), "9999");
  testsupport::type(form()->registerpwd(), "pass1234");
  ASSERT_TRUE(tapTitled("注册"));
  ASSERT_NO_FATAL_FAILURE(settle("login/phoneRegister"));
  EXPECT_EQ(form()->UsingStyle(), QZLoginView::PhoneRegister);
  EXPECT_EQ(lastToast(), "验证码错误");
  // `failures_` collects the (message, code) pairs the form reports to the game.
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_EQ(failures_[0], std::make_pair(std::string("验证码错误"), std::string("-8")));
  clock_.advance(2);
  ASSERT_NO_FATAL_FAILURE(idle());
  EXPECT_EQ(sent("login/dologin"), 0u);
}

// --- login

TEST_F(LoginViewTest, ALoginKeepsTheAccountAndFetchesTheNoticeOneAndAHalfSecondsLater) {
  // The LoggingIn style is set as the request leaves, before the reply arrives.
  ASSERT_NO_FATAL_FAILURE(logIn("player01", "secret1"));
  EXPECT_EQ(form()->UsingStyle(), QZLoginView::LoggingIn);
  ASSERT_NO_FATAL_FAILURE(settle("login/dologin"));
  auto vale = ShareVale::sharedInstance();
  EXPECT_EQ(vale->userName(), "player01");
  EXPECT_EQ(vale->passWord(), "secret1");
  // A successful reply stores the name, password, a session, the "1" flag and login style 1.
  EXPECT_FALSE(vale->sid().empty());
  EXPECT_EQ(vale->isRz(), "1");
  EXPECT_EQ(vale->loginStyle(), 1u);
  ASSERT_TRUE(form()->loginData());
  // The notice request is timed from the login reply: nothing is sent at 1.4 seconds, and it is
  // sent at 1.5.
  clock_.advance(1.4);
  ASSERT_NO_FATAL_FAILURE(idle());
  EXPECT_EQ(sent("Sdkmsg/indexios"), 0u);
  clock_.advance(0.1);
  ASSERT_NO_FATAL_FAILURE(settle("Sdkmsg/indexios"));
}

struct FailureCase {
  const char* name;
  bool refused;  // nothing answers
  const char* message;
  const char* code;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class LoginViewFailure : public LoginViewTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(LoginViewFailure, GoesBackToTheFormAndReportsTheCode) {
  const auto& c = GetParam();
  // A stopped server makes the request fail to connect. Otherwise the reply is a refusal with its
  // message in "x".
  if (c.refused) server.stop();
  else server.scriptJson("login/dologin", {{"z", c.code}, {"x", c.message}});
  ASSERT_NO_FATAL_FAILURE(logIn("player01", "wrong"));
  ASSERT_NO_FATAL_FAILURE(idle());
  EXPECT_EQ(form()->UsingStyle(), QZLoginView::Login);
  ASSERT_EQ(failures_.size(), 1u);
  // An unreachable server is reported with code "501". A refusal passes its own "z" code through.
  EXPECT_EQ(failures_[0], std::make_pair(std::string(c.message), std::string(c.code)));
  EXPECT_EQ(lastToast(), c.message);
  EXPECT_EQ(ShareVale::sharedInstance()->loginStyle(), 0u);
  EXPECT_TRUE(screen()) << "the window stays open";
}

INSTANTIATE_TEST_SUITE_P(QZLoginView, LoginViewFailure,
                         testing::Values(FailureCase{"Refused", false, "密码错误", "0"},
                                         FailureCase{"Unreachable", true, "无法连接服务器", "501"}),
                         testsupport::CaseName());

// The stored account is the one later requests name: a login whose name or session the store
// refuses is not reported as a login, or the game would play one account and pay for another.
struct NotKeptCase {
  const char* name;
  const char* storedName;  // before the login; the store is then full
  const char* nameAfter;
};

void PrintTo(const NotKeptCase& c, std::ostream* os) { *os << c.name; }

class LoginViewAccountNotKept : public LoginViewTest, public testing::WithParamInterface<NotKeptCase> {};

TEST_P(LoginViewAccountNotKept, GoesBackToTheFormAndReportsAFailure) {
  const auto& c = GetParam();
  auto vale = ShareVale::sharedInstance();
  // The old name is stored before the store is filled. Its length therefore decides how much room
  // is freed when the new name replaces it.
  vale->setUserName(std::string(c.storedName));
  ASSERT_NO_FATAL_FAILURE(fillDefaultsToTheLimit());
  ASSERT_NO_FATAL_FAILURE(logIn("player01", "secret1"));
  ASSERT_NO_FATAL_FAILURE(settle("login/dologin"));
  EXPECT_EQ(form()->UsingStyle(), QZLoginView::Login);
  // A refused store write is reported exactly like an unreachable server.
  EXPECT_EQ(failures_, (std::vector<std::pair<std::string, std::string>>{{"无法连接服务器", "501"}}));
  EXPECT_EQ(lastToast(), "无法连接服务器");
  EXPECT_EQ(vale->userName(), c.nameAfter);
  // In both cases no session stays stored, and neither the notice step nor a success follows.
  EXPECT_EQ(vale->sid(), "");
  EXPECT_EQ(vale->loginStyle(), 0u);
  clock_.advance(2);
  ASSERT_NO_FATAL_FAILURE(idle());
  EXPECT_EQ(sent("Sdkmsg/indexios"), 0u);
  EXPECT_TRUE(successes_.empty());
}

INSTANTIATE_TEST_SUITE_P(QZLoginView, LoginViewAccountNotKept,
                         testing::Values(NotKeptCase{"NameRefused", "p1", "p1"},
                                         // a longer name makes room for the new one, not its session
                                         NotKeptCase{"SessionRefused", "player01__", "player01"}),
                         testsupport::CaseName());

TEST_F(LoginViewTest, ALoginAbandonedWithTheChangeButtonChangesNothingWhenItsReplyComesLate) {
  auto late = sandbox::ChannelApiServer::reply("login/dologin", {{"z", "1"}, {"b", "abandoned"}, {"c", "pw"}, {"d", "sign"},
                                                                 {"e", "1"}, {"sid", "s1"}, {"isck", "0"}, {"rz", "0"}});
  // The reply is held back for 0.3 seconds, so the change button can be tapped while the login is
  // still open.
  late.delaySeconds = 0.3;
  server.script("login/dologin", late);
  ASSERT_NO_FATAL_FAILURE(logIn("abandoned", "pw"));
  // The tap must come after the request has reached the server. Only then is the reply truly late
  // rather than never sent.
  ASSERT_TRUE(testsupport::waitFor([&] { return sent("login/dologin") == 1; })) << "waited for the login to reach the stand-in";
  ASSERT_TRUE(tapTitled("切换账号"));
  EXPECT_EQ(form()->UsingStyle(), QZLoginView::Login);
  testsupport::type(form()->loginName(), "x");  // the player starts typing another name
  ASSERT_NO_FATAL_FAILURE(settle("login/dologin"));
  clock_.advance(2);
  ASSERT_NO_FATAL_FAILURE(idle());
  auto vale = ShareVale::sharedInstance();
  // On arrival, the late reply stores nothing, reports nothing and starts no notice step.
  EXPECT_NE(vale->userName(), "abandoned");
  EXPECT_EQ(vale->loginStyle(), 0u);
  EXPECT_EQ(form()->UsingStyle(), QZLoginView::Login);
  EXPECT_EQ(sent("Sdkmsg/indexios"), 0u);
  EXPECT_TRUE(failures_.empty());

  // A fresh login goes through as usual.
  form()->loginName()->setText("");
  form()->loginPwd()->setText("");
  // The fields were emptied first because `type` appends. Without that, the name would read "x"
  // followed by "player02".
  ASSERT_NO_FATAL_FAILURE(logIn("player02", "secret2"));
  ASSERT_NO_FATAL_FAILURE(settle("login/dologin"));
  EXPECT_EQ(vale->userName(), "player02");
  clock_.advance(1.5);
  ASSERT_NO_FATAL_FAILURE(settle("Sdkmsg/indexios"));
}

// Tapping change one second into the 1.5-second wait cancels the notice request. The account
// already stored from the reply is kept.
TEST_F(LoginViewTest, TheChangeButtonDuringTheWelcomeStepStopsTheSequence) {
  ASSERT_NO_FATAL_FAILURE(logIn("player01", "secret1"));
  ASSERT_NO_FATAL_FAILURE(settle("login/dologin"));
  clock_.advance(1);
  ASSERT_TRUE(tapTitled("切换账号"));
  clock_.advance(5);
  ASSERT_NO_FATAL_FAILURE(idle());
  EXPECT_EQ(sent("Sdkmsg/indexios"), 0u);
  EXPECT_EQ(form()->UsingStyle(), QZLoginView::Login);
  EXPECT_EQ(ShareVale::sharedInstance()->userName(), "player01") << "the reply stays stored";
}

// --- after the login

TEST_F(LoginViewTest, TheRealNamePromptLeadsToTheFormThenTheNotice) {
  // With this reply, the 1.5-second step shows a single prompt alert instead of going on to the
  // notice directly.
  server.scriptJson("login/dologin", {{"z", "1"}, {"b", "player01"}, {"c", "pw"}, {"d", "sg"}, {"e", "1"}, {"rz", "1"},
                                      {"sid", "s"}, {"isck", "0"}, {"nrz", "0"}});
  ASSERT_NO_FATAL_FAILURE(logIn("player01", "pw"));
  ASSERT_NO_FATAL_FAILURE(settle("login/dologin"));
  clock_.advance(1.5);
  auto alerts = ui::AlertController::visibleAlertControllers();
  ASSERT_EQ(alerts.size(), 1u);
  auto alert = alerts[0];
  EXPECT_EQ(alert->title(), "提示");
  EXPECT_EQ(alert->message(), "根据国家相关规定，需要用户进行实名认证");
  // The prompt's fonts and colours are part of what is checked, not only its texts.
  EXPECT_EQ(alert->titleStyle().font, ui::Font::systemFont(18));
  EXPECT_EQ(alert->titleStyle().color, ui::Color::black());
  EXPECT_EQ(alert->messageStyle().font, ui::Font::systemFont(15));
  EXPECT_EQ(alert->messageStyle().color, ui::Color::darkGray());
  ASSERT_EQ(alert->actions().size(), 1u);
  EXPECT_EQ(alert->actions()[0]->titleTextColor(), ui::Color::orange());
  ASSERT_TRUE(testsupport::tapAlertAction("确定"));
  // Confirming the prompt adds a real-name view under `kRealNameTag`, and that view holds the same
  // login reply the form kept.
  auto realName = std::dynamic_pointer_cast<BVORealNameView>(form()->viewWithTag(QZLoginView::kRealNameTag));
  ASSERT_TRUE(realName);
  EXPECT_EQ(realName->reponse(), form()->loginData());
  // The form's end goes on with the notice.
  form()->BVORealNameView(*realName, form()->loginData());
  ASSERT_NO_FATAL_FAILURE(settle("Sdkmsg/indexios"));
}

struct NoticeCase {
  const char* name;
  Value notice;         // "data" of the reply; null: the request fails
  const char* storedId;  // nullptr: no notice shown before
  // Whether the notice screen is expected before the sub-account screen.
  bool shown;
};

void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class LoginViewNotice : public LoginViewTest, public testing::WithParamInterface<NoticeCase> {};

TEST_P(LoginViewNotice, IsShownWhenDueThenTheSubAccountsFollow) {
  const auto& c = GetParam();
  if (c.storedId) ShareVale::sharedInstance()->setNoticeId(std::string(c.storedId));
  // The reply waits a moment, so the cover can be seen before it comes.
  auto reply = c.notice.is_null() ? sandbox::Reply::text("broken", "text/plain", 500)
                                  : sandbox::ChannelApiServer::reply("Sdkmsg/indexios",
                                                                     {{"code", "1"}, {"msg", "ok"}, {"data", c.notice}});
  server.script("Sdkmsg/indexios", reply.delayed(0.2));
  ASSERT_NO_FATAL_FAILURE(logIn("player01", "secret1"));
  ASSERT_NO_FATAL_FAILURE(settle("login/dologin"));
  clock_.advance(1.5);
  // During the 0.2-second delay, the form sits under a cover with a 0.1-alpha black background.
  ASSERT_TRUE(form()->hud().isShown()) << "the form waits under its cover";
  EXPECT_EQ(form()->hud().view()->backgroundColor(), ui::Color::black(0.1));
  ASSERT_NO_FATAL_FAILURE(settle("Sdkmsg/indexios"));
  EXPECT_FALSE(form()->hud().isShown());
  auto presenter = form()->viewController();
  ASSERT_TRUE(presenter);
  if (c.shown) {
    // A shown notice hides the form and is added as a child controller, not presented. Its view
    // shares the form's superview, and the stored id becomes the notice's id, or "" when it has
    // none.
    EXPECT_TRUE(form()->isHidden());
    ASSERT_EQ(presenter->childViewControllers().size(), 1u);
    auto notice = std::dynamic_pointer_cast<QZNoticeVC>(presenter->childViewControllers()[0]);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->view()->superview(), form()->superview());
    EXPECT_EQ(notice->textView()->text(), c.notice["content"].get<std::string>());
    EXPECT_EQ(ShareVale::sharedInstance()->textIfSet(ShareVale::Text::NoticeId), c.notice.value("id", ""));
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    // The sub-account screen is only presented after this button is tapped.
    ASSERT_TRUE(testsupport::tap(testsupport::findViewByText(notice->view(), "我知道了")));
  }
  ASSERT_NO_FATAL_FAILURE(idle());
  // In every case, including a failed request, the sub-account screen is presented at the end and
  // no notice child remains.
  EXPECT_TRUE(std::dynamic_pointer_cast<BVOSubNameVC>(presenter->presentedViewController()));
  EXPECT_TRUE(presenter->childViewControllers().empty()) << "the notice screen is gone";
}

// The traced rules are as follows. A stored "1" against id "7" shows the notice. A stored "7" with
// status 0 skips it, but status "1" shows it again. Null content never shows. A notice without an
// id shows when nothing is stored, and is skipped when "" is stored unless its status is "1".
INSTANTIATE_TEST_SUITE_P(
    QZLoginView, LoginViewNotice,
    testing::Values(
        NoticeCase{"NewNotice", {{"id", "7"}, {"content", "维护公告"}, {"status", 0}}, "1", true},
        NoticeCase{"SeenNoticeSkipped", {{"id", "7"}, {"content", "维护公告"}, {"status", 0}}, "7", false},
        NoticeCase{"SeenNoticeAskingAgain", {{"id", "7"}, {"content", "维护公告"}, {"status", "1"}}, "7", true},
        NoticeCase{"NullContentNeverShown", {{"id", "8"}, {"content", nullptr}, {"status", "1"}}, "", false},
        NoticeCase{"FirstNoticeWithoutAnId", {{"content", "维护公告"}, {"status", 0}}, nullptr, true},
        NoticeCase{"SeenNoticeWithoutAnIdSkipped", {{"content", "维护公告"}, {"status", 0}}, "", false},
        NoticeCase{"SeenNoticeWithoutAnIdAskingAgain", {{"content", "维护公告"}, {"status", "1"}}, "", true},
        NoticeCase{"RequestFails", nullptr, "", false}),
    testsupport::CaseName());

TEST_F(LoginViewTest, ASubAccountChoiceSlidesTheFormAwayThenReportsIt) {
  ShareVale::sharedInstance()->setNoticeId(std::string("1"));  // the stand-in's notice, seen
  ASSERT_NO_FATAL_FAILURE(logIn("player01", "secret1"));
  ASSERT_NO_FATAL_FAILURE(settle("login/dologin"));
  clock_.advance(1.5);
  ASSERT_NO_FATAL_FAILURE(settle("Sdkmsg/indexios"));
  auto presenter = form()->viewController();
  ASSERT_TRUE(presenter) << "the form is in the login window";
  auto subs = std::dynamic_pointer_cast<BVOSubNameVC>(presenter->presentedViewController());
  ASSERT_TRUE(subs);
  // The sub-account list is fetched from its own route after the screen is presented. Layout is
  // needed before a row can be selected.
  ASSERT_NO_FATAL_FAILURE(settle("login/iosxiaohao"));
  subs->view()->layoutIfNeeded();
  ASSERT_TRUE(testsupport::selectRow(subs->tableView(), 0, 0));
  clock_.advance(0.3);  // the screen goes
  // After 0.3 seconds the choice is stored and the form is moved 600 points down. Success is
  // reported only after a further 0.6 seconds, once the slide ends.
  EXPECT_EQ(ShareVale::sharedInstance()->subUserName(), "player01_1");
  EXPECT_EQ(form()->transform(), ui::Transform::translation(0, 600));
  EXPECT_TRUE(successes_.empty()) << "not before the slide ends";
  clock_.advance(0.6);
  ASSERT_EQ(successes_.size(), 1u);
  EXPECT_EQ(successes_[0].userName, "player01_1");
  EXPECT_FALSE(successes_[0].sign.empty());
  EXPECT_FALSE(successes_[0].logintime.empty());
  ASSERT_TRUE(form()->dp());
  // Reporting the success also clears the indicator's label and replayer.
  EXPECT_EQ(form()->dp()->label(), nullptr) << "the indicator is dismissed";
  EXPECT_EQ(form()->dp()->replayer(), nullptr);
}

// Pay requests name the stored sub-account: one the store refuses is not reported as chosen.
TEST_F(LoginViewTest, ASubAccountTheStoreRefusesBringsTheFormBackAndReportsAFailure) {
  std::shared_ptr<BVOSubNameVC> subs;
  // The helper stops at the sub-account list after the notice. The store is filled only
  // afterwards, so only the sub-account write is refused.
  ASSERT_NO_FATAL_FAILURE(logInToSubAccountList("player01", "secret1", subs));  // past the notice
  ASSERT_TRUE(form()->isHidden()) << "the notice hid the form";
  ASSERT_NO_FATAL_FAILURE(fillDefaultsToTheLimit());
  ASSERT_TRUE(testsupport::selectRow(subs->tableView(), 0, 0));
  clock_.advance(1);
  // A refused write leaves no sub-account stored and reports the 501 failure. The form is unhidden
  // in the Login style.
  EXPECT_EQ(ShareVale::sharedInstance()->subUserName(), "");
  EXPECT_TRUE(successes_.empty());
  EXPECT_EQ(failures_, (std::vector<std::pair<std::string, std::string>>{{"无法连接服务器", "501"}}));
  EXPECT_EQ(lastToast(), "无法连接服务器");
  EXPECT_FALSE(form()->isHidden());
  EXPECT_EQ(form()->UsingStyle(), QZLoginView::Login);
  EXPECT_TRUE(screen()) << "the window stays open";
}

TEST_F(LoginViewTest, ALogoutOnTheSubAccountScreenBringsTheFormBack) {
  // The state a login leaves is set directly, and the delegate callback is then called without a
  // real sub-account screen.
  form()->setHidden(true);
  form()->setUsingStyle(QZLoginView::LoggingIn);
  ShareVale::sharedInstance()->setLoginStyle(1);
  form()->BVOSubNameVCLoginOut();
  EXPECT_FALSE(form()->isHidden());
  EXPECT_EQ(form()->UsingStyle(), QZLoginView::Login);
  EXPECT_EQ(ShareVale::sharedInstance()->loginStyle(), 0u);
}

// --- remembered accounts and the small buttons

TEST_F(LoginViewTest, TheAccountsListShowsTheNewestThreeAndFillsTheChosenOne) {
  Value accounts = Value::array();
  // Five entries are stored oldest first. The trailing object is not a one-element array and is
  // skipped.
  for (const char* name : {"first", "second", "third", "fourth", "fifth"}) accounts.push_back(Value::array({name}));
  accounts.push_back(Value::object());  // not an entry: passed over
  foundation::UserDefaults::standard()->setObject(QZSettingsKeys::Accounts, accounts);
  // Passwords are looked up in the password store under "QZ_accounts/" plus the account name.
  QZPasswordStore::setPassword(std::string("pw4"), "QZ_accounts/fourth");

  ASSERT_TRUE(testsupport::tap(form()->accuntChange()));
  auto list = form()->tableView();
  ASSERT_TRUE(list);
  EXPECT_TRUE(form()->accuntChange()->isSelected());
  // Three rows of 42 points give the list's height of 126.
  EXPECT_EQ(list->frame(), ui::Rect(18, 116, 264, 126));
  EXPECT_EQ(list->rowHeight(), 42);
  ASSERT_EQ(list->numberOfRowsInSection(0), 3);
  auto first = list->cellForRowAtIndexPath({0, 0});
  auto third = list->cellForRowAtIndexPath({0, 2});
  auto cell = list->cellForRowAtIndexPath({0, 1});
  ASSERT_TRUE(first && cell && third);
  // The newest entries come first: row 0 is "fifth" and row 2 is "third".
  EXPECT_EQ(testsupport::textOf(*first->textLabel()), "fifth");
  EXPECT_EQ(testsupport::textOf(*third->textLabel()), "third");
  // Choosing row 1 ("fourth") fills both fields from the stored name and password. It also colours
  // the cell red, unselects the arrow and removes the list.
  ASSERT_TRUE(testsupport::selectRow(list, 0, 1));
  EXPECT_EQ(cell->textLabel()->textColor(), ui::Color::redColor());
  EXPECT_EQ(form()->loginName()->text(), "fourth");
  EXPECT_EQ(form()->loginPwd()->text(), "pw4");
  EXPECT_FALSE(form()->accuntChange()->isSelected());
  EXPECT_EQ(list->superview(), nullptr);

  // Twice on the arrow opens and closes it again.
  ASSERT_TRUE(testsupport::tap(form()->accuntChange()));
  ASSERT_TRUE(testsupport::tap(form()->accuntChange()));
  // The second tap on the arrow removes the list and clears the form's reference to it.
  EXPECT_EQ(form()->tableView(), nullptr);
}

// Each tap flips both the secure entry and the eye's selected state.
TEST_F(LoginViewTest, TheEyeShowsThenHidesThePassword) {
  auto eye = form()->showOrHiddenBtn();
  ASSERT_TRUE(form()->loginPwd()->isSecureTextEntry());
  ASSERT_TRUE(testsupport::tap(eye));
  EXPECT_FALSE(form()->loginPwd()->isSecureTextEntry());
  EXPECT_TRUE(eye->isSelected());
  ASSERT_TRUE(testsupport::tap(eye));
  EXPECT_TRUE(form()->loginPwd()->isSecureTextEntry());
  EXPECT_FALSE(eye->isSelected());
  EXPECT_EQ(eye->actionCount(ui::ControlEventTouchUpInside), 1u) << "style switches connect it once";
}

TEST_F(LoginViewTest, ReturnMovesToTheNextField) {
  auto focusAfterReturnIn = [&](const std::shared_ptr<ui::TextField>& field) -> std::shared_ptr<ui::View> {
    field->becomeFirstResponder();
    testsupport::pressReturn(field);
    return form()->window()->firstResponder();
  };
  EXPECT_EQ(focusAfterReturnIn(form()->loginName()), form()->loginPwd());
  // Return in the last login field leaves no field focused. In the account form the name jumps
  // straight to the password, because that form has no code field.
  EXPECT_EQ(focusAfterReturnIn(form()->loginPwd()), nullptr);
  form()->setUsingStyle(QZLoginView::PhoneRegister);
  EXPECT_EQ(focusAfterReturnIn(form()->registerName()), form()->signCode());
  EXPECT_EQ(focusAfterReturnIn(form()->signCode()), form()->registerpwd());
  form()->setUsingStyle(QZLoginView::AccountRegister);
  EXPECT_EQ(focusAfterReturnIn(form()->registerName()), form()->registerpwd());
}

TEST_F(LoginViewTest, TheProgressLabelCyclesItsDotsUntilDismissed) {
  form()->setUsingStyle(QZLoginView::LoggingIn);
  auto dp = form()->dp();
  ASSERT_TRUE(dp && dp->label());
  std::vector<std::string> seen{dp->label()->text()};
  for (int i = 0; i < 4; ++i) {
    clock_.advance(0.2);
    seen.push_back(dp->label()->text());
  }
  // The dots are traced over five readings taken 0.2 seconds apart: 3 at the start and 3 again
  // after the first 0.2 seconds, then 2, then 1, then back to 3.
  EXPECT_EQ(seen, (std::vector<std::string>{"正在登陆...", "正在登陆...", "正在登陆..", "正在登陆.", "正在登陆..."}));
  ASSERT_TRUE(dp->dotLayer());
  EXPECT_EQ(dp->dotLayer()->animationKeys(), std::vector<std::string>{QZProgressDP::kPulseKey});
  // Only the pulse animation runs on the dot layer, and the replayer draws nine instances.
  EXPECT_EQ(dp->replayer()->instanceCount(), 9);
  // Switching back to Login dismisses the indicator and drops its label, replayer and timer.
  form()->setUsingStyle(QZLoginView::Login);
  EXPECT_EQ(dp->label(), nullptr);
  EXPECT_EQ(dp->replayer(), nullptr);
  EXPECT_EQ(dp->timer(), nullptr);
}

}  // namespace
