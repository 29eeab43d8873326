#pragma once
// The assistant panel's customer-service tab: the outside chat page (the setting
// "CustomerServicePage"), a feedback page sliding in over the panel, QQ links handed to the
// system, and copy links ("qeltcopy://...?text") that put their last part on the pasteboard.
// A scene of the "QZSuspendVC" storyboard. Main thread only.
#include <memory>
#include <string>

#include "channel-sdk/ui-kit/QZWebProgressLayer.h"
#include "ui/Button.h"
#include "ui/ViewController.h"
#include "web/PageView.h"

class QZSuServiceVC : public ui::ViewController, public web::PageViewDelegate {
 public:
  static constexpr const char* kCopyScheme = "qeltcopy://";
  static constexpr const char* kFeedbackTitle = "问题反馈";
  static constexpr double kProgressTop = 44;

  QZSuServiceVC();
  ~QZSuServiceVC() override;

  void viewDidLoad() override;
  void goBack();
  void goToFeedBackVC();
  void loadUrlWithStr(const std::string& address);
  void loadWebVcWithUrl(const std::string& url, const std::string& name);

  bool webViewShouldStartLoad(web::PageView& view, const web::NavigationAction& action) override;
  void webViewDidStartLoad(web::PageView& view) override;
  void webViewDidFinishLoad(web::PageView& view) override;
  void webViewDidFailLoad(web::PageView& view, const web::LoadError& error) override;

  std::shared_ptr<web::PageView> webView() const { return outlets().view<web::PageView>("webView"); }
  std::shared_ptr<ui::Button> backBtn() const { return outlets().view<ui::Button>("backBtn"); }
  std::shared_ptr<QZWebProgressLayer> progressLayer() const { return progressLayer_.lock(); }

  // The chat page's address (the setting) and the feedback page's (signed query).
  static std::string chatPageURL();
  static std::string feedbackURL();
  // What a copy link copies: the text after its last "?", as written; the whole address
  // when it has none.
  static std::string copiedText(const std::string& address);

 private:
  std::weak_ptr<QZWebProgressLayer> progressLayer_;
};
