/*
 * The login and registration form: one view whose five styles are made by setting layout
 * constraint heights from per-style tables, so only the panel for the current style has height.
 * Buttons are wired by action name in the constructor and per style in setUsingStyle, and the text
 * fields report back here so Return moves focus along the form. check validates the current
 * style's fields in a fixed order and toasts the first problem; sendCode asks the server for an
 * SMS code and runs a countdown on its button. A dropdown of remembered accounts fills the name
 * and its stored password.
 */
#include "channel-sdk/account/QZLoginView.h"

#include "channel-sdk/api/QZLoginAPI.h"
#include "channel-sdk/core/QZPasswordStore.h"
#include "channel-sdk/ui-kit/BVOMessage.h"
#include "channel-sdk/ui-kit/BundleImage.h"
#include "foundation/ClassRegistry.h"
#include "foundation/Format.h"
#include "foundation/Text.h"

ORVANTA_REGISTER_CLASS(ui::View, QZLoginView);

namespace {

constexpr const char* kIdleCodeTitle = "获取验证码";
const ui::Color kListGrey(0.9411764705882353, 0.9411764705882353, 0.9411764705882353, 1);
const ui::Rect kListFrame(18, 116, 264, 126);

// Counts UTF-16 units, so "张三" counts 2; a missing field counts 0 and so fails every emptiness and
// minimum-length check.
std::size_t lengthOf(const std::shared_ptr<ui::TextField>& field) {
  return field ? foundation::utf16Length(field->text()) : 0;
}

void setText(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
  if (field) field->setText(text);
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
  // Any field missing from the interface file is skipped; the delegate set here is what brings
  // Return presses to textFieldShouldReturn.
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
    // The weak capture keeps the button from holding the form; a tap after the form is gone does
    // nothing.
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
  // An out-of-range style is still stored, but the layout stays as it was and check accepts
  // anything.
  if (style < Login || style > Registering) return;

  // Each table holds one entry per style and is indexed by the style's value. Tracing LoggingIn:
  // login 0, register 0, welcome 30, progress 85, change 40; Registering is the same except that
  // the change button gets 0.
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
      // Phone registration shows the 45-point code row with a 20-point gap and the phone row;
      // account registration hides the code row, uses a 50-point gap and shows the account row.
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
      // Switching between the two registrations starts from empty fields.
      setText(registerName(), "");
      setText(registerpwd(), "");
      if (phone) setText(signCode(), "");
      connect(selectBtn(), "btnSelectedOrUnselected:", &QZLoginView::btnSelectedOrUnselected);
      dismissProgress();
      break;
    }
    case LoggingIn:
      showProgress("正在登陆");
      // The name set through setCurrentUserName, as the auto-login does; "tom" gives "tom, 欢迎回来",
      // and an empty name gives ", 欢迎回来".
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
  // Dismisses any earlier indicator first, so at most one exists; without a holder view dp() stays
  // nullptr.
  dismissProgress();
  auto holder = progressView();
  if (!holder) return;
  // 85 points high, the same as the progress row's height in the loading styles.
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
  // Toasts the text and returns false, so each style stops at its first failed rule.
  auto fail = [this](const char* text) {
    toast(text);
    return false;
  };
  switch (UsingStyle_) {
    case Login:
      // The password is checked first: with both fields empty, only the password message appears.
      if (lengthOf(loginPwd()) == 0) return fail("密码不能为空");
      if (lengthOf(loginName()) == 0) return fail("用户名不能为空");
      return true;
    case AccountRegister:
      // Account registration needs at least 6 units in both the password and the name, plus the
      // ticked agreement box.
      if (lengthOf(registerpwd()) < 6) return fail("密码不少于6位");
      if (lengthOf(registerName()) < 6) return fail("用户名不少于6位");
      if (!selectBtn() || !selectBtn()->isSelected()) return fail("请确认协议");
      return true;
    case PhoneRegister:
      if (lengthOf(registerpwd()) < 6) return fail("密码不少于6位");
      if (lengthOf(signCode()) == 0) return fail("验证码不能为空");
      // The phone number must be exactly 11 units; the code only has to be non-empty.
      if (lengthOf(registerName()) != 11) return fail("手机号码位数不对");
      if (!selectBtn() || !selectBtn()->isSelected()) return fail("请确认协议");
      return true;
    // The two loading styles have no fields to check.
    default: return true;
  }
}

void QZLoginView::toast(const std::string& text) { BVOMessage::showMessage(text, shared_from_this()); }

void QZLoginView::sendCode(ui::Control& /*sender*/) {
  endEditing(true);
  // The same 11-unit rule that check applies to phone registration.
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
        // A null result toasts an empty message, but the countdown still starts.
        self->toast(result ? result->mesage() : std::string());
        auto button = self->sendCodeBtn();
        if (!button) return;
        button->setEnabled(false);
        // Set before start so the full count shows during the first second.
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
  // Selected means the list is showing: a tap removes it, otherwise a new list is built; the flag
  // flips afterwards.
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
  // The form becomes the list's delegate, so row taps arrive in tableViewDidSelectRowAtIndexPath
  // below.
  list->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(weakSelf<QZLoginView>().lock()));
  addSubview(list);
  list->reloadData();
  setTableView(list);
}

void QZLoginView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
  table.deselectRowAtIndexPath(indexPath, true);
  auto list = tableView();
  // A row outside the list's data is only deselected.
  if (!list || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= list->dataArray().size()) return;
  auto cell = table.cellForRowAtIndexPath(indexPath);
  if (cell) cell->textLabel()->setTextColor(ui::Color::redColor());
  const foundation::Value& entry = list->dataArray()[static_cast<std::size_t>(indexPath.row)];
  // The visible cell's label wins; without a cell, the entry's first element supplies the name.
  setText(loginName(), cell ? cell->textLabel()->text() : entry[0].get<std::string>());
  // An entry with no stored password leaves the password field empty.
  setText(loginPwd(), QZPasswordStore::passwordForRememberedEntry(entry).value_or(std::string()));
  // Clears the toggle so that the next tap on it opens the list again.
  if (auto button = accuntChange()) button->setSelected(false);
  list->removeFromSuperview();
}

void QZLoginView::btnShowOrHidden(ui::Control& sender) {
  // A selected button makes the field secure and an unselected one shows the text, so after the
  // flip selected means the password is visible.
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

// Return goes from the login name to its password; from the registration name to the code (phone)
// or the password (account); and from the code to the password. Password fields only end editing.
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

std::string QZLoginView::textOf(const std::shared_ptr<ui::TextField>& field) {
  // A missing field reads as an empty string.
  return field ? field->text() : std::string();
}
