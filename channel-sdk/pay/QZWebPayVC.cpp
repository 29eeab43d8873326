/*
 * Loads the server's payment address into a web view under a spinner once the view loads. It sends
 * the page back to the pay centre's callback each time the app becomes active again or the back
 * button is pressed. loadUrl rejects anything but http and https addresses. The official WeChat
 * page gets an escaped address, a GET with the channel's Referer and a time-out. Every later
 * navigation inside the page is allowed, and load events only log or stop the spinner.
 */
#include "channel-sdk/pay/QZWebPayVC.h"

#include <cctype>

#include "channel-sdk/core/QZApiConstants.h"
#include "foundation/Log.h"
#include "foundation/Text.h"
#include "ui/Application.h"
#include "ui/Screen.h"

namespace {

// Seconds; only the official WeChat page's request uses it.
constexpr double kOfficialPageTimeout = 60;

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Only pages from the web are shown inside the app: an address of another scheme (a local
// file, script) from a broken or hostile reply is not loaded.
bool isWebAddress(const std::string& address) {
  const std::string lower = foundation::lowercased(address);
  return foundation::startsWith(lower, "http://") || foundation::startsWith(lower, "https://");
}

}  // namespace

QZWebPayVC::~QZWebPayVC() {
  // The token stays 0 until viewDidLoad registers, so a page that never loaded has no observer to
  // remove.
  if (becomeActive_) foundation::NotificationCenter::defaultCenter().removeObserver(becomeActive_);
  foundation::log("web销毁了");
}

void QZWebPayVC::viewDidLoad() {
  QZBaseVC::viewDidLoad();
  becomeActive_ = foundation::NotificationCenter::defaultCenter().addObserver(
      ui::Application::didBecomeActiveNotification, nullptr,
      [weak = weakSelf<QZWebPayVC>()](const foundation::Notification&) {
        if (auto self = weak.lock()) self->cancelBtnClick();
      });
  view()->setBackgroundColor(ui::Color::white());
  // The web view goes in before loadUrl adds the spinner, so the spinner sits above the page.
  view()->addSubview(webView());
  loadUrl();
}

void QZWebPayVC::cancelBtnClick() {
  if (!webViewCallBack_) return;
  auto self = std::static_pointer_cast<QZWebPayVC>(shared_from_this());
  // The callback is copied and the page is held through self, so the callback can replace the
  // stored callback or remove the page while it runs.
  WebViewCallBack callback = webViewCallBack_;
  callback(self);
}

const std::shared_ptr<ui::ActivityIndicatorView>& QZWebPayVC::avi() {
  if (avi_) return avi_;
  const ui::Rect screen = ui::Screen::main()->bounds();
  avi_ = std::make_shared<ui::ActivityIndicatorView>();
  // The spinner is 100 by 100 and centred across. Its top is at half height minus 80, so its
  // centre sits 30 points above the screen's middle.
  avi_->setFrame(ui::Rect(screen.width() * 0.5 - 50, screen.height() * 0.5 - 80, 100, 100));
  avi_->setColor(ui::Color(1, 0, 0, 1));
  return avi_;
}

const std::shared_ptr<web::PageView>& QZWebPayVC::webView() {
  if (webView_) return webView_;
  webView_ = std::make_shared<web::PageView>(view()->bounds());
  webView_->setBackgroundColor(ui::Color::white());
  webView_->setDelegate(weakSelf<QZWebPayVC>());
  return webView_;
}

void QZWebPayVC::loadUrl() {
  // The spinner shows before the address check, and only a finished load stops it.
  view()->addSubview(avi());
  avi()->startAnimating();
  if (!isWebAddress(url_)) {
    foundation::log("加载失败");
    return;
  }
  web::URLRequest request(url_);
  if (isGFWXH5_) {
    request.url = escapedAddress(url_);
    request.method = "GET";
    request.headers = {{"Referer", QZApiConstants::wxReferer()}};
    request.timeoutInterval = kOfficialPageTimeout;
  }
  webView()->loadRequest(request);
}

bool QZWebPayVC::webViewShouldStartLoad(web::PageView&, const web::NavigationAction&) { return true; }

void QZWebPayVC::webViewDidStartLoad(web::PageView&) { foundation::log("开始加载"); }

void QZWebPayVC::webViewDidFinishLoad(web::PageView&) { avi()->stopAnimating(); }

void QZWebPayVC::webViewDidFailLoad(web::PageView&, const web::LoadError&) { foundation::log("加载失败"); }

void QZWebPayVC::popAction() { cancelBtnClick(); }

std::string QZWebPayVC::escapedAddress(const std::string& address) {
  static const std::string kNeverInAddress = " \"<>\\^`{|}";
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < address.size(); ++i) {
    const auto byte = static_cast<unsigned char>(address[i]);
    // A % counts as an escape only when two hex digits follow it; i + 2 < size keeps the lookahead
    // inside the text.
    const bool keptEscape =
        address[i] == '%' && i + 2 < address.size() && isHex(address[i + 1]) && isHex(address[i + 2]);
    // Each byte is judged alone, so a UTF-8 é (C3 A9) becomes %C3%A9. For example, "a b%3A%zz"
    // gives "a%20b%3A%25zz": the space becomes %20, the full escape %3A stays, and the lone %
    // becomes %25.
    if (byte < 0x21 || byte >= 0x7F || kNeverInAddress.find(address[i]) != std::string::npos ||
        (address[i] == '%' && !keptEscape)) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += address[i];
    }
  }
  return out;
}
