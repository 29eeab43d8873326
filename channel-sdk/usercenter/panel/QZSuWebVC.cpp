/*
 * Holds the panel's web helpers and the web page that slides in over the panel. The page loads
 * url_ once its view loads and draws a progress line for each load. It sends QQ links to the
 * system and, when a link carries the identity-check mark on the channel's own host, posts
 * kRzNotification for the home page. Closing goes through the remove block set by whoever opened
 * the page, once the page's history runs out.
 */
#include "channel-sdk/usercenter/panel/QZSuWebVC.h"

#include "channel-sdk/core/QZApiConstants.h"
#include "channel-sdk/usercenter/panel/QZSubPage.h"
#include "foundation/ClassRegistry.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Text.h"
#include "foundation/UserDefaults.h"
#include "ui/Application.h"
#include "web/Engine.h"
#include "web/PageDocument.h"

ORVANTA_REGISTER_CLASS(ui::ViewController, QZSuWebVC);

namespace QZPanelWeb {

namespace {
constexpr double kLineWidth = 300;
constexpr double kLineHeight = 2;
}  // namespace

std::shared_ptr<QZWebProgressLayer> startLine(ui::View& view, double top) {
  auto line = QZWebProgressLayer::layerWithFrame(ui::Rect(0, top, kLineWidth, kLineHeight));
  view.addSubview(line);
  line->startLoad();
  return line;
}

bool openAppLink(const std::string& address) {
  // Either scheme may appear anywhere in the address; the return value tells callers whether the
  // address was handed to the system.
  if (address.find("mqq://") == std::string::npos && address.find("mqqapi://") == std::string::npos) return false;
  ui::Application::shared().openURL(address);
  return true;
}

void switchOffCaches() {
  auto defaults = foundation::UserDefaults::standard();
  // Writes the three WebKit cache preferences and syncs them at once.
  defaults->setObject("WebKitCacheModelPreferenceKey", 0);
  defaults->setObject("WebKitDiskImageCacheEnabled", false);
  defaults->setObject("WebKitOfflineWebApplicationCacheEnabled", false);
  defaults->synchronize();
}

void clearSharedCache() { web::Engine::clearSharedCache(); }

}  // namespace QZPanelWeb

QZSuWebVC::QZSuWebVC() {
  onAction("goBack", [this] { goBack(); });
  onAction("removeClick", [this] { removeClick(); });
}

QZSuWebVC::~QZSuWebVC() { QZPanelWeb::clearSharedCache(); }

void QZSuWebVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  auto web = webView();
  if (!web) return;
  web->setDelegate(std::dynamic_pointer_cast<QZSuWebVC>(shared_from_this()));
  web->setBounces(false);
  web->loadRequest(url_);
}

void QZSuWebVC::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  QZSubPage::slideIn(*this);
}

void QZSuWebVC::goBack() {
  auto web = webView();
  // Back walks the page's history first; the page closes only when there is nothing left to go
  // back to.
  if (web && web->canGoBack()) {
    web->goBack();
    return;
  }
  removeClick();
}

void QZSuWebVC::removeClick() {
  if (removeBlock_) removeBlock_(shared_from_this());
}

bool QZSuWebVC::isIdentifySuccess(const std::string& address) {
  if (address.find(kIdentifyMarker) == std::string::npos) return false;
  // The mark may sit anywhere in the address, but only its origin decides.
  const std::string origin = web::originOf(address);
  const auto sep = origin.find("://");
  if (sep == std::string::npos) return false;
  const std::string scheme = origin.substr(0, sep);
  if (scheme != "http" && scheme != "https") return false;
  // The host is what follows "://". A bracketed host keeps everything up to its "]", so
  // "[::1]:8080" gives "[::1]", while "h:8443" gives "h". A "[" with no "]" leaves an empty host,
  // which never matches.
  std::string host = origin.substr(sep + 3);
  if (!host.empty() && host.front() == '[') {
    host = host.substr(0, host.find(']') + 1);
  } else if (auto port = host.find(':'); port != std::string::npos) {
    host.erase(port);
  }
  const std::string channel = foundation::lowercased(QZApiConstants::channelHostName());
  // The channel host is lowercased before the exact comparison; an empty channel host matches
  // nothing.
  return !channel.empty() && host == channel;
}

bool QZSuWebVC::webViewShouldStartLoad(web::PageView&, const web::NavigationAction& action) {
  const std::string& address = action.url;
  // A QQ link returns before the mark check, and the method returns true for every address.
  if (QZPanelWeb::openAppLink(address)) return true;
  if (address.find(kIdentifyMarker) != std::string::npos) {
    if (isIdentifySuccess(address)) {
      foundation::NotificationCenter::defaultCenter().post(kRzNotification);
    } else {
      // Only the user page on the channel's own host may report a finished identity check.
      foundation::log("QZSuWebVC: an identity-check mark outside the channel's web host is ignored: {}", address);
    }
  }
  return true;
}

void QZSuWebVC::webViewDidStartLoad(web::PageView&) {
  progressLayer_ = QZPanelWeb::startLine(*view(), kProgressTop);
}

void QZSuWebVC::webViewDidFinishLoad(web::PageView& page) {
  if (auto line = progressLayer()) line->finishedLoad();
  if (auto label = titleL()) {
    if (!name_.empty()) {
      label->setText(name_);
    } else {
      // The title arrives later, so the weak capture skips pages that are already gone; a missing
      // result becomes empty text.
      page.evaluateScript("document.title", [weak = weakSelf<QZSuWebVC>()](const web::ScriptResult& result) {
        auto self = weak.lock();
        auto title = self ? self->titleL() : nullptr;
        if (title) title->setText(result.value.value_or(""));
      });
    }
  }
  QZPanelWeb::switchOffCaches();
}

void QZSuWebVC::webViewDidFailLoad(web::PageView&, const web::LoadError&) {
  if (auto line = progressLayer()) line->finishedLoad();
}
