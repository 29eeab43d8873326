#include "app/ViewController.h"

#include <cairo.h>

#include <atomic>
#include <mutex>

#include "publisher-sdk/SCallbackCode.h"
#include "foundation/Bundle.h"
#include "foundation/DispatchQueue.h"
#include "foundation/Json.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "foundation/ValueText.h"
#include "publisher-sdk/KDSDK.h"
#include "publisher-sdk/KDSDKPlatform.h"
#include "publisher-sdk/SPluginWrapper.h"
#include "ui/Screen.h"
#include "web/PageDocument.h"

namespace {

// The SDK starts once per process, with the first finished load.
std::atomic<bool> sdkStarted{false};

constexpr const char* kBackgroundImage = "backgroundImage.jpg";
constexpr double kLoginDelaySeconds = 1.0;

// The keys the page's role and pay calls pass on, in this order.
constexpr const char* kRoleKeys[] = {"roleId",    "roleName", "zoneId",       "zoneName", "partyName",
                                     "roleLevel", "roleVipLevel", "balance", "isNewRole"};
constexpr const char* kPayKeys[] = {"productId",   "productName", "productDesc", "productPrice", "productCount",
                                    "productType", "coinName",    "coinRate",    "extendInfo",   "roleId",
                                    "roleName",    "zoneId",      "zoneName",    "partyName",    "roleLevel",
                                    "roleVipLevel", "balance"};

// Work that must run on the main thread: at once when already there (the main queue's sync runs
// inline there), else the calling thread waits for the main queue to run it.
void onMainAndWait(const std::function<void()>& work) { foundation::DispatchQueue::main()->sync(work); }

// A login a second from now, on the main queue; the hop there follows the page calls' rule.
void scheduleLogin() {
  onMainAndWait([] {
    foundation::DispatchQueue::main()->after(kLoginDelaySeconds, [] { KDSDKPlatform::getInstance()->doLogin(); });
  });
}

// The listed keys of param, each as its text form. A key that param lacks (or holds as null) is
// left out, so the SDK's checks see it as missing rather than as the text "(null)".
template <std::size_t N>
foundation::Value pickedTexts(const foundation::Value& param, const char* const (&keys)[N]) {
  foundation::Value picked = foundation::Value::object();
  for (const char* key : keys) {
    if (auto text = foundation::optionalMemberText(param, key)) picked[key] = *text;
  }
  return picked;
}

// The JSON text as a script string literal in single quotes: the page's function then receives
// exactly the text, whatever quotes, backslashes or line breaks it holds.
std::string singleQuotedScriptText(const std::string& text) {
  static const std::string kLineSeparator = "\xE2\x80\xA8";
  static const std::string kParagraphSeparator = "\xE2\x80\xA9";
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\'') {
      out += "\\'";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (text.compare(i, kLineSeparator.size(), kLineSeparator) == 0) {
      out += "\\u2028";
      i += kLineSeparator.size() - 1;
    } else if (text.compare(i, kParagraphSeparator.size(), kParagraphSeparator) == 0) {
      out += "\\u2029";
      i += kParagraphSeparator.size() - 1;
    } else {
      out += c;
    }
  }
  return out;
}

std::string gamePageScheme() { return foundation::trimmed(foundation::Settings::text("GamePageScheme", "https")); }
std::string gamePageHost() { return foundation::trimmed(foundation::Settings::text("GamePageHost")); }

}  // namespace

ViewController::ViewController() = default;
ViewController::~ViewController() = default;

std::string ViewController::gamePageURL() { return gamePageScheme() + "://" + gamePageHost() + kGamePagePath; }

std::string ViewController::gamePageOrigin() { return web::originOf(gamePageURL()); }

void ViewController::resetForTests() { sdkStarted = false; }

void ViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  auto self = std::static_pointer_cast<ViewController>(shared_from_this());

  webView_ = std::make_shared<web::PageView>(view()->bounds());
  webView_->setDelegate(std::weak_ptr<web::PageViewDelegate>(self));

  webView_->setMediaPlaybackRequiresUserAction(false);
  webView_->setBackgroundColor(ui::Color::clear());
  webView_->setOpaque(false);
  webView_->setBounces(false);

  view()->addSubview(webView_);
  if (gamePageHost().empty()) foundation::log("the game page host setting (GamePageHost) is empty");
  // The bridge serves the game page only: calls from any other origin are dropped.
  webView_->setTrustedOrigin(gamePageOrigin());
  webView_->loadRequest(gamePageURL());
  // The background picture is decoded and redrawn once the page is asked for, so the page's
  // process fetches the page meanwhile; nothing is drawn before this screen is set up either way.
  if (auto image = backgroundImage()) {
    webView_->setBackgroundColor(ui::Color::patternImage(imageResize(image, view()->bounds().size)));
  }
  webView_->updateNativeBackdrop();

  for (std::size_t code = 0; code < kSCallbackCodePageActions.size(); ++code) {
    callbackActions_[static_cast<std::int64_t>(code)] = kSCallbackCodePageActions[code];
  }

  std::weak_ptr<ViewController> weak = self;
  KDSDKPlatform::getInstance()->setCallback([weak](std::int64_t code, const foundation::Value& result) {
    if (auto screen = weak.lock()) screen->moduleCallback(code, result);
  });
}

std::shared_ptr<ui::Image> ViewController::backgroundImage() const {
  auto image = ui::Image::named(kBackgroundImage, *foundation::Bundle::main());
  if (!image) foundation::log("the bundle image {} is missing; the page has no background", kBackgroundImage);
  return image;
}

std::shared_ptr<ui::Image> ViewController::imageResize(const std::shared_ptr<ui::Image>& image, ui::Size size) const {
  auto resized = ui::Image::blank(size, ui::Screen::main()->scale());
  if (!image || image->pixelWidth() <= 0 || image->pixelHeight() <= 0) return resized;
  cairo_t* cr = cairo_create(resized->surface());
  cairo_scale(cr, static_cast<double>(resized->pixelWidth()) / image->pixelWidth(),
              static_cast<double>(resized->pixelHeight()) / image->pixelHeight());
  cairo_set_source_surface(cr, image->surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  // The edges keep the image's own colour instead of fading into the transparent outside.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_destroy(cr);
  return resized;
}

bool ViewController::shouldAutorotate() const { return SPluginWrapper::shouldAutorotate().value_or(true); }

void ViewController::webViewDidFinishLoad(web::PageView& webView) {
  auto self = std::static_pointer_cast<ViewController>(shared_from_this());
  webView.exportObject(kScriptObjectName, std::weak_ptr<web::ScriptObject>(self));
  if (!sdkStarted.exchange(true)) startSDK();
}

void ViewController::startSDK() {
  auto sdk = KDSDK::getInstance();
  sdk->setDebug(false);
  sdk->initWithParams({{"name", "Orvanta"}, {"shortName", "orvantakpw"}, {"direction", "1"}});
  if (initSuccessBlock_) initSuccessBlock_();
}

void ViewController::moduleCallback(std::int64_t code, const foundation::Value& result) {
  foundation::Value message = foundation::Value::object();
  if (auto action = callbackActions_.find(code); action != callbackActions_.end()) message["action"] = action->second;
  if ((result.is_object() || result.is_array()) && !result.empty()) message["param"] = result;

  if (code == SCallbackCodeInitSuccess) {
    scheduleLogin();
    return;
  }
  SClientToJs(jsonStringFromDictionary(message));
}

std::string ViewController::jsonStringFromDictionary(const foundation::Value& dictionary) const {
  try {
    return dictionary.dump();
  } catch (const foundation::Value::exception&) {
    return "{}";  // a text that is not UTF-8 has no JSON form
  }
}

void ViewController::SClientToJs(const std::string& json) {
  std::string script = "javascript:SClientToJs('" + singleQuotedScriptText(json) + "')";
  std::weak_ptr<web::PageView> page = webView_;
  foundation::DispatchQueue::main()->async([page, script = std::move(script)] {
    if (auto view = page.lock()) view->evaluateScript(script);
  });
}

void ViewController::call(const std::optional<std::string>& text) {
  if (!text || text->empty()) return;
  foundation::Value message = foundation::parseJson(*text);
  if (!message.is_object()) return;
  const foundation::Value& actionValue = foundation::member(message, "action");
  if (!actionValue.is_string()) return;
  const std::string action = actionValue.get<std::string>();
  const foundation::Value& param = foundation::member(message, "param");
  auto platform = KDSDKPlatform::getInstance();

  if (action == "login") {
    scheduleLogin();
  } else if (action == "setRoleInfo") {
    if (!platform->isLogined()) {
      foundation::log("未登录不能调用setRoleInfo");
      return;
    }
    platform->setRoleInfo(pickedTexts(param, kRoleKeys));
  } else if (action == "accountSwitch") {
    onMainAndWait([platform] { platform->doAccountSwitch(); });
  } else if (action == "pay") {
    if (!platform->isLogined()) {
      foundation::log("未登录不能调用doPay");
      return;
    }
    foundation::Value order = pickedTexts(param, kPayKeys);
    onMainAndWait([platform, &order] { platform->doPay(order); });
  } else if (action == "roleLevelUpgrade") {
    platform->onRoleLevelUpgrade(static_cast<std::uint64_t>(foundation::integerValue(foundation::member(param, "roleLevel"))));
  } else if (action == "roleNameUpdate") {
    platform->onRoleNameUpdate(foundation::memberText(param, "newRoleName"));
  } else if (action == "antiAddictionQuery") {
    platform->doAntiAddictionQuery();
  } else if (action == "enterPlatform") {
    onMainAndWait([platform] { platform->doEnterPlatform(); });
  }
}
