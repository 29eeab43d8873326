/*
 * Shows the customer-service chat page in a web view and routes what it links to. Copy links put
 * their text on the pasteboard, QQ links go to the system, and the feedback button opens a web
 * page over the panel. The progress line and cache switches come from the QZPanelWeb helpers it
 * shares with QZSuWebVC.
 */
#include "channel-sdk/usercenter/panel/QZSuServiceVC.h"

#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/ui-kit/BVOMessage.h"
#include "channel-sdk/usercenter/panel/QZSubPage.h"
#include "channel-sdk/usercenter/panel/QZSuWebVC.h"
#include "foundation/ClassRegistry.h"
#include "foundation/Pasteboard.h"
#include "foundation/Settings.h"

ORVANTA_REGISTER_CLASS(ui::ViewController, QZSuServiceVC);

QZSuServiceVC::QZSuServiceVC() {
  onAction("goBack", [this] { goBack(); });
  onAction("goToFeedBackVC", [this] { goToFeedBackVC(); });
}

// Leaving the tab clears the engine's shared web cache.
QZSuServiceVC::~QZSuServiceVC() { QZPanelWeb::clearSharedCache(); }

std::string QZSuServiceVC::chatPageURL() { return foundation::Settings::text("CustomerServicePage"); }

std::string QZSuServiceVC::feedbackURL() {
  return QZApiConstants::baseURL() + QZApiConstants::kFeedback + URLEncode::getWebViewURLArgument();
}

std::string QZSuServiceVC::copiedText(const std::string& address) {
  const auto last = address.rfind('?');
  // For example, an address ending in "?a?b" copies "b".
  return last == std::string::npos ? address : address.substr(last + 1);
}

void QZSuServiceVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  if (auto back = backBtn()) back->setHidden(true);
  if (auto web = webView()) {
    web->setDelegate(std::dynamic_pointer_cast<QZSuServiceVC>(shared_from_this()));
    web->setBounces(false);
  }
  loadUrlWithStr(chatPageURL());
}

void QZSuServiceVC::loadUrlWithStr(const std::string& address) {
  if (auto web = webView()) web->loadRequest(address);
}

void QZSuServiceVC::goBack() {
  auto web = webView();
  if (!web || !web->canGoBack()) return;
  web->goBack();
  if (auto back = backBtn()) back->setHidden(true);
}

void QZSuServiceVC::goToFeedBackVC() { loadWebVcWithUrl(feedbackURL(), kFeedbackTitle); }

void QZSuServiceVC::loadWebVcWithUrl(const std::string& url, const std::string& name) {
  QZSubPage::openWebPage(*this, url, name);
}

bool QZSuServiceVC::webViewShouldStartLoad(web::PageView&, const web::NavigationAction& action) {
  const std::string& address = action.url;
  // A copy link is matched anywhere in the address and the page still proceeds, since this method
  // returns true for every address; other addresses are handed off only when they are QQ links.
  if (address.find(kCopyScheme) != std::string::npos) {
    BVOMessage::showMessage("复制成功", view());
    foundation::Pasteboard::general()->setString(copiedText(address));
  } else {
    QZPanelWeb::openAppLink(address);
  }
  return true;
}

void QZSuServiceVC::webViewDidStartLoad(web::PageView&) {
  // Each load adds a new line; only a weak pointer is kept, so the line lives as long as the view
  // holds it.
  progressLayer_ = QZPanelWeb::startLine(*view(), kProgressTop);
}

void QZSuServiceVC::webViewDidFinishLoad(web::PageView&) {
  if (auto line = progressLayer()) line->finishedLoad();
  // Caching is switched off again after every finished load.
  QZPanelWeb::switchOffCaches();
}

void QZSuServiceVC::webViewDidFailLoad(web::PageView&, const web::LoadError&) {
  if (auto line = progressLayer()) line->finishedLoad();
}
