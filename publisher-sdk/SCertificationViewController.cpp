/*
 * Builds the real-name certification form and sends what the player enters to the publisher API.
 * viewDidLoad swaps the controller's view for a dimmed scroll view and puts a white card at its
 * centre; the card holds a title, a close button, two tips, a name field, an ID field and a
 * confirm button. Confirm runs certificate, which checks the input and the uid, and then upload,
 * which posts "idcardadd". On success, upload tells the delegate and closes the window. The
 * text-field callbacks scroll the card while a field is being edited and limit what the ID field
 * accepts.
 */
#include "publisher-sdk/SCertificationViewController.h"

#include <string_view>

#include "foundation/Text.h"
#include "foundation/ValueText.h"
#include "publisher-sdk/SCertificateDelegate.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SError.h"
#include "publisher-sdk/SHUD.h"
#include "publisher-sdk/SHttpEntityBase.h"
#include "publisher-sdk/SHttpUtils.h"
#include "publisher-sdk/SLocalizedString.h"
#include "publisher-sdk/SUtils.h"
#include "publisher-sdk/SWindowManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace {

constexpr double kCardWidth = 300;
constexpr double kCardHeight = 240;
constexpr double kFieldX = 40;
constexpr double kFieldWidth = 220;
constexpr double kFieldHeight = 38;
constexpr double kFieldSpacing = 6;
constexpr double kNameFieldOffset = 50;
constexpr double kIdFieldOffset = 100;
constexpr std::size_t kIdLength = 18;

const ui::Color kTipGrey = ui::Color::fromRGB255(136, 136, 136);

ui::Color themeColor() {
  // The theme colours the title and the confirm button: the colour set in SDataCenter, or a fixed
  // default when none is set.
  return SDataCenter::getInstance()->certificationColor().value_or(ui::Color::fromRGB255(230, 41, 95));
}

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, const std::string& text, const ui::Font& font,
                                     const ui::Color& color) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setText(text);
  label->setFont(font);
  label->setTextColor(color);
  label->setTextAlignment(ui::TextAlignment::Center);
  return label;
}

// The field's frame under the view above it.
ui::Rect fieldBelow(const ui::View& above) {
  // Each field sits 6 points below the view above it. Worked through: the title ends at 50 and tip
  // 1 spans 52–65. Tip 2 spans 67–80, the name field 86–124, the ID field 130–168 and the confirm
  // button 174–212, all inside the card's 240-point height.
  return ui::Rect(kFieldX, above.frame().maxY() + kFieldSpacing, kFieldWidth, kFieldHeight);
}

// Runs registerOpener when this file's statics are initialised. The flag is never read, so
// [[maybe_unused]] keeps the compiler quiet.
[[maybe_unused]] const bool registered = [] {
  SCertificationViewController::registerOpener();
  return true;
}();

}  // namespace

void SCertificationViewController::registerOpener() {
  // The factory only makes the form and hands it the request's uid and delegate. The views are
  // built later, in viewDidLoad.
  SUtils::setCertificationFactory([](const SUtils::CertificationRequest& request) {
    auto form = std::make_shared<SCertificationViewController>();
    form->setUid(request.uid);
    form->setDelegate(request.delegate);
    return form;
  });
}

std::shared_ptr<SCertificationViewController> SCertificationViewController::self() {
  // shared_from_this works only while a shared_ptr owns the form, as the factory's make_shared
  // ensures. Without one it throws std::bad_weak_ptr, and viewDidLoad and
  // createTextFieldWithPlaceHolder both rely on it.
  return std::static_pointer_cast<SCertificationViewController>(shared_from_this());
}

void SCertificationViewController::viewDidLoad() {
  // The old view's frame is read before setView replaces it. The scroll view, and the card's
  // centre, take their size from it.
  const ui::Rect before = view()->frame();
  scrollView_ = std::make_shared<ui::ScrollView>(before);
  scrollView_->setContentSize(before.size);
  scrollView_->setBackgroundColor(ui::Color::black(0.6));
  setView(scrollView_);

  loginBackgroundView_ = std::make_shared<ui::View>(ui::Rect(0, 0, kCardWidth, kCardHeight));
  loginBackgroundView_->setBackgroundColor(ui::Color::white());
  loginBackgroundView_->setCornerRadius(5);
  loginBackgroundView_->setCenter({before.width() / 2, before.height() / 2});
  scrollView_->addSubview(loginBackgroundView_);

  const ui::Color theme = themeColor();
  headLabel_ = makeLabel(ui::Rect(0, 0, kCardWidth, 50), SLocalizedString("real_name_certificate"),
                         ui::Font::systemFont(20), theme);
  loginBackgroundView_->addSubview(headLabel_);

  // x 265 plus width 30 ends at 295, inside the 300-point card.
  closeButton_ = std::make_shared<ui::Button>(ui::Rect(265, 5, 30, 30));
  closeButton_->setImage(SUtils::imageFromBundle("close"));
  // The button actions capture a weak pointer. A strong one would let the form own itself through
  // its own buttons, and it would never be freed.
  std::weak_ptr<SCertificationViewController> weak = self();
  closeButton_->addAction(ui::ControlEventTouchUpInside, [weak](ui::Control&) {
    if (auto form = weak.lock()) form->onCloseButtonTapped();
  });
  loginBackgroundView_->addSubview(closeButton_);

  tipLabel1_ = makeLabel(ui::Rect(0, headLabel_->frame().maxY() + 2, kCardWidth, 13),
                         SLocalizedString("certificationTip1"), ui::Font::named("Arial", 13), kTipGrey);
  loginBackgroundView_->addSubview(tipLabel1_);
  tipLabel2_ = makeLabel(ui::Rect(0, tipLabel1_->frame().maxY() + 2, kCardWidth, 13),
                         SLocalizedString("certificationTip2"), ui::Font::systemFont(13), kTipGrey);
  loginBackgroundView_->addSubview(tipLabel2_);

  nameTextField_ = createTextFieldWithPlaceHolder(SLocalizedString("realName"));
  nameTextField_->setFrame(fieldBelow(*tipLabel2_));
  nameTextField_->setReturnKeyType(ui::ReturnKeyType::Next);
  loginBackgroundView_->addSubview(nameTextField_);

  idNumTextField_ = createTextFieldWithPlaceHolder(SLocalizedString("idNumber"));
  idNumTextField_->setFrame(fieldBelow(*nameTextField_));
  idNumTextField_->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
  idNumTextField_->setReturnKeyType(ui::ReturnKeyType::Done);
  loginBackgroundView_->addSubview(idNumTextField_);

  confirmButton_ = std::make_shared<ui::Button>(fieldBelow(*idNumTextField_));
  confirmButton_->setBackgroundColor(theme);
  confirmButton_->setTitle(SLocalizedString("certificateNow"));
  confirmButton_->setTitleColor(ui::Color::white());
  confirmButton_->titleLabel()->setFont(ui::Font::named("Arial", 20));
  confirmButton_->setCornerRadius(5);
  confirmButton_->addAction(ui::ControlEventTouchUpInside, [weak](ui::Control&) {
    if (auto form = weak.lock()) form->certificate();
  });
  loginBackgroundView_->addSubview(confirmButton_);
}

std::shared_ptr<ui::TextField> SCertificationViewController::createTextFieldWithPlaceHolder(
    const std::string& placeholder) {
  auto field = std::make_shared<ui::TextField>();
  field->setPlaceholder(placeholder);
  field->setTextColor(ui::Color::fromRGB255(136, 136, 136));
  field->setPlaceholderColor(ui::Color::fromRGB255(187, 187, 187));
  field->setFont(ui::Font::named("Arial", 16));
  field->setClearButtonMode(ui::TextFieldViewMode::Always);
  // An empty left view keeps the text off the rounded edge.
  field->setLeftView(std::make_shared<ui::View>(ui::Rect(0, 0, 10, 0)));
  field->setLeftViewMode(ui::TextFieldViewMode::Always);
  field->setBackgroundColor(ui::Color::fromRGB255(245, 245, 245));
  field->setCornerRadius(4);
  field->setBorderWidth(1);
  field->setBorderColor(ui::Color::clear());
  // The form is the delegate of both fields, so the textField callbacks below have to tell the
  // fields apart by pointer.
  field->setDelegate(self());
  return field;
}

void SCertificationViewController::onCloseButtonTapped() { SWindowManager::getInstance()->removeTopWindow(); }

void SCertificationViewController::certificate() {
  const std::string name = nameTextField_->text();
  const std::string idNumber = idNumTextField_->text();
  // Only the first failing check is reported, in this order: empty name, then empty ID, then a
  // malformed ID.
  const char* refusal = nullptr;
  if (name.empty()) refusal = "emptyRealName";
  else if (idNumber.empty()) refusal = "emptyIdNumber";
  else if (!checkIdentityCardNo(idNumber)) refusal = "invalidIDNumber";
  if (refusal) {
    SHUD::showErrorWithStatus(SLocalizedString(refusal));
    return;
  }
  if (uid_.empty()) {
    // Opened without a user: there is no one to certify, so nothing is sent.
    SHUD::showErrorWithStatus(SLocalizedString("error_login_fail"));
    return;
  }
  upload(name, idNumber);
}

void SCertificationViewController::upload(const std::string& name, const std::string& idNumber) {
  SHUD::showWithStatus(SLocalizedString("loading"));
  // The reply keeps the form alive until it has been handled, as the spinner's mask keeps the
  // player from closing it meanwhile.
  auto form = self();
  SHttpUtils::requestWithPath(
      "idcardadd", foundation::Value{{"uid", uid_}, {"name", name}, {"idcard", idNumber}},
      [form](const std::shared_ptr<SRequest>&, const foundation::Value& reply) {
        // When the envelope reports failure, its message (or an empty text) replaces the spinner.
        // The form stays open so the player can correct the input.
        SHttpEntityBase envelope(reply);
        if (!envelope.success()) {
          SHUD::showErrorWithStatus(envelope.message().value_or(""));
          return;
        }
        // The delegate is told before the window is removed. If the delegate is already gone, the
        // window is still closed.
        SHUD::dismiss();
        if (auto delegate = form->delegate_.lock()) {
          delegate->certificateSuccess(foundation::member(envelope.jsonData(), "real_name_status"));
        }
        SWindowManager::getInstance()->removeTopWindow();
      },
      [](const std::shared_ptr<SRequest>&, const std::shared_ptr<SError>& error) {
        // A null error still replaces the spinner, with an empty status.
        SHUD::showErrorWithStatus(error ? error->message() : std::string());
      });
}

bool SCertificationViewController::checkIdentityCardNo(const std::string& idNumber) const {
  // Length is counted in UTF-16 units, and only positions 6 and 10–13 are checked. Take
  // "123456198512250000": its length is 18, position 6 is '1', the month is "12" ≤ 12 and the day
  // is "25" ≤ 31, so it passes. A month of "13" fails. A part that starts with '0', such as "09",
  // passes without being parsed.
  if (foundation::utf16Length(idNumber) != kIdLength) return false;
  // Characters 7 to 10 are the year of birth, 11 and 12 the month, 13 and 14 the day.
  if (foundation::utf16At(idNumber, 6) == u'0') return false;
  auto within = [&](std::size_t at, std::int64_t most) {
    return foundation::utf16At(idNumber, at) == u'0' ||
           foundation::integerValue(foundation::utf16Substring(idNumber, at, 2)) <= most;
  };
  return within(10, 12) && within(12, 31);
}

void SCertificationViewController::scrollTo(double offset) {
  // Before viewDidLoad there is no scroll view, so the scroll is skipped.
  if (scrollView_) scrollView_->setContentOffset({0, offset}, true);
}

// Return on the name field moves focus to the ID field and keeps the 50-point offset. Return on
// the ID field closes editing and scrolls back to the top.
bool SCertificationViewController::textFieldShouldReturn(ui::TextField& textField) {
  if (&textField == nameTextField_.get()) {
    scrollTo(kNameFieldOffset);
    idNumTextField_->becomeFirstResponder();
  } else if (&textField == idNumTextField_.get()) {
    idNumTextField_->resignFirstResponder();
    scrollTo(0);
  }
  return true;
}

void SCertificationViewController::textFieldDidBeginEditing(ui::TextField& textField) {
  // The clear button is switched on here and off in textFieldDidEndEditing, so only the field
  // being edited shows one.
  textField.setClearButtonMode(ui::TextFieldViewMode::Always);
  if (&textField == nameTextField_.get()) scrollTo(kNameFieldOffset);
  else if (&textField == idNumTextField_.get()) scrollTo(kIdFieldOffset);
}

void SCertificationViewController::textFieldDidEndEditing(ui::TextField& textField) {
  // endEditing(true) on the scroll view makes any field inside it give up focus.
  scrollTo(0);
  textField.setClearButtonMode(ui::TextFieldViewMode::Never);
  if (scrollView_) scrollView_->endEditing(true);
}

bool SCertificationViewController::textField(ui::TextField& textField, ui::TextRange range,
                                             const std::string& replacement) {
  if (&textField != idNumTextField_.get()) return true;
  // A one-character deletion with no replacement (backspace) is always allowed, even on an
  // 18-character ID.
  if (range.length == 1 && replacement.empty()) return true;
  // The return key arrives here as a line break; it is no input and must reach
  // textFieldShouldReturn.
  if (replacement == "\n") return true;
  // length is measured before the change. 'X' is accepted only when 17 characters are already
  // present, so it can only be the 18th. With 5 characters typed, "X" is refused with an error; a
  // lowercase 'x' is always refused.
  const std::size_t length = foundation::utf16Length(textField.text());
  const std::string_view allowed = length == kIdLength - 1 ? "X0123456789" : "0123456789";
  if (replacement.find_first_not_of(allowed) != std::string::npos) {
    SHUD::showErrorWithStatus(SLocalizedString("invalidIDNumber"));
    return false;
  }
  // Below 18 the change goes through. At 18 or more, the text is cut to its first 18 units and the
  // change is refused.
  if (length < kIdLength) return true;
  textField.setText(foundation::utf16Substring(textField.text(), 0, kIdLength));
  return false;
}
