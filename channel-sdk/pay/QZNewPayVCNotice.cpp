// The pay centre's result notice over the game, and the report to the game when it closes.
#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/pay/QZNewPayVC.h"
#include "channel-sdk/ui-kit/BVOWindowManager.h"
#include "channel-sdk/ui-kit/Extension.h"
#include "ui/Application.h"

namespace {

constexpr double kNoticeDim = 0.2;

}  // namespace

void QZNewPayVC::payWithFree() {
  setNoticeResult(std::nullopt, kPaid, kPaid);
  showNotice();
}

void QZNewPayVC::setNoticeResult(const std::optional<QZPayPlug::Error>& error, const std::string& status,
                                 const std::string& shown) {
  auto notice = noticeView();
  notice->setPayError(error);
  notice->setPayStatus(status);
  if (auto label = notice->statusL()) label->setText(shown);
}

void QZNewPayVC::showNotice() {
  auto cover = coverView();
  cover->addSubview(noticeView());
  if (auto window = BVOWindowManager::topWindow()) window->addSubview(cover);
}

const std::shared_ptr<ui::View>& QZNewPayVC::coverView() {
  if (coverView_) return coverView_;
  // The whole of the window the pay centre shows in: the notice covers the game, the pay
  // centre and its bar.
  auto window = view()->window();
  coverView_ = std::make_shared<ui::View>(window ? window->bounds() : view()->frame());
  coverView_->setBackgroundColor(ui::Color::black(kNoticeDim));
  return coverView_;
}

const std::shared_ptr<QZPayNoticeView>& QZNewPayVC::noticeView() {
  if (noticeView_) return noticeView_;
  noticeView_ = Extension::ViewFromXib<QZPayNoticeView>("QZPayNoticeView");
  if (!noticeView_) noticeView_ = std::make_shared<QZPayNoticeView>();
  noticeView_->setCenter(coverView()->bounds().center());
  auto weak = weakSelf<QZNewPayVC>();
  noticeView_->setGoToGameBlock([weak](const std::optional<QZPayPlug::Error>& error, const std::string& status) {
    if (auto self = weak.lock()) self->noticeClosed(error, status, false);
  });
  noticeView_->setGoToApplyBlock([weak](const std::optional<QZPayPlug::Error>& error, const std::string& status) {
    if (auto self = weak.lock()) self->noticeClosed(error, status, true);
  });
  return noticeView_;
}

void QZNewPayVC::noticeClosed(const std::optional<QZPayPlug::Error>& error, const std::string& status, bool apply) {
  auto self = shared_from_this();
  auto order = order_;
  coverView()->removeFromSuperview();
  popAction();
  if (error) order->reportFailure(status, kNoticeFailedCode);
  else order->reportSuccess(status);
  if (!apply) return;
  auto& app = ui::Application::shared();
  // Appended rather than added: gcc 12 takes `std::string(const char*) + literal` for a write out
  // of bounds when it sees the library's headers through the precompiled header.
  std::string box = QZApiConstants::kBoxScheme;
  box += QZApiConstants::kBoxFanli;
  if (app.canOpenURL(box)) app.openURL(box);
  else app.openURL(QZApiConstants::boxDownloadURL() + "?ag=" + ShareVale::sharedInstance()->chanelid());
}
