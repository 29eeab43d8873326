#include "channel-sdk/account/QZNoticeVC.h"

#include <foundation/ClassRegistry.h>

ORVANTA_REGISTER_CLASS(ui::ViewController, QZNoticeVC);

QZNoticeVC::QZNoticeVC() { onAction("doCloseBtnClick", [this] { doCloseBtnClick(); }); }

void QZNoticeVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  if (!textView()) setTextView(outlets().view<ui::TextView>("textView"));
  if (auto text = textView()) text->setEditable(false);
}


void QZNoticeVC::doCloseBtnClick() {
  // The block may drop the last owner of this screen; keep it alive through the call.
  auto self = std::static_pointer_cast<QZNoticeVC>(shared_from_this());
  if (auto block = noticeHiddenBlock_) block(self);
}
