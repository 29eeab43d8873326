/*
 * Opens, reuses and closes the channel's login window and turns the form's outcome into the
 * caller's callbacks. A static weak pointer remembers the open screen, so a second request while
 * it is showing only brings that window forward with the newer callbacks. Otherwise the screen
 * comes from the "QZUserShow" interface file, is wrapped in a navigation screen inside a new
 * full-screen window, and the window's clear background fades to half black. Once loaded, the
 * screen becomes the form's delegate, loads the logo, asks about the speed tool and applies the
 * saved login style. A success fades the window out and drops the ownership cycle that kept it
 * alive.
 */
#include "channel-sdk/account/QZAlterLoginVC.h"

#include "channel-sdk/api/NetWorkManager.h"
#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/ui-kit/BVOMessage.h"
#include "channel-sdk/ui-kit/QZBaseNav.h"
#include <cmath>
#include "channel-sdk/usercenter/BVOHelperBtn.h"
#include "foundation/ClassRegistry.h"
#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/ValueText.h"
#include "net/ImageLoader.h"
#include "speed-tool/acc.h"
#include "ui/InterfaceFile.h"
#include "ui/Screen.h"

ORVANTA_REGISTER_CLASS(ui::ViewController, QZAlterLoginVC);

namespace {

// The window open now (main thread only).
std::weak_ptr<QZAlterLoginVC>& openScreen() {
  // Weak, so it never keeps a screen alive; once the window closes and the cycle is broken, lock()
  // yields nullptr.
  static std::weak_ptr<QZAlterLoginVC> open;
  return open;
}

void hideBall() {
  if (BVOHelperBtn::isCreate()) BVOHelperBtn::hide();
}

}  // namespace

QZAlterLoginVC::~QZAlterLoginVC() { foundation::log("loginVC已销毁"); }

std::shared_ptr<QZAlterLoginVC> QZAlterLoginVC::openWindow() {
  auto open = openScreen().lock();
  // A screen that is fading out, or has no window, counts as closed, so a login started during the
  // fade builds a fresh window instead of reviving the closing one.
  return open && open->keyWindow() && !open->closing_ ? open : nullptr;
}

void QZAlterLoginVC::loadAlterLoginVCResultSuccess(QeltLoginSuccess success, QeltLoginFailure failed) {
  hideBall();
  if (auto open = openWindow()) {
    // Both callbacks come from the same entry and mean the same; the newer pair is the one
    // whose caller waits now.
    open->setSuccessBlock(std::move(success));
    open->setFailedBlock(std::move(failed));
    open->keyWindow()->orderFront();
    return;
  }
  auto file = ui::InterfaceFile::named("QZUserShow", URLEncode::getBundlePath());
  // A missing file, a missing identifier or a screen of another class all give nullptr; the
  // request is then only logged and neither callback ever runs.
  auto screen = std::dynamic_pointer_cast<QZAlterLoginVC>(file ? file->instantiateViewController(kIdentifier) : nullptr);
  if (!screen) {
    foundation::log("QZAlterLoginVC: no login screen in the bundle");
    return;
  }
  screen->setSuccessBlock(std::move(success));
  screen->setFailedBlock(std::move(failed));

  auto window = std::make_shared<ui::Window>(ui::Screen::main()->bounds());
  window->setRootViewController(std::make_shared<QZBaseNav>(screen));
  // From here the screen holds the window that holds it; after this function returns, that cycle
  // is the only thing keeping the screen alive.
  screen->setKeyWindow(window);
  // Starts transparent so the animation below fades it to kDimAlpha black over kFadeDuration.
  window->setBackgroundColor(ui::Color(0, 0, 0, 0));
  window->setHidden(false);
  openScreen() = screen;
  std::weak_ptr<ui::Window> weakWindow = window;
  ui::View::animate(kFadeDuration, [weakWindow] {
    if (auto w = weakWindow.lock()) w->setBackgroundColor(ui::Color::black(kDimAlpha));
  });
}

std::shared_ptr<QZLoginView> QZAlterLoginVC::loginView() const {
  if (auto view = loginView_.lock()) return view;
  // Before viewDidLoad stores it, the form is found through the "loginView" outlet.
  return outlets().view<QZLoginView>("loginView");
}

void QZAlterLoginVC::viewWillAppear(bool animated) {
  QZBaseVC::viewWillAppear(animated);
  hiddenNavBar(true);
}

void QZAlterLoginVC::viewDidLoad() {
  QZBaseVC::viewDidLoad();
  foundation::log("tovu SDK版本 2.2");
  view()->setBackgroundColor(ui::Color::clear());
  auto form = loginView();
  // Everything below uses the form, so without one the screen shows nothing and tries no
  // auto-login.
  if (!form) return;
  setLoginView(form);
  form->setDelegate(std::static_pointer_cast<QZLoginViewDelegate>(weakSelf<QZAlterLoginVC>().lock()));
  // Starts 600 points above its place; viewDidAppear springs it back to the identity transform.
  form->setTransform(ui::Transform::translation(0, -kDropHeight));
  form->setCornerRadius(8);
  form->setClipsToBounds(true);
  form->setUsingStyle(QZLoginView::Login);
  loadLogo();
  askForSpeedTool();
  autoLogin();
}

std::string QZAlterLoginVC::logoURLAt(double nowSeconds) {
  // The channel host as set, scheme and port included: the logo lives beside the API.
  return QZApiConstants::channelHost() +
         foundation::format("%s?ag=%s&time=%.0f", kLogoPath, ShareVale::sharedInstance()->chanelid().c_str(),
                            std::round(nowSeconds));
}

void QZAlterLoginVC::loadLogo() {
  auto form = loginView();
  if (!form || !form->loginPic()) return;
  net::ImageLoader::shared()->setImage(form->loginPic(), logoURLAt(foundation::wallClockSeconds()));
}

void QZAlterLoginVC::askForSpeedTool() {
  foundation::Value fields = foundation::Value::object();
  fields["g"] = ShareVale::sharedInstance()->gameID();
  NetWorkManager::sharedInstance()->PostCouponURL(
      kSpeedSwitch, fields,
      [](const std::optional<foundation::Value>& reply) {
        // Only an object reply carrying "b" equal to 1 shows the speed tool; any other reply or a
        // failure leaves it hidden.
        if (!reply || !reply->is_object() || !reply->contains("b")) return;
        if (foundation::integerValue((*reply)["b"]) == 1) acc::acc_showTouch();
      },
      [](const std::error_code&) {});
}

void QZAlterLoginVC::autoLogin() {
  auto form = loginView();
  auto vale = ShareVale::sharedInstance();
  // Style 0 shows the plain form; 2 prefills the remembered name unless it contains "weixin" or
  // "qq"; 1 fills name and password and logs in at once; any other value changes nothing.
  switch (vale->loginStyle()) {
    case 0: form->setUsingStyle(QZLoginView::Login); break;
    case 2: {
      form->setUsingStyle(QZLoginView::Login);
      const std::string name = vale->userName();
      const bool social = name.find("weixin") != std::string::npos || name.find("qq") != std::string::npos;
      if (auto field = form->loginName()) field->setText(social ? std::string() : name);
      break;
    }
    case 1: {
      const std::string name = vale->userName();
      const std::string password = vale->passWord();
      if (auto field = form->loginName()) field->setText(name);
      if (auto field = form->loginPwd()) field->setText(password);
      form->setCurrentUserName(name);
      form->setCurrenPwd(password);
      form->postLogin();
      break;
    }
    default: break;
  }
}

void QZAlterLoginVC::viewDidAppear(bool animated) {
  QZBaseVC::viewDidAppear(animated);
  auto form = loginView();
  if (!form) return;
  std::weak_ptr<QZLoginView> weak = form;
  ui::View::animateWithSpring(0.5, 0, 0.6, 0.8, ui::AnimationNone, [weak] {
    if (auto f = weak.lock()) f->setTransform(ui::Transform::identity());
  });
}

void QZAlterLoginVC::qzLoginViewLoginSuccessLogintime(const std::optional<std::string>& logintime,
                                                      const std::optional<std::string>& userName,
                                                      const std::optional<std::string>& sign,
                                                      const std::shared_ptr<LoginResult>& loginData) {
  // Keeps this screen alive until the method returns, whatever the callback does.
  auto keep = shared_from_this();
  BVOMessage::showMessage(std::string("登录成功"));
  // Without login data the real-name status is empty, and that empty value is both stored and
  // passed on.
  const std::string rzStatus = loginData ? loginData->rzStatus() : std::string();
  ShareVale::sharedInstance()->setIsRz(rzStatus);
  if (SuccessBlock_) SuccessBlock_(logintime, userName, sign, rzStatus);

  auto ball = BVOHelperBtn::shared();
  if (BVOHelperBtn::isCreate()) BVOHelperBtn::show();
  else ball->create();
  // The ball gets its own copy of the failure callback and restarts its countdown with this
  // login's data.
  ball->setFailedBlock(FailedBlock_);
  ball->setLoginData(loginData);
  ball->startTimer();
  // Runs last, after the caller has heard of the success.
  goBackToPreviousWindow();
}

void QZAlterLoginVC::qzLoginViewLoginFaildeMessage(const std::string& message, const std::string& code) {
  // The window stays open so the player can try again.
  if (FailedBlock_) FailedBlock_(message, code);
}

void QZAlterLoginVC::goBackToPreviousWindow() {
  auto window = keyWindow_;
  // A second call during the fade, or one without a window, does nothing.
  if (!window || closing_) return;
  closing_ = true;
  auto self = weakSelf<QZAlterLoginVC>();
  ui::View::animate(
      kFadeDuration, [window] { window->setBackgroundColor(ui::Color::clear()); },
      [self](bool) {
        auto screen = self.lock();
        if (!screen || !screen->keyWindow_) return;
        // Runs after the fade; by then the screen may already be gone, which the weak capture
        // allows for.
        screen->keyWindow_->setHidden(true);
        // The window, its navigation screen and this screen go together.
        screen->keyWindow_.reset();
      });
}

void QZAlterLoginVC::touchesBegan(const ui::Touches& touches) {
  QZBaseVC::touchesBegan(touches);
  if (auto form = loginView()) form->delayedSteps().cancelAll();
}
