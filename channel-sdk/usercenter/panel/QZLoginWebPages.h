#pragma once
// The two channel web pages of the login screens, each a base screen with the navigation bar
// shown: the user agreement (a red spinner until the page has loaded) and the forgotten-password
// page (its back leaves without animation). The login form's agreement line and its
// forgotten-password button push them onto the login window's navigation, through transitions
// of the login storyboard, whose scenes give them their web view ("WebView", "web"); for a screen
// made in code the web view fills the screen. Main thread only.
#include <memory>
#include <string>

#include "channel-sdk/ui-kit/QZBaseVC.h"
#include "ui/ActivityIndicatorView.h"
#include "web/PageView.h"

class QZShowHTMLVC : public QZBaseVC, public web::PageViewDelegate {
 public:
  static constexpr int kIndicatorTag = 101;

  void viewDidLoad() override;
  void loadurl(const std::string& address);

  void webViewDidFinishLoad(web::PageView& view) override;
  void webViewDidFailLoad(web::PageView& view, const web::LoadError& error) override;

  const std::shared_ptr<web::PageView>& WebView();

 private:
  void stopIndicator();
  std::shared_ptr<web::PageView> webView_;
};

class QZForgetPasswordVC : public QZBaseVC, public web::PageViewDelegate {
 public:
  void viewWillAppear(bool animated) override;
  void viewDidLoad() override;
  void popAction() override;

  const std::shared_ptr<web::PageView>& web();

 private:
  std::shared_ptr<web::PageView> web_;
};
