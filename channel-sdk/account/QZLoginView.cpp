#include "channel-sdk/account/QZLoginView.h"

#include "channel-sdk/account/BVORealNameView.h"
#include "channel-sdk/account/BVOSubNameVC.h"
#include "channel-sdk/account/QZNoticeVC.h"
#include "channel-sdk/api/QZLoginAPI.h"
#include "channel-sdk/core/QZPasswordStore.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/ui-kit/BVOMessage.h"
#include "channel-sdk/ui-kit/BundleImage.h"
#include "foundation/ClassRegistry.h"
#include "foundation/DispatchQueue.h"
#include "foundation/Format.h"
#include "foundation/Text.h"
#include "ui/AlertController.h"
#include "ui/InterfaceFile.h"

ORVANTA_REGISTER_CLASS(ui::View, QZLoginView);

namespace {

constexpr const char* kStoryboard = "QZUserShow";
constexpr const char* kIdleCodeTitle = "获取验证码";
constexpr double kSlideDistance = 600;
constexpr double kSlideDuration = 0.6;
const ui::Color kListGrey(0.9411764705882353, 0.9411764705882353, 0.9411764705882353, 1);
const ui::Rect kListFrame(18, 116, 264, 126);

std::size_t lengthOf(const std::shared_ptr<ui::TextField>& field) {
  return field ? foundation::utf16Length(field->text()) : 0;
}

std::string textOf(const std::shared_ptr<ui::TextField>& field) { return field ? field->text() : std::string(); }

void setText(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
  if (field) field->setText(text);
}

std::shared_ptr<const ui::InterfaceFile> storyboard() {
  return ui::InterfaceFile::named(kStoryboard, URLEncode::getBundlePath());
}

}  // namespace

QZLoginView::QZLoginView() {
  onAction("sendCode", [this](ui::Control& sender) { sendCode(sender); });
  onAction("regist", [this] { regist(); });
  onAction("phoneRegister", [this] { phoneRegister(); });
  onAction("accountRegister", [this] { accountRegister(); });
  onAction("backLogin", [this] { backLogin(); });
  onAction("changeBtn", [this] { changeBtn(); });
  onAction("gotoLoginAndQuickRegister", [this] { gotoLoginAndQuickRegister(); });
}

void QZLoginView::awakeFromNib() {
  auto self = weakSelf<QZLoginView>();
  for (const auto& field : {loginName(), loginPwd(), registerName(), registerpwd(), signCode()}) {
    if (field) field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self.lock()));
  }
}

// --- styles

void QZLoginView::setConstant(const std::shared_ptr<ui::LayoutConstraint>& c, double value) {
  if (c) c->setConstant(value);
}

void QZLoginView::connect(const std::shared_ptr<ui::Button>& button, const char* name,
                          void (QZLoginView::*action)(ui::Control&)) {
  if (!button) return;
  auto weak = weakSelf<QZLoginView>();
  // One registration per (form, action): switching styles again adds nothing.
  button->addTarget(this, name, ui::ControlEventTouchUpInside, [weak, action](ui::Control& sender) {
    if (auto self = weak.lock()) ((*self).*action)(sender);
  });
}

void QZLoginView::setUsingStyle(std::int32_t style) {
  UsingStyle_ = style;
  // A count the player leaves behind gives the button back, ready for the next number.
  if (auto button = sendCodeBtn(); button && button->stop()) {
    button->setEnabled(true);
    button->setTitle(kIdleCodeTitle);
  }
  if (style < Login || style > Registering) return;

  static constexpr double loginH[] = {310, 0, 0, 0, 0};
  static constexpr double registerHeight[] = {0, 310, 310, 0, 0};
  static constexpr double welcomeH[] = {0, 0, 0, 30, 30};
  static constexpr double progressHeight[] = {0, 0, 0, 85, 85};
  static constexpr double changeH[] = {0, 0, 0, 40, 0};
  setConstant(loginViewH(), loginH[style]);
  setConstant(registerH(), registerHeight[style]);
  setConstant(welcomeTitleH(), welcomeH[style]);
  setConstant(progressH(), progressHeight[style]);
  setConstant(changeBtnH(), changeH[style]);

  switch (style) {
    case Login:
      connect(accuntChange(), "btnUpOrDown:", &QZLoginView::btnUpOrDown);
      connect(showOrHiddenBtn(), "btnShowOrHidden:", &QZLoginView::btnShowOrHidden);
      dismissProgress();
      break;
    case AccountRegister:
    case PhoneRegister: {
      const bool phone = style == PhoneRegister;
      setConstant(signCodeH(), phone ? 45 : 0);
      setConstant(distace(), phone ? 20 : 50);
      setConstant(accountViewH(), phone ? 0 : 30);
      setConstant(iphoneViewH(), phone ? 30 : 0);
      if (auto label = state()) label->setText(phone ? "手机注册" : "账号注册");
      if (auto name = registerName()) {
        name->setPlaceholder(phone ? "请输入手机号码" : "6-12位字母或数字");
        name->setKeyboardType(phone ? ui::KeyboardType::NumberPad : ui::KeyboardType::Default);
      }
      if (phone) {
        if (auto code = signCode()) code->setKeyboardType(ui::KeyboardType::NumberPad);
      }
      if (auto icon = registerNameIconView()) {
        icon->setImage(BundleImage::named(phone ? "qelt_new_phone.png" : "qelt_new_user.png"));
      }
      setText(registerName(), "");
      setText(registerpwd(), "");
      if (phone) setText(signCode(), "");
      connect(selectBtn(), "btnSelectedOrUnselected:", &QZLoginView::btnSelectedOrUnselected);
      dismissProgress();
      break;
    }
    case LoggingIn:
      showProgress("正在登陆");
      if (auto label = tishiTitle()) label->setText(foundation::format("%s, 欢迎回来", currentUserName_.c_str()));
      break;
    case Registering:
      showProgress("正在注册");
      if (auto label = tishiTitle()) label->setText("");
      break;
    default: break;
  }
}

void QZLoginView::showProgress(const std::string& title) {
  dismissProgress();
  auto holder = progressView();
  if (!holder) return;
  auto indicator = QZProgressDP::initWithFrame(ui::Rect(0, 0, 144, 85));
  holder->addSubview(indicator);
  setDp(indicator);
  indicator->showWithTitle(title);
}

void QZLoginView::dismissProgress() {
  if (auto indicator = dp()) {
    indicator->dismiss();
    // Nothing else holds a dismissed indicator: it leaves with its dots.
    indicator->removeFromSuperview();
  }
  setDp(nullptr);
}

// --- input

bool QZLoginView::check() {
  auto fail = [this](const char* text) {
    toast(text);
    return false;
  };
  switch (UsingStyle_) {
    case Login:
      if (lengthOf(loginPwd()) == 0) return fail("密码不能为空");
      if (lengthOf(loginName()) == 0) return fail("用户名不能为空");
      return true;
    case AccountRegister:
      if (lengthOf(registerpwd()) < 6) return fail("密码不少于6位");
      if (lengthOf(registerName()) < 6) return fail("用户名不少于6位");
      if (!selectBtn() || !selectBtn()->isSelected()) return fail("请确认协议");
      return true;
    case PhoneRegister:
      if (lengthOf(registerpwd()) < 6) return fail("密码不少于6位");
      if (lengthOf(signCode()) == 0) return fail("验证码不能为空");
      if (lengthOf(registerName()) != 11) return fail("手机号码位数不对");
      if (!selectBtn() || !selectBtn()->isSelected()) return fail("请确认协议");
      return true;
    default: return true;
  }
}

void QZLoginView::toast(const std::string& text) { BVOMessage::showMessage(text, shared_from_this()); }

void QZLoginView::sendCode(ui::Control& /*sender*/) {
  endEditing(true);
  if (lengthOf(registerName()) != 11) {
    toast("请填写正确的手机号");
    return;
  }
  auto weak = weakSelf<QZLoginView>();
  QZLoginAPI::getAuthCodeWithPhoneNumber(
      textOf(registerName()),
      [weak](const std::shared_ptr<RegisterResult>& result) {
        auto self = weak.lock();
        if (!self) return;
        self->toast(result ? result->mesage() : std::string());
        auto button = self->sendCodeBtn();
        if (!button) return;
        button->setEnabled(false);
        button->setTitle(foundation::format("剩余%d秒", kSmsCountdownSeconds));
        button->start(
            kSmsCountdownSeconds,
            [](ui::CountdownButton& b, int left) { b.setTitle(foundation::format("剩余%d秒", left)); },
            [](ui::CountdownButton& b) {
              b.setEnabled(true);
              b.setTitle("重新获取");
            });
      },
      [weak](const std::string& message) {
        auto self = weak.lock();
        if (!self) return;
        self->toast(message);
        if (auto button = self->sendCodeBtn()) {
          button->setEnabled(true);
          button->setTitle(kIdleCodeTitle);
        }
      });
}

// --- buttons of the form

void QZLoginView::btnUpOrDown(ui::Control& sender) {
  if (sender.isSelected()) {
    if (auto list = tableView()) list->removeFromSuperview();
  } else {
    setUpAccountsSelectedUI();
  }
  sender.setSelected(!sender.isSelected());
}

void QZLoginView::setUpAccountsSelectedUI() {
  auto list = AccountTableView::init();
  list->setBackgroundColor(kListGrey);
  list->setFrame(kListFrame);
  list->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(weakSelf<QZLoginView>().lock()));
  addSubview(list);
  list->reloadData();
  setTableView(list);
}

void QZLoginView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
  table.deselectRowAtIndexPath(indexPath, true);
  auto list = tableView();
  if (!list || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= list->dataArray().size()) return;
  auto cell = table.cellForRowAtIndexPath(indexPath);
  if (cell) cell->textLabel()->setTextColor(ui::Color::redColor());
  const foundation::Value& entry = list->dataArray()[static_cast<std::size_t>(indexPath.row)];
  setText(loginName(), cell ? cell->textLabel()->text() : entry[0].get<std::string>());
  setText(loginPwd(), QZPasswordStore::passwordForRememberedEntry(entry).value_or(std::string()));
  if (auto button = accuntChange()) button->setSelected(false);
  list->removeFromSuperview();
}

void QZLoginView::btnShowOrHidden(ui::Control& sender) {
  if (auto field = loginPwd()) field->setSecureTextEntry(sender.isSelected());
  sender.setSelected(!sender.isSelected());
}

void QZLoginView::btnSelectedOrUnselected(ui::Control& sender) { sender.setSelected(!sender.isSelected()); }

void QZLoginView::regist() {
  setUsingStyle(PhoneRegister);
  endEditing(true);
}

void QZLoginView::phoneRegister() {
  setUsingStyle(PhoneRegister);
  endEditing(true);
}

void QZLoginView::accountRegister() {
  setUsingStyle(AccountRegister);
  endEditing(true);
}

void QZLoginView::backLogin() {
  setUsingStyle(Login);
  endEditing(true);
}

void QZLoginView::changeBtn() {
  setUsingStyle(Login);
  hud_.hide();
  delayedSteps_.cancelAll();
  // The login the player walked away from is over: its late replies change nothing.
  ++loginAttempt_;
}

void QZLoginView::touchesBegan(const ui::Touches& /*touches*/) { endEditing(true); }

bool QZLoginView::textFieldShouldReturn(ui::TextField& field) {
  field.resignFirstResponder();
  std::shared_ptr<ui::TextField> next;
  if (&field == loginName().get()) next = loginPwd();
  else if (&field == registerName().get()) {
    if (UsingStyle_ == PhoneRegister) next = signCode();
    else if (UsingStyle_ == AccountRegister) next = registerpwd();
  } else if (&field == signCode().get()) next = registerpwd();
  if (next) next->becomeFirstResponder();
  return true;
}

// --- login and registration

void QZLoginView::gotoLoginAndQuickRegister() {
  endEditing(true);
  const std::int32_t style = UsingStyle_;
  switch (style) {
    case Login:
      if (!check()) return;
      currentUserName_ = textOf(loginName());
      currenPwd_ = textOf(loginPwd());
      postLogin();
      return;
    case AccountRegister:
    case PhoneRegister: {
      if (!check()) return;
      setUsingStyle(Registering);
      currentUserName_ = textOf(registerName());
      currenPwd_ = textOf(registerpwd());
      auto weak = weakSelf<QZLoginView>();
      auto success = [weak, style](const std::shared_ptr<RegisterResult>& result) {
        if (auto self = weak.lock()) self->registrationFinished(style, result, nullptr);
      };
      auto failed = [weak, style](const std::string& message) {
        if (auto self = weak.lock()) self->registrationFinished(style, nullptr, &message);
      };
      if (style == AccountRegister) {
        QZLoginAPI::registerNewWithUsername(currentUserName_, currenPwd_, success, failed);
      } else {
        QZLoginAPI::registerNewWithPhoneNumber(currentUserName_, textOf(signCode()), currenPwd_, success, failed);
      }
      return;
    }
    default: return;
  }
}

void QZLoginView::registrationFinished(std::int32_t style, const std::shared_ptr<RegisterResult>& result,
                                       const std::string* failure) {
  if (failure) {
    toast(*failure);
    setUsingStyle(style);
    loginFailedMessage(*failure, "-8");
    return;
  }
  toast("注册成功");
  if (result) {
    currentUserName_ = result->userName();
    currenPwd_ = result->userPwd();
  }
  auto weak = weakSelf<QZLoginView>();
  foundation::DispatchQueue::main()->after(kRegisterToLogin, [weak] {
    if (auto self = weak.lock()) self->postLogin();
  });
}

void QZLoginView::postLogin() {
  const std::uint64_t attempt = ++loginAttempt_;
  setUsingStyle(LoggingIn);
  auto weak = weakSelf<QZLoginView>();
  QZLoginAPI::LonginWithUsername(
      currentUserName_, currenPwd_,
      [weak, attempt](const std::shared_ptr<LoginResult>& result) {
        auto self = weak.lock();
        if (!self || !self->isCurrent(attempt) || !result) return;
        auto vale = ShareVale::sharedInstance();
        if (!vale->setUserName(result->userName())) return self->accountNotKept();
        vale->setPassWord(result->urserPwd());
        if (!vale->setSid(result->sid())) return self->accountNotKept();
        vale->setIsRz(result->isck());
        vale->setLoginStyle(1);
        self->loginData_ = result;
        QZLoginView* form = self.get();
        self->delayedSteps_.after(kLoginToGame, [form] { form->initGameView(form->loginData_); });
      },
      [weak, attempt](const std::string& message, const std::string& code) {
        auto self = weak.lock();
        if (!self || !self->isCurrent(attempt)) return;
        self->toast(message);
        self->setUsingStyle(Login);
        self->loginFailedMessage(message, code);
      });
}

void QZLoginView::loginFailedMessage(const std::string& message, const std::string& code) {
  if (auto d = delegate()) d->qzLoginViewLoginFaildeMessage(message, code);
}

// Later requests (pay, role, user centre) name the stored account, so the game is told of a
// login only once the account it names is the stored one. The defaults refuse a value only for a
// size they could not read back, and log it; the player learns no more than from a reply that
// does not decode.
void QZLoginView::accountNotKept() {
  setHidden(false);  // behind the notice it was
  setUsingStyle(Login);
  toast(QZLoginAPI::kNoConnection);
  loginFailedMessage(QZLoginAPI::kNoConnection, QZLoginAPI::kNoConnectionCode);
}

// --- after the login

void QZLoginView::initGameView(const std::shared_ptr<LoginResult>& response) {
  if (response && response->rz() == "1") setUpRealNameViewWithResponse(response);
  else goNoticeViewWithResponse(response);
}

void QZLoginView::setUpRealNameViewWithResponse(const std::shared_ptr<LoginResult>& response) {
  auto alert = std::make_shared<ui::AlertController>("提示", "根据国家相关规定，需要用户进行实名认证");
  alert->setTitleStyle({ui::Font::systemFont(18), ui::Color::black()});
  alert->setMessageStyle({ui::Font::systemFont(15), ui::Color::darkGray()});
  auto weak = weakSelf<QZLoginView>();
  auto ok = ui::AlertAction::make("确定", ui::AlertActionStyle::Default, [weak, response](ui::AlertAction&) {
    auto self = weak.lock();
    if (!self) return;
    auto form = ::BVORealNameView::realNameView();
    if (!form) return;
    form->setTag(kRealNameTag);
    form->setReponse(response);
    form->setDelegate(std::static_pointer_cast<BVORealNameDelegate>(self));
    self->addSubview(form);
  });
  ok->setTitleTextColor(ui::Color::orange());
  alert->addAction(ok);
  if (auto presenter = viewController()) presenter->presentViewController(alert, true);
}

void QZLoginView::BVORealNameView(::BVORealNameView& /*view*/, const std::shared_ptr<LoginResult>& response) {
  goNoticeViewWithResponse(response);
}

std::shared_ptr<ui::ViewController> QZLoginView::viewController() const {
  for (auto v = superview(); v; v = v->superview()) {
    if (auto* controller = dynamic_cast<ui::ViewController*>(v->nextResponder())) return controller->shared_from_this();
  }
  return nullptr;
}

void QZLoginView::goNoticeViewWithResponse(const std::shared_ptr<LoginResult>& response) {
  loginData_ = response;
  hud_.showOver(shared_from_this(), kNoticeDim);
  const std::uint64_t attempt = loginAttempt_;
  auto weak = weakSelf<QZLoginView>();
  QZLoginAPI::GetNoticeWithSuccess(
      [weak, attempt](const std::shared_ptr<GetNotice>& notice) {
        auto self = weak.lock();
        if (!self || !self->isCurrent(attempt)) return;
        self->hud_.hide();
        auto vale = ShareVale::sharedInstance();
        // A notice seen before is shown again only when it asks to be; one with nothing to say never.
        // Ids compare by value, an empty one too; before any notice was shown none is seen.
        const auto shownId = vale->textIfSet(ShareVale::Text::NoticeId);
        const bool seen = notice && shownId && notice->noticeId() == *shownId;
        if (!notice || notice->contentIsNull() || (notice->status() != "1" && seen)) {
          self->initSubNameVC();
          return;
        }
        auto screen = std::dynamic_pointer_cast<QZNoticeVC>(
            storyboard() ? storyboard()->instantiateViewController("QZNoticeVC") : nullptr);
        auto parent = self->superview();
        auto presenter = self->viewController();
        if (!screen || !parent || !presenter) {
          self->initSubNameVC();
          return;
        }
        vale->setNoticeId(notice->noticeId());
        self->setHidden(true);
        parent->addSubview(screen->view());
        if (auto text = screen->textView()) text->setText(notice->content());
        presenter->addChildViewController(screen);
        screen->setNoticeHiddenBlock([weak](const std::shared_ptr<QZNoticeVC>& shown) {
          shown->view()->removeFromSuperview();
          shown->removeFromParentViewController();
          if (auto form = weak.lock()) form->initSubNameVC();
        });
      },
      [weak, attempt](const std::string& /*message*/, const std::string& /*code*/) {
        auto self = weak.lock();
        if (!self || !self->isCurrent(attempt)) return;
        self->hud_.hide();
        self->initSubNameVC();
      });
}

void QZLoginView::initSubNameVC() {
  auto file = storyboard();
  auto screen = std::dynamic_pointer_cast<BVOSubNameVC>(file ? file->instantiateViewController("BVOSubNameVC") : nullptr);
  if (screen) {
    screen->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    screen->setDelegate(std::static_pointer_cast<BVOSubNameVCDelegate>(weakSelf<QZLoginView>().lock()));
    if (auto presenter = viewController()) presenter->presentViewController(screen, true);
  }
  for (const auto& sub : std::vector(subviews())) {
    if (sub->tag() == kRealNameTag) sub->removeFromSuperview();
  }
}

void QZLoginView::slideAwayThen(std::function<void()> done) {
  auto weak = weakSelf<QZLoginView>();
  ui::View::animateWithSpring(
      kSlideDuration, 0, 0.75, 0, ui::AnimationCurveEaseIn,
      [weak] {
        if (auto self = weak.lock()) self->setTransform(ui::Transform::translation(0, kSlideDistance));
      },
      [weak, done = std::move(done)](bool) {
        if (weak.lock()) done();
      });
}

void QZLoginView::didSelectedBVOSubNameVCTableViewWithResponse(const std::shared_ptr<BVOSubNameModel>& response) {
  if (!response) return;
  if (!ShareVale::sharedInstance()->setSubUserName(response->username())) return accountNotKept();
  auto weak = weakSelf<QZLoginView>();
  slideAwayThen([weak, response] {
    auto self = weak.lock();
    if (!self) return;
    if (auto d = self->delegate())
      d->qzLoginViewLoginSuccessLogintime(response->login_time(), response->username(), response->sign(), self->loginData_);
    if (auto indicator = self->dp()) indicator->dismiss();
  });
}

void QZLoginView::goToGameWithResponse(const std::shared_ptr<LoginResult>& response) {
  if (!response) return;
  auto weak = weakSelf<QZLoginView>();
  slideAwayThen([weak, response] {
    auto self = weak.lock();
    if (!self) return;
    self->hud_.hide();
    if (auto d = self->delegate())
      d->qzLoginViewLoginSuccessLogintime(response->sinceTime(), response->userName(), response->sign(), response);
    if (auto indicator = self->dp()) indicator->dismiss();
  });
}

void QZLoginView::BVOSubNameVCLoginOut() {
  setHidden(false);
  setUsingStyle(Login);
  ShareVale::sharedInstance()->setLoginStyle(0);
}
