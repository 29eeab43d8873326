#pragma once
// The result notice of a web page or wallet payment: the text the player sees, the outcome the
// game will hear when the notice closes, a back-to-game and an apply button. Made from the
// channel bundle's nib "QZPayNoticeView"; main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "channel-sdk/pay/QZPayPlug.h"
#include "ui/Label.h"
#include "ui/View.h"

class QZPayNoticeView : public ui::View {
 public:
  // The error (none: the payment counts as paid) and the message of the outcome.
  using NoticeBlock = std::function<void(const std::optional<QZPayPlug::Error>& error, const std::string& status)>;

  QZPayNoticeView();
  std::string className() const override { return "QZPayNoticeView"; }

  const std::optional<QZPayPlug::Error>& payError() const { return payError_; }
  void setPayError(std::optional<QZPayPlug::Error> error) { payError_ = std::move(error); }
  const std::string& payStatus() const { return payStatus_; }
  void setPayStatus(std::string status) { payStatus_ = std::move(status); }
  std::shared_ptr<ui::Label> statusL() const { return statusL_.lock(); }
  void setStatusL(const std::shared_ptr<ui::Label>& label) { statusL_ = label; }
  const NoticeBlock& goToGameBlock() const { return goToGameBlock_; }
  void setGoToGameBlock(NoticeBlock block) { goToGameBlock_ = std::move(block); }
  const NoticeBlock& goToApplyBlock() const { return goToApplyBlock_; }
  void setGoToApplyBlock(NoticeBlock block) { goToApplyBlock_ = std::move(block); }

  // Rounded corners of radius 5.
  void awakeFromNib() override;
  // Back to the game: the notice leaves, then goToGameBlock hears the outcome.
  void doCancel();
  // Apply: goToApplyBlock hears the outcome (the notice leaves with its cover).
  void doGo();

 private:
  std::optional<QZPayPlug::Error> payError_;
  std::string payStatus_;
  std::weak_ptr<ui::Label> statusL_;
  NoticeBlock goToGameBlock_;
  NoticeBlock goToApplyBlock_;
};
