#pragma once
// The SDK's small screen helpers: images of its resource bundle, the empty-text test, a
// one-button alert and the openers of its web page and real-name form.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/Geometry.h"

namespace ui {
class Image;
class ViewController;
}  // namespace ui

class SWebViewControllerDelegate;
class SCertificateDelegate;

class SUtils {
 public:
  // The configuration of the web page, by its keys.
  struct WebViewConfig {
    std::shared_ptr<const ui::Image> closeButtonNormalImage;  // "closeButtonNormalImage"
    std::optional<std::string> webViewFrameString;            // "webViewFrameString", "{{x, y}, {w, h}}"
  };

  // What the web page screen is made with. Without a configuration the screen keeps its own
  // defaults; with one, the image is set and the frame too (the null rectangle when the
  // configuration names no frame).
  struct WebViewRequest {
    std::string url;
    bool configured = false;
    std::shared_ptr<const ui::Image> closeButtonNormalImage;
    ui::Rect webViewFrame = ui::Rect::null();
    std::weak_ptr<SWebViewControllerDelegate> delegate;
  };
  struct CertificationRequest {
    std::string uid;
    std::weak_ptr<SCertificateDelegate> delegate;
  };
  // The SDK's screens register how they are made (each from its own source file); until then
  // the openers log that the screen is not there and show nothing.
  using WebViewFactory = std::function<std::shared_ptr<ui::ViewController>(const WebViewRequest&)>;
  using CertificationFactory = std::function<std::shared_ptr<ui::ViewController>(const CertificationRequest&)>;
  static WebViewFactory webViewFactory();
  static CertificationFactory certificationFactory();
  static void setWebViewFactory(WebViewFactory factory);
  static void setCertificationFactory(CertificationFactory factory);

  // An image of the "SResources" bundle by name (ui::Image::named); nullptr when missing.
  static std::shared_ptr<ui::Image> imageFromBundle(const std::string& name);
  // True for no text and for the empty text.
  static bool isNilOrEmptyString(const std::optional<std::string>& text);
  // A system alert with one button, SLocalizedString("confirm"), that only closes it.
  static void showAlert(const std::string& title, const std::string& message);

  static void openWebView(const std::string& url);
  static void openWebView(const std::string& url, const std::optional<WebViewConfig>& config);
  static void openWebView(const std::string& url, const std::optional<WebViewConfig>& config,
                          std::weak_ptr<SWebViewControllerDelegate> delegate);
  static void showCertificationViewWithUid(const std::string& uid, std::weak_ptr<SCertificateDelegate> delegate);
};
