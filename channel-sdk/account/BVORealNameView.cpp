#include "channel-sdk/account/BVORealNameView.h"

#include <foundation/ClassRegistry.h>

#include "channel-sdk/ui-kit/BVOMessage.h"
#include "channel-sdk/ui-kit/Extension.h"
#include "channel-sdk/api/QZLoginAPI.h"
#include "channel-sdk/core/ShareVale.h"
#include "foundation/DispatchQueue.h"
#include "ui/Color.h"

ORVANTA_REGISTER_CLASS(ui::View, BVORealNameView);

namespace {
constexpr double kCornerRadius = 5;
// The step between the server's answer and the delegate hearing of it, so the toast is read.
constexpr double kResultDelay = 1.0;
}  // namespace

BVORealNameView::BVORealNameView() {
  onAction("btnClick", [this] { btnClick(); });
  onAction("cancelBtnClick", [this] { cancelBtnClick(); });
}

std::shared_ptr<BVORealNameView> BVORealNameView::realNameView() {
  auto view = Extension::ViewFromXib<BVORealNameView>("BVORealNameView");
  if (view) view->setFrame(ui::Rect(0, 0, kWidth, kHeight));
  return view;
}

void BVORealNameView::setReponse(std::shared_ptr<LoginResult> reponse) {
  reponse_ = std::move(reponse);
  setNeedsLayout();
}

void BVORealNameView::awakeFromNib() {
  ui::View::awakeFromNib();
  const auto& found = outlets();
  setNameView(found.view("nameView"));
  setNumberView(found.view("numberView"));
  setRealNameF(found.view<ui::TextField>("realNameF"));
  setUserNumberF(found.view<ui::TextField>("userNumberF"));
  setBtn(found.view<ui::Button>("btn"));
  setRefuseBtn(found.view<ui::Button>("refuseBtn"));
  for (const auto& row : {numberView(), nameView()}) {
    if (!row) continue;
    Extension::setLayerCornerRadius(*row, kCornerRadius);
    Extension::setLayerBorderWidth(*row, 1, ui::Color::gray(2.0 / 3.0));
  }
  for (const auto& button : {btn(), refuseBtn()}) {
    if (button) Extension::setLayerCornerRadius(*button, kCornerRadius);
  }
}

void BVORealNameView::touchesBegan(const ui::Touches& /*touches*/) { endEditing(true); }

void BVORealNameView::layoutSubviews() {
  ui::View::layoutSubviews();
  if (!reponse_ || !reponse_->isMustRZ()) return;
  if (auto refuse = refuseBtn()) refuse->setHidden(true);
  if (auto submit = btn()) {
    Extension::setX(*submit, kWideButtonX);
    Extension::setWidth(*submit, kWideButtonWidth);
  }
}

void BVORealNameView::btnClick() {
  endEditing(true);
  const auto nameField = realNameF();
  const auto numberField = userNumberF();
  auto weak = weakSelf<BVORealNameView>();
  QZLoginAPI::postRealNameToServerWithRealName(
      nameField ? nameField->text() : std::string(), numberField ? numberField->text() : std::string(),
      [weak](const std::shared_ptr<rzResult>& result) {
        auto self = weak.lock();
        if (!self || !result) return;
        BVOMessage::showMessage(result->mesage(), self);
        foundation::DispatchQueue::main()->after(kResultDelay, [weak, result] {
          auto form = weak.lock();
          if (!form) return;
          auto delegate = form->delegate();
          if (!delegate) return;
          ShareVale::sharedInstance()->setIsRz(result->rzStatus());
          // A form opened without a login reply still reports the server's rules.
          if (!form->reponse_) form->reponse_ = std::make_shared<LoginResult>();
          form->reponse_->setIsMustRZ(result->isMustRZ());
          form->reponse_->setLmitTime(result->lmitTime());
          form->reponse_->setRzStatus(result->rzStatus());
          form->setNeedsLayout();
          delegate->BVORealNameView(*form, form->reponse_);
        });
      },
      [weak](const std::string& message) {
        if (auto self = weak.lock()) BVOMessage::showMessage(message, self);
      });
}

void BVORealNameView::cancelBtnClick() {
  if (auto delegate = this->delegate()) delegate->BVORealNameView(*this, reponse_);
}
