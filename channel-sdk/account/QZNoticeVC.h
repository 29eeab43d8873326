#pragma once
// The login notice: a read-only text and a close button, shown as a child screen of the login
// window until the close button hands it to noticeHiddenBlock, which removes it. Main thread only.
#include <functional>
#include <memory>

#include "ui/TextView.h"
#include "ui/ViewController.h"

class QZNoticeVC : public ui::ViewController {
 public:
  using NoticeHiddenBlock = std::function<void(const std::shared_ptr<QZNoticeVC>& notice)>;

  QZNoticeVC();

  void viewDidLoad() override;
  // The close button.
  void doCloseBtnClick();

  std::shared_ptr<ui::TextView> textView() const { return textView_.lock(); }
  void setTextView(const std::shared_ptr<ui::TextView>& textView) { textView_ = textView; }
  const NoticeHiddenBlock& noticeHiddenBlock() const { return noticeHiddenBlock_; }
  void setNoticeHiddenBlock(NoticeHiddenBlock block) { noticeHiddenBlock_ = std::move(block); }

 private:
  std::weak_ptr<ui::TextView> textView_;
  NoticeHiddenBlock noticeHiddenBlock_;
};
