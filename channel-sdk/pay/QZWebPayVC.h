#pragma once
// The web payment page: shows the payment page the channel server returned for a web page
// payment and hands control back to the pay centre when the player comes back to the app or
// leaves the page with the back button. The page never leaves by itself: the pay centre's
// return callback removes it. Only http and https addresses are loaded. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "channel-sdk/ui-kit/QZBaseVC.h"
#include "foundation/NotificationCenter.h"
#include "ui/ActivityIndicatorView.h"
#include "web/PageView.h"

class QZWebPayVC : public QZBaseVC, public web::PageViewDelegate {
 public:
  using WebViewCallBack = std::function<void(const std::shared_ptr<QZWebPayVC>& page)>;

  QZWebPayVC() = default;
  ~QZWebPayVC() override;

  // The payment page's address, as the server gave it.
  const std::string& url() const { return url_; }
  void setUrl(std::string url) { url_ = std::move(url); }
  // The official WeChat page, which insists on its own request (see loadUrl).
  bool isGFWXH5() const { return isGFWXH5_; }
  void setIsGFWXH5(bool v) { isGFWXH5_ = v; }
  const WebViewCallBack& webViewCallBack() const { return webViewCallBack_; }
  void setWebViewCallBack(WebViewCallBack callback) { webViewCallBack_ = std::move(callback); }

  void viewDidLoad() override;
  // The pay centre's return callback hears this page.
  void cancelBtnClick();
  // Made on first use: the red spinner in the middle of the screen, and the page's web view.
  const std::shared_ptr<ui::ActivityIndicatorView>& avi();
  const std::shared_ptr<web::PageView>& webView();
  // The official WeChat page: its address with what an address cannot hold escaped, by GET
  // with the channel's Referer and a 60-second time-out; any other page: the address as given.
  void loadUrl();

  bool webViewShouldStartLoad(web::PageView& view, const web::NavigationAction& action) override;
  void webViewDidStartLoad(web::PageView& view) override;
  void webViewDidFinishLoad(web::PageView& view) override;
  void webViewDidFailLoad(web::PageView& view, const web::LoadError& error) override;

  bool shouldAutorotate() const override { return false; }
  ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override {
    return ui::InterfaceOrientation::Portrait;
  }
  // The back button returns to the pay centre through the callback, like coming back to the app.
  void popAction() override;

  // The address with spaces, controls, non-ASCII bytes and the characters no address may hold
  // percent-escaped (UTF-8); escapes already in it ("%3A") stay as they are.
  static std::string escapedAddress(const std::string& address);

 private:
  std::string url_;
  bool isGFWXH5_ = false;
  WebViewCallBack webViewCallBack_;
  std::shared_ptr<web::PageView> webView_;
  std::shared_ptr<ui::ActivityIndicatorView> avi_;
  foundation::NotificationCenter::Token becomeActive_ = 0;
};
