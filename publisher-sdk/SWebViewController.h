#pragma once
// The SDK's web page: a page with a close button in its top right corner, whose script can
// post {"action", "param"} messages to the "call" handler. Shown in the SDK window; main thread.
#include <memory>
#include <string>

#include "ui/Geometry.h"
#include "ui/ViewController.h"
#include "web/MessageWebView.h"

namespace ui {
class Button;
class Image;
}  // namespace ui

class SWebViewControllerDelegate;

class SWebViewController : public ui::ViewController,
                           public web::NavigationDelegate,
                           public web::UIDelegate,
                           public web::ScriptMessageHandler {
 public:
  // Makes the SUtils openWebView operations open this screen (done once at start-up).
  static void registerOpener();

  // Builds the web view and the close button, and loads url.
  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;
  void onCloseButtonTapped();
  // A message the page posted to a handler of the web view.
  void userContentController(web::MessageWebView& webView, const web::ScriptMessage& message);
  unsigned preferredScreenEdgesDeferringSystemGestures() const override { return ui::RectEdgeAll; }

  void didReceiveScriptMessage(web::MessageWebView& webView, const web::ScriptMessage& message) override {
    userContentController(webView, message);
  }

  const std::string& url() const { return url_; }
  void setUrl(std::string url) { url_ = std::move(url); }
  // Null or empty: the whole screen, with the sides ordered by the app's direction.
  const ui::Rect& webViewFrame() const { return webViewFrame_; }
  void setWebViewFrame(const ui::Rect& frame) { webViewFrame_ = frame; }
  // None: the bundle image "btn_close".
  const std::shared_ptr<const ui::Image>& closeButtonNormalImage() const { return closeButtonNormalImage_; }
  void setCloseButtonNormalImage(std::shared_ptr<const ui::Image> image) { closeButtonNormalImage_ = std::move(image); }
  std::weak_ptr<SWebViewControllerDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<SWebViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<web::MessageWebView>& webView() const { return webView_; }
  void setWebView(std::shared_ptr<web::MessageWebView> webView) { webView_ = std::move(webView); }
  // Stays empty: the close button lives on the web view only.
  const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
  void setCloseButton(std::shared_ptr<ui::Button> button) { closeButton_ = std::move(button); }
  bool bCloseWebView() const { return bCloseWebView_; }
  void setBCloseWebView(bool close) { bCloseWebView_ = close; }

 private:
  std::shared_ptr<SWebViewController> self();
  ui::Rect pageFrame();
  void addCloseButton();

  std::string url_;
  ui::Rect webViewFrame_ = ui::Rect::null();
  std::shared_ptr<const ui::Image> closeButtonNormalImage_;
  std::weak_ptr<SWebViewControllerDelegate> delegate_;
  std::shared_ptr<web::MessageWebView> webView_;
  std::shared_ptr<ui::Button> closeButton_;
  bool bCloseWebView_ = false;
};
