#include "channel-sdk/pay/QZPayNoticeView.h"

#include <foundation/ClassRegistry.h>

ORVANTA_REGISTER_CLASS(ui::View, QZPayNoticeView);

QZPayNoticeView::QZPayNoticeView() {
  onAction("doCancel", [this] { doCancel(); });
  onAction("doGo", [this] { doGo(); });
}

void QZPayNoticeView::awakeFromNib() {
  ui::View::awakeFromNib();
  if (!statusL()) setStatusL(outlets().view<ui::Label>("statusL"));
  setCornerRadius(5);
  setClipsToBounds(true);
}

void QZPayNoticeView::doCancel() {
  if (!goToGameBlock_) return;
  // Leaving the tree may drop the last owner of this notice: keep it through the call.
  auto self = shared_from_this();
  removeFromSuperview();
  NoticeBlock block = goToGameBlock_;
  block(payError_, payStatus_);
}

void QZPayNoticeView::doGo() {
  if (!goToApplyBlock_) return;
  auto self = shared_from_this();
  NoticeBlock block = goToApplyBlock_;
  block(payError_, payStatus_);
}
