/*
 * Builds the SDK's web page screen and, during static initialisation, installs the factory that
 * SUtils::openWebView uses to make it. viewDidLoad creates a message web view with a viewport
 * script, sized by pageFrame. It makes this controller the view's navigation, UI and
 * script-message target, adds the close button, then loads the URL. Messages on the "call" handler
 * are parsed as JSON objects. When they carry an "action", it is passed with its "param" to the
 * weakly held delegate. The close button stops any load and asks SWindowManager to take the SDK
 * window away.
 */
#include "publisher-sdk/SWebViewController.h"

#include <algorithm>
#include <system_error>

#include "foundation/ValueText.h"
#include "net/JsonBody.h"
#include "publisher-sdk/SAppInfo.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SLog.h"
#include "publisher-sdk/SUtils.h"
#include "publisher-sdk/SWebViewControllerDelegate.h"
#include "publisher-sdk/SWindowManager.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace {

// Pay pages made for phones often lack a viewport; without one they render at desktop width.
constexpr const char* kViewportScript =
    "var meta = document.createElement('meta'); meta.setAttribute('name', 'viewport'); "
    "meta.setAttribute('content', 'width=device-width'); "
    "document.getElementsByTagName('head')[0].appendChild(meta);";

// Used both when registering the handler in viewDidLoad and when checking incoming message names,
// so the two always agree.
constexpr const char* kMessageHandlerName = "call";

// Runs during this file's static initialisation, so the opener is installed without any explicit
// call. The bool itself is never read.
[[maybe_unused]] const bool registered = [] {
  SWebViewController::registerOpener();
  return true;
}();

}  // namespace

void SWebViewController::registerOpener() {
  SUtils::setWebViewFactory([](const SUtils::WebViewRequest& request) {
    auto screen = std::make_shared<SWebViewController>();
    screen->setUrl(request.url);
    // Without a configuration the screen keeps a null frame and no image; pageFrame and
    // addCloseButton then supply the defaults.
    if (request.configured) {
      screen->setCloseButtonNormalImage(request.closeButtonNormalImage);
      screen->setWebViewFrame(request.webViewFrame);
    }
    screen->setDelegate(request.delegate);
    return screen;
  });
}

// Requires the controller to be owned by a shared_ptr, as the factory's make_shared arranges. A
// controller not held that way cannot produce one here.
std::shared_ptr<SWebViewController> SWebViewController::self() {
  return std::static_pointer_cast<SWebViewController>(shared_from_this());
}

// A non-empty explicit frame wins. Otherwise the view's bounds are ordered by the app's direction.
// Bounds of 844×390 with direction 1 give (0, 0, 390, 844). Any other direction, or no app info,
// gives (0, 0, 844, 390).
ui::Rect SWebViewController::pageFrame() {
  if (!webViewFrame_.isEmpty()) return webViewFrame_;
  const ui::Size size = view()->bounds().size;
  const double shorter = std::min(size.width, size.height), longer = std::max(size.width, size.height);
  auto appInfo = SDataCenter::getInstance()->appInfo();
  const bool portrait = appInfo && appInfo->direction() == 1;
  return portrait ? ui::Rect(0, 0, shorter, longer) : ui::Rect(0, 0, longer, shorter);
}

void SWebViewController::viewDidLoad() {
  view()->setBackgroundColor(ui::Color::black(0.6));

  web::WebViewConfiguration configuration;
  // Injected at document end, when the head the script appends its meta tag to already exists.
  configuration.userScripts.push_back({kViewportScript, web::InjectionTime::AtDocumentEnd, true});
  configuration.allowsInlineMediaPlayback = true;
  configuration.mediaPlaybackRequiresUserAction = true;
  configuration.allowsPictureInPictureMediaPlayback = true;
  configuration.minimumFontSize = 0;
  configuration.javaScriptEnabled = true;
  configuration.javaScriptCanOpenWindowsAutomatically = true;

  // One shared pointer is taken here and registered as the script-message handler, the navigation
  // delegate and the UI delegate.
  auto screen = self();
  webView_ = std::make_shared<web::MessageWebView>(pageFrame(), configuration);
  webView_->addScriptMessageHandler(screen, kMessageHandlerName);
  webView_->setOpaque(false);
  webView_->setBackgroundColor(ui::Color::clear());
  webView_->setBounces(false);
  webView_->setShowsVerticalScrollIndicator(false);
  webView_->setUserInteractionEnabled(true);
  webView_->setNavigationDelegate(screen);
  webView_->setUIDelegate(screen);
  view()->addSubview(webView_);
  addCloseButton();

  // Loading starts only after the close button is on the web view. The delegate hears "did load"
  // right after the request is issued, not when the page finishes.
  webView_->loadRequest(url_);
  if (auto delegate = delegate_.lock()) delegate->onWebViewControllerDidLoad();
}

void SWebViewController::addCloseButton() {
  // Fallback order is the configured image, then the bundle's "btn_close". With neither, the
  // button gets size 0×0 at the right edge.
  std::shared_ptr<const ui::Image> image = closeButtonNormalImage_;
  if (!image) image = SUtils::imageFromBundle("btn_close");
  const ui::Size imageSize = image ? image->size() : ui::Size{};
  // Top-right corner of the web view. A 375-wide web view with a 44×44 image gives the frame (331,
  // 0, 44, 44).
  auto button = std::make_shared<ui::Button>(
      ui::Rect(webView_->frame().width() - imageSize.width, 0, imageSize.width, imageSize.height));
  button->setImage(image);
  // The action holds a weak pointer. The button is owned by the web view, which this controller
  // owns, so a strong capture would keep the controller alive through a cycle.
  std::weak_ptr<SWebViewController> weak = self();
  button->addAction(ui::ControlEventTouchUpInside, [weak](ui::Control&) {
    if (auto screen = weak.lock()) screen->onCloseButtonTapped();
  });
  webView_->addSubview(button);
}

void SWebViewController::viewDidDisappear(bool animated) {
  ui::ViewController::viewDidDisappear(animated);
  if (auto delegate = delegate_.lock()) delegate->onWebViewControllerDidDisappear();
}

void SWebViewController::onCloseButtonTapped() {
  // Only a load still in progress is stopped, before the window holding the page is removed.
  if (webView_ && webView_->isLoading()) webView_->stopLoading();
  SWindowManager::getInstance()->removeTopWindow();
}

void SWebViewController::userContentController(web::MessageWebView&, const web::ScriptMessage& message) {
  // Every message is logged before any check, including messages for other handlers. A body that
  // is not text is printed as "(not a text)".
  SLog::write("script message name:" + message.name + " body:" + message.body.value_or("(not a text)") +
              " frame:" + message.pageURL);
  // Only a text can be read; a page that posts another kind of value is ignored like one that
  // posts a text that is not JSON.
  if (message.name != kMessageHandlerName || !message.body) return;
  std::error_code notAnObject;
  // A body that does not parse yields no object and the message is dropped. The error code is not
  // read afterwards.
  auto object = net::parseJsonBody(*message.body, true, notAnObject);
  if (!object) return;
  const foundation::Value& action = foundation::member(*object, "action");
  // A missing action drops the message. A missing param is still forwarded, as null.
  if (action.is_null()) return;
  if (auto delegate = delegate_.lock()) {
    // Only a live delegate is told. Once it is gone, messages are still logged and parsed but go
    // nowhere.
    delegate->onWebViewControllerReceivedJavaScript(action, foundation::member(*object, "param"));
  }
}
