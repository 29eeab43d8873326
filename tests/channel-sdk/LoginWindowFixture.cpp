/*
 * Drives the login window. SetUp needs a secret service, gives the password store a service name
 * unique to this process and test, and resets the shared channel state, the speed ball and the
 * helper button. open registers callbacks that record into successes_ and failures_, shows the
 * window and keeps its form in form_, which logIn, tapTitled and toasts all depend on. The
 * sub-account helpers chain a login, its requests and the dismissal of notices up to the
 * sub-account list. TearDown hides the window, waits for network traffic to end and destroys the
 * helper button's window before the base teardown.
 */
#include "LoginWindowFixture.h"

#include <unistd.h>

#include "channel-sdk/account/BVOSubNameVC.h"
#include "channel-sdk/account/QZNoticeVC.h"
#include "channel-sdk/core/QZPasswordStore.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/ui-kit/BVOWindowManager.h"
#include "channel-sdk/usercenter/BVOHelperBtn.h"
#include "foundation/Keychain.h"
#include "speed-tool/AccTouch.h"
#include "support/net/NetTestSupport.h"
#include "ui/Label.h"

namespace loginwindow {

void LoginWindowTest::SetUp() {
  if (!foundation::Keychain::isAvailable()) {
    // When the environment variable demands the secret service, its absence fails the test rather
    // than skipping it.
    if (const char* required = std::getenv("ORVANTA_KEYRING"); required && std::string(required) == "1")
      FAIL() << "no secret service answers although the test services were started";
    GTEST_SKIP() << "no secret service on this session bus";
  }
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  // In process 1234, test B of suite A gets the prefix followed by 1234-A.B, so stored passwords
  // do not mix between runs or between tests.
  QZPasswordStore::setServiceForTests("orvanta-test-" + std::to_string(getpid()) + "-" + test->test_suite_name() + "." +
                                      test->name());
  PostLoginTest::SetUp();
  log_.setEcho(false);
  ShareVale::sharedInstance()->setChanelid(postlogin::kAgent);
  ShareVale::sharedInstance()->setLoginStyle(0);
  window_->setRootViewController(std::make_shared<ui::ViewController>());
  AccTouch::getInstance()->setHidden(true);
  BVOHelperBtn::resetShared();
}

void LoginWindowTest::TearDown() {
  // The open login window's key window is hidden and released before the form is dropped.
  if (auto open = QZAlterLoginVC::openWindow()) {
    open->keyWindow()->setHidden(true);
    open->setKeyWindow(nullptr);
  }
  form_.reset();
  // Requests still in flight finish before the helper button and the speed ball are reset.
  testsupport::waitForNetworkIdle();
  if (BVOHelperBtn::isCreate()) {
    auto ball = BVOHelperBtn::shared();
    ball->stopTimer();
    BVOWindowManager::destroyWindowForKey(ball->md5Key());
  }
  BVOHelperBtn::resetShared();
  AccTouch::getInstance()->setHidden(true);
  PostLoginTest::TearDown();
}

void LoginWindowTest::open() {
  // Each call to open gets its own number. The callbacks store that number in lastCallbacks, so a
  // test can tell which opening a reported result belongs to.
  ++opened_;
  const int which = opened_;
  QZAlterLoginVC::loadAlterLoginVCResultSuccess(
      [this, which](const std::optional<std::string>& t, const std::optional<std::string>& n,
                    const std::optional<std::string>& s, const std::string& rz) {
        // Absent optional values are recorded as empty strings.
        successes_.push_back({t.value_or(""), n.value_or(""), s.value_or(""), rz});
        lastCallbacks = which;
      },
      [this, which](const std::string& message, const std::string& code) {
        failures_.emplace_back(message, code);
        lastCallbacks = which;
      });
  auto shown = QZAlterLoginVC::openWindow();
  ASSERT_TRUE(shown) << "the window is open";
  form_ = shown->loginView();
  ASSERT_TRUE(form_) << "the window has its login form";
  shown->keyWindow()->layoutIfNeeded();
  // idle lets the window's first requests complete before the test starts typing.
  ASSERT_NO_FATAL_FAILURE(idle()) << "the window's first requests";
}

bool LoginWindowTest::speedBallShown() const { return !AccTouch::getInstance()->isHidden(); }

void LoginWindowTest::logIn(const std::string& name, const std::string& password) {
  ASSERT_TRUE(form_) << "the login window is open";
  testsupport::type(form_->loginName(), name);
  testsupport::type(form_->loginPwd(), password);
  ASSERT_TRUE(tapTitled("登录"));
}

testing::AssertionResult LoginWindowTest::tapTitled(const std::string& title) {
  if (!form_) return testing::AssertionFailure() << "no login form to tap " << title << " in";
  auto window = form_->window();
  if (window) window->layoutIfNeeded();
  auto button = testsupport::findView(form_, [&](const ui::View& v) {
    auto* b = dynamic_cast<const ui::Button*>(&v);
    return b && b->currentTitle() == title;
  });
  if (!button) return testing::AssertionFailure() << "no button titled " << title;
  return testsupport::tap(button);
}

std::vector<std::string> LoginWindowTest::toasts() const {
  std::vector<std::string> texts;
  if (!form_) return texts;
  // A toast is a label in a black box laid straight onto the form.
  for (const auto& sub : form_->subviews()) {
    for (const auto& inner : sub->subviews()) {
      auto label = std::dynamic_pointer_cast<ui::Label>(inner);
      // A toast is recognised by a background with zero red and an alpha above 0.5. Only the
      // children of the form's direct subviews are searched.
      if (label && sub->backgroundColor() && sub->backgroundColor()->red() == 0 && sub->backgroundColor()->alpha() > 0.5)
        texts.push_back(label->text());
    }
  }
  return texts;
}

std::string LoginWindowTest::lastToast() const {
  const auto texts = toasts();
  // When no toast is shown, "<no toast>" keeps assertion messages readable.
  return texts.empty() ? "<no toast>" : texts.back();
}

void LoginWindowTest::logInToFirstSubAccount(const std::string& name, const std::string& password) {
  std::shared_ptr<BVOSubNameVC> subs;
  ASSERT_NO_FATAL_FAILURE(logInToSubAccountList(name, password, subs));
  ASSERT_TRUE(testsupport::selectRow(subs->tableView(), 0, 0));
  // 0.3 s for the sub-account screen to go, then 0.6 s for the form to slide away.
  clock_.advance(0.3 + 0.6);  // the sub-account screen goes, the form slides away
}

void LoginWindowTest::logInToSubAccountList(const std::string& name, const std::string& password,
                                            std::shared_ptr<BVOSubNameVC>& subs) {
  ASSERT_NO_FATAL_FAILURE(logIn(name, password));
  // The routes are settled in order: the login, then after 1.5 s the notice route, then the
  // sub-account list.
  ASSERT_NO_FATAL_FAILURE(settle("login/dologin"));
  clock_.advance(1.5);
  ASSERT_NO_FATAL_FAILURE(settle("Sdkmsg/indexios"));
  auto presenter = form()->viewController();
  ASSERT_TRUE(presenter) << "the form is in the login window";
  for (const auto& child : presenter->childViewControllers()) {
    // Each notice child is dismissed by tapping the button with that text, so that the sub-account
    // list can be reached.
    if (auto notice = std::dynamic_pointer_cast<QZNoticeVC>(child)) {
      ASSERT_TRUE(testsupport::tap(testsupport::findViewByText(notice->view(), "我知道了")));
    }
  }
  // The list is the controller presented by the form's controller. If anything else is presented,
  // or nothing, the result is null and the test fails here.
  subs = std::dynamic_pointer_cast<BVOSubNameVC>(presenter->presentedViewController());
  ASSERT_TRUE(subs) << "the sub-account list";
  ASSERT_NO_FATAL_FAILURE(settle("login/iosxiaohao"));
  subs->view()->layoutIfNeeded();
}

}  // namespace loginwindow
