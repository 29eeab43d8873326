#pragma once
// The real-name form: a real name and an ID-card number go to the server, whose answer updates
// the minors' rules of the login reply the form was given. It shows its toasts inside itself and
// may be submitted again until the server accepts. Main thread only.
#include <memory>

#include "channel-sdk/account/BVORealNameDelegate.h"
#include "channel-sdk/api/LoginResult.h"
#include "ui/Button.h"
#include "ui/TextField.h"
#include "ui/View.h"

class BVORealNameView : public ui::View {
 public:
  // The frame the form is shown with.
  static constexpr double kWidth = 300;
  static constexpr double kHeight = 310;
  // The submit button when it spans the form alone.
  static constexpr double kWideButtonX = 18;
  static constexpr double kWideButtonWidth = 264;

  // The form from the bundle's interface file "BVORealNameView", or nullptr when it is missing.
  static std::shared_ptr<BVORealNameView> realNameView();

  BVORealNameView();
  std::string className() const override { return "BVORealNameView"; }

  void awakeFromNib() override;
  void touchesBegan(const ui::Touches& touches) override;
  void layoutSubviews() override;

  // Sends the name and number as they are typed.
  void btnClick();
  // Declines: the delegate hears of the form with the login reply unchanged.
  void cancelBtnClick();

  std::shared_ptr<BVORealNameDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<BVORealNameDelegate>& delegate) { delegate_ = delegate; }
  const std::shared_ptr<LoginResult>& reponse() const { return reponse_; }
  void setReponse(std::shared_ptr<LoginResult> reponse);

  std::shared_ptr<ui::View> nameView() const { return nameView_.lock(); }
  void setNameView(const std::shared_ptr<ui::View>& view) { nameView_ = view; }
  std::shared_ptr<ui::View> numberView() const { return numberView_.lock(); }
  void setNumberView(const std::shared_ptr<ui::View>& view) { numberView_ = view; }
  std::shared_ptr<ui::TextField> realNameF() const { return realNameF_.lock(); }
  void setRealNameF(const std::shared_ptr<ui::TextField>& field) { realNameF_ = field; }
  std::shared_ptr<ui::TextField> userNumberF() const { return userNumberF_.lock(); }
  void setUserNumberF(const std::shared_ptr<ui::TextField>& field) { userNumberF_ = field; }
  std::shared_ptr<ui::Button> btn() const { return btn_.lock(); }
  void setBtn(const std::shared_ptr<ui::Button>& button) { btn_ = button; }
  std::shared_ptr<ui::Button> refuseBtn() const { return refuseBtn_.lock(); }
  void setRefuseBtn(const std::shared_ptr<ui::Button>& button) { refuseBtn_ = button; }

 private:
  std::weak_ptr<BVORealNameDelegate> delegate_;
  std::shared_ptr<LoginResult> reponse_;
  std::weak_ptr<ui::View> nameView_;
  std::weak_ptr<ui::View> numberView_;
  std::weak_ptr<ui::TextField> realNameF_;
  std::weak_ptr<ui::TextField> userNumberF_;
  std::weak_ptr<ui::Button> btn_;
  std::weak_ptr<ui::Button> refuseBtn_;
};
