#pragma once
// The real-name certification form: the player's name and ID-card number, checked here and
// uploaded to the publisher API as "idcardadd". Shown in the SDK window; main thread.
#include <memory>
#include <string>

#include "ui/TextField.h"
#include "ui/ViewController.h"

namespace ui {
class Button;
class Label;
class ScrollView;
class View;
}  // namespace ui

class SCertificateDelegate;

class SCertificationViewController : public ui::ViewController, public ui::TextFieldDelegate {
 public:
  // Makes SUtils::showCertificationViewWithUid open this form (done once at start-up).
  static void registerOpener();

  // Builds the form on a dimmed scroll view that replaces the screen's view.
  void viewDidLoad() override;
  void onCloseButtonTapped();
  // The confirm action: checks the input and uploads it.
  void certificate();
  // Length 18 with a plausible year, month and day.
  bool checkIdentityCardNo(const std::string& idNumber) const;
  std::shared_ptr<ui::TextField> createTextFieldWithPlaceHolder(const std::string& placeholder);

  bool textFieldShouldReturn(ui::TextField& textField) override;
  void textFieldDidBeginEditing(ui::TextField& textField) override;
  void textFieldDidEndEditing(ui::TextField& textField) override;
  // The ID field's input filter; every other field takes every change.
  bool textField(ui::TextField& textField, ui::TextRange range, const std::string& replacement) override;
  unsigned preferredScreenEdgesDeferringSystemGestures() const override { return ui::RectEdgeAll; }

  const std::string& uid() const { return uid_; }
  void setUid(std::string uid) { uid_ = std::move(uid); }
  std::weak_ptr<SCertificateDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<SCertificateDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  void setScrollView(std::shared_ptr<ui::ScrollView> v) { scrollView_ = std::move(v); }
  const std::shared_ptr<ui::View>& loginBackgroundView() const { return loginBackgroundView_; }
  void setLoginBackgroundView(std::shared_ptr<ui::View> v) { loginBackgroundView_ = std::move(v); }
  const std::shared_ptr<ui::Label>& headLabel() const { return headLabel_; }
  void setHeadLabel(std::shared_ptr<ui::Label> v) { headLabel_ = std::move(v); }
  const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
  void setCloseButton(std::shared_ptr<ui::Button> v) { closeButton_ = std::move(v); }
  const std::shared_ptr<ui::Label>& tipLabel1() const { return tipLabel1_; }
  void setTipLabel1(std::shared_ptr<ui::Label> v) { tipLabel1_ = std::move(v); }
  const std::shared_ptr<ui::Label>& tipLabel2() const { return tipLabel2_; }
  void setTipLabel2(std::shared_ptr<ui::Label> v) { tipLabel2_ = std::move(v); }
  const std::shared_ptr<ui::TextField>& nameTextField() const { return nameTextField_; }
  void setNameTextField(std::shared_ptr<ui::TextField> v) { nameTextField_ = std::move(v); }
  const std::shared_ptr<ui::TextField>& idNumTextField() const { return idNumTextField_; }
  void setIdNumTextField(std::shared_ptr<ui::TextField> v) { idNumTextField_ = std::move(v); }
  const std::shared_ptr<ui::Button>& confirmButton() const { return confirmButton_; }
  void setConfirmButton(std::shared_ptr<ui::Button> v) { confirmButton_ = std::move(v); }
  // The form makes none.
  const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
  void setBackButton(std::shared_ptr<ui::Button> v) { backButton_ = std::move(v); }

 private:
  std::shared_ptr<SCertificationViewController> self();
  void scrollTo(double offset);
  void upload(const std::string& name, const std::string& idNumber);

  std::string uid_;
  std::weak_ptr<SCertificateDelegate> delegate_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::View> loginBackgroundView_;
  std::shared_ptr<ui::Label> headLabel_;
  std::shared_ptr<ui::Button> closeButton_;
  std::shared_ptr<ui::Label> tipLabel1_;
  std::shared_ptr<ui::Label> tipLabel2_;
  std::shared_ptr<ui::TextField> nameTextField_;
  std::shared_ptr<ui::TextField> idNumTextField_;
  std::shared_ptr<ui::Button> confirmButton_;
  std::shared_ptr<ui::Button> backButton_;
};
