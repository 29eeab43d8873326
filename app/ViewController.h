#pragma once
// The one screen of the app: the game page full screen, the page's bridge into the SDK
// (SJsToClient) and the SDK's results back to the page (SClientToJs).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"
#include "ui/Image.h"
#include "ui/ViewController.h"
#include "web/PageView.h"

// What the page reaches as SJsToClient: call(text) with one JSON text.
class SJSToClientDelegate : public web::ScriptObject {
 public:
  void call(const std::optional<std::string>& text) override = 0;
};

class ViewController : public ui::ViewController, public web::PageViewDelegate, public SJSToClientDelegate {
 public:
  // The path of the game page on the game's web host.
  static constexpr const char* kGamePagePath = "/v1/channel/index/641/101802/";
  // The name under which the screen is exported into the page.
  static constexpr const char* kScriptObjectName = "SJsToClient";

  ViewController();
  ~ViewController() override;

  const std::shared_ptr<web::PageView>& webView() const { return webView_; }
  void setWebView(std::shared_ptr<web::PageView> webView) { webView_ = std::move(webView); }
  // Run once, right after the SDK was started.
  const std::function<void()>& initSuccessBlock() const { return initSuccessBlock_; }
  void setInitSuccessBlock(std::function<void()> block) { initSuccessBlock_ = std::move(block); }

  // The page view, the game page, the code-to-action map and the SDK's module callback.
  void viewDidLoad() override;
  // Every finished load exports the screen into the page; the first one also starts the SDK.
  void webViewDidFinishLoad(web::PageView& webView) override;
  // One page call, on the page's script thread.
  void call(const std::optional<std::string>& text) override;
  // Sends one JSON text to the page's SClientToJs, always later on the main queue.
  void SClientToJs(const std::string& json);
  // Compact JSON of a message; "{}" when it cannot be written.
  std::string jsonStringFromDictionary(const foundation::Value& dictionary) const;
  // The image redrawn at size (points) at the main screen's scale.
  std::shared_ptr<ui::Image> imageResize(const std::shared_ptr<ui::Image>& image, ui::Size size) const;
  bool prefersStatusBarHidden() const override { return true; }
  // The platform plug-in decides; without an answer the screen turns.
  bool shouldAutorotate() const override;

  // The game page's address and origin ("scheme://host[:port]") from the settings.
  static std::string gamePageURL();
  static std::string gamePageOrigin();

  // Tests: let the next finished load start the SDK again, as in a fresh process.
  static void resetForTests();

 private:
  // The module callback: one SDK result to the page (or, for init success, a login).
  void moduleCallback(std::int64_t code, const foundation::Value& result);
  // The SDK start of the first finished load: debug off, the app's parameters, then the block.
  void startSDK();
  std::shared_ptr<ui::Image> backgroundImage() const;

  std::shared_ptr<web::PageView> webView_;
  std::function<void()> initSuccessBlock_;
  std::map<std::int64_t, std::string> callbackActions_;
};
