/*
 * Two web screens share one helper, sceneWebView. It takes the scene's web view by outlet name, or
 * makes one sized to the screen's view. Each screen creates its web view lazily on first access
 * and becomes its delegate. The agreement screen adds a spinner tagged kIndicatorTag before
 * loading and stops it when the load finishes or fails. The forgotten-password screen loads its
 * address in viewDidLoad and pops without animation.
 */
#include "channel-sdk/usercenter/panel/QZLoginWebPages.h"

#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/ui-kit/BundleImage.h"
#include "foundation/ClassRegistry.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

ORVANTA_REGISTER_CLASS(ui::ViewController, QZShowHTMLVC);
ORVANTA_REGISTER_CLASS(ui::ViewController, QZForgetPasswordVC);

namespace {

// The scene's web view of that outlet, or one made to fill the screen's view.
std::shared_ptr<web::PageView> sceneWebView(ui::ViewController& screen, const std::string& outlet) {
  if (auto found = screen.outlets().view<web::PageView>(outlet)) return found;
  // A web view made here takes the view's bounds at the moment it is made.
  auto made = std::make_shared<web::PageView>(screen.view()->bounds());
  screen.view()->addSubview(made);
  return made;
}

}  // namespace

const std::shared_ptr<web::PageView>& QZShowHTMLVC::WebView() {
  if (!webView_) {
    webView_ = sceneWebView(*this, "WebView");
    webView_->setDelegate(std::dynamic_pointer_cast<QZShowHTMLVC>(shared_from_this()));
  }
  return webView_;
}

void QZShowHTMLVC::viewDidLoad() {
  QZBaseVC::viewDidLoad();
  // WebView() makes sure the web view exists and has its delegate before anything is loaded.
  WebView()->setBounces(false);
  loadurl(QZApiConstants::baseURL() + QZApiConstants::kAgreement);
  SetBarTitleViewWithTitle("用户协议", BundleImage::named(URLEncode::getImagePath("QZ_User_Protocol")));
  hiddenNavBar(false);
}

void QZShowHTMLVC::loadurl(const std::string& address) {
  const ui::Rect screen = ui::Screen::main()->bounds();
  auto indicator = std::make_shared<ui::ActivityIndicatorView>();
  indicator->setColor(ui::Color::redColor());
  indicator->setTag(kIndicatorTag);
  // Example: on a 375 by 667 screen the frame starts at (137.5, 253.5), so the 100-point spinner
  // is centred across and 30 points above the middle.
  indicator->setFrame(ui::Rect(screen.width() / 2 - 50, screen.height() / 2 - 80, 100, 100));
  indicator->startAnimating();
  // The spinner is added before the load starts, so a finish or failure callback can find it by
  // its tag.
  view()->addSubview(indicator);
  WebView()->loadRequest(address);
}

void QZShowHTMLVC::stopIndicator() {
  // Found by tag; it is stopped, not removed from the view.
  if (auto indicator = std::dynamic_pointer_cast<ui::ActivityIndicatorView>(view()->viewWithTag(kIndicatorTag))) {
    indicator->stopAnimating();
  }
}

void QZShowHTMLVC::webViewDidFinishLoad(web::PageView&) { stopIndicator(); }
// A failed load also stops the spinner, so it does not keep spinning.
void QZShowHTMLVC::webViewDidFailLoad(web::PageView&, const web::LoadError&) { stopIndicator(); }

const std::shared_ptr<web::PageView>& QZForgetPasswordVC::web() {
  if (!web_) {
    web_ = sceneWebView(*this, "web");
    web_->setDelegate(std::dynamic_pointer_cast<QZForgetPasswordVC>(shared_from_this()));
  }
  return web_;
}

void QZForgetPasswordVC::viewWillAppear(bool animated) {
  QZBaseVC::viewWillAppear(animated);
  // The bar is shown each time the screen appears, not only on first load.
  hiddenNavBar(false);
}

void QZForgetPasswordVC::viewDidLoad() {
  QZBaseVC::viewDidLoad();
  SetBarTitleViewWithTitle("忘记密码", BundleImage::named(URLEncode::getImagePath("QZ_ForgetPwd_Icon")));
  web()->loadRequest(QZApiConstants::forgetPasswordURL());
}

void QZForgetPasswordVC::popAction() {
  // Without a navigation controller, back does nothing.
  if (auto nav = navigationController()) nav->popViewController(false);
}
