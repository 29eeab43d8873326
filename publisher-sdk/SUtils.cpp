/*
 * Holds the two screen factories that the SDK screens install, and uses them to open the web page
 * and the real-name form in the SDK window. Beside these are small helpers for bundle images, the
 * empty-text test and a one-button alert. Both factories live in function-local statics guarded by
 * one mutex. The getters return copies, so an opener calls its factory outside the lock. Opening
 * builds a request from the caller's arguments and asks the installed factory for a controller. A
 * non-null controller goes to SWindowManager; with no factory, or a null result, the opener only
 * logs.
 */
#include "publisher-sdk/SUtils.h"

#include <mutex>

#include "foundation/Bundle.h"
#include "publisher-sdk/SLocalizedString.h"
#include "publisher-sdk/SLog.h"
#include "publisher-sdk/SWindowManager.h"
#include "ui/AlertView.h"
#include "ui/Image.h"
#include "ui/ViewController.h"

namespace {

// Guards both factories. Each getter and setter holds it only while copying or assigning, never
// while a factory runs.
std::mutex factoriesMutex;
// A function-local static is constructed on first call, so a setter reached during another file's
// static initialisation still finds a constructed object to assign to.
SUtils::WebViewFactory& installedWebViewFactory() {
  static SUtils::WebViewFactory factory;
  return factory;
}
SUtils::CertificationFactory& installedCertificationFactory() {
  static SUtils::CertificationFactory factory;
  return factory;
}

}  // namespace

SUtils::WebViewFactory SUtils::webViewFactory() {
  std::lock_guard lock(factoriesMutex);
  return installedWebViewFactory();
}

SUtils::CertificationFactory SUtils::certificationFactory() {
  std::lock_guard lock(factoriesMutex);
  return installedCertificationFactory();
}

void SUtils::setWebViewFactory(WebViewFactory factory) {
  std::lock_guard lock(factoriesMutex);
  installedWebViewFactory() = std::move(factory);
}

void SUtils::setCertificationFactory(CertificationFactory factory) {
  std::lock_guard lock(factoriesMutex);
  installedCertificationFactory() = std::move(factory);
}

std::shared_ptr<ui::Image> SUtils::imageFromBundle(const std::string& name) {
  auto main = foundation::Bundle::main();
  // A missing main bundle and a missing "SResources" sub-bundle both give nullptr; no other bundle
  // is searched.
  auto bundle = main ? main->subBundle("SResources") : nullptr;
  return bundle ? ui::Image::named(name, *bundle) : nullptr;
}

bool SUtils::isNilOrEmptyString(const std::optional<std::string>& text) { return !text || text->empty(); }

void SUtils::showAlert(const std::string& title, const std::string& message) {
  auto alert = std::make_shared<ui::AlertView>(title, message, std::weak_ptr<ui::AlertViewDelegate>(),
                                               SLocalizedString("confirm"));
  alert->show();
}

// The shorter overloads forward with no configuration and an empty delegate, so every path builds
// its request in one place.
void SUtils::openWebView(const std::string& url) { openWebView(url, std::nullopt, {}); }

void SUtils::openWebView(const std::string& url, const std::optional<WebViewConfig>& config) {
  openWebView(url, config, {});
}

void SUtils::openWebView(const std::string& url, const std::optional<WebViewConfig>& config,
                         std::weak_ptr<SWebViewControllerDelegate> delegate) {
  WebViewRequest request;
  request.url = url;
  if (config) {
    request.configured = true;
    request.closeButtonNormalImage = config->closeButtonNormalImage;
    // A configuration without a frame text still marks the request configured. The screen is then
    // handed the null rectangle together with the image.
    request.webViewFrame = config->webViewFrameString ? ui::rectFromString(*config->webViewFrameString) : ui::Rect::null();
  }
  request.delegate = std::move(delegate);
  // Copied under the lock and called after it is released. A factory that itself installs a
  // factory therefore does not block on factoriesMutex.
  WebViewFactory factory = webViewFactory();
  auto screen = factory ? factory(request) : nullptr;
  // Either no factory is installed or the factory returned null. Nothing is shown and the existing
  // window is left as it is.
  if (!screen) {
    SLog::write("the SDK web page is not available");
    return;
  }
  SWindowManager::getInstance()->setRootController(screen);
}

void SUtils::showCertificationViewWithUid(const std::string& uid, std::weak_ptr<SCertificateDelegate> delegate) {
  CertificationFactory factory = certificationFactory();
  // The request is {uid, delegate}. The same no-factory and null-result rule applies as in
  // openWebView.
  auto screen = factory ? factory({uid, std::move(delegate)}) : nullptr;
  if (!screen) {
    SLog::write("the real-name form is not available");
    return;
  }
  SWindowManager::getInstance()->setRootController(screen);
}
