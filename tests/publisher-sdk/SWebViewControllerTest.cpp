/*
 * Tests SWebViewController as opened by SUtils::openWebView into the SDK window over a landscape
 * game window, using the headless web backend and pages served by a scripted server. SetUp
 * switches the backend, resets SDataCenter, shows the key game window, registers the controller's
 * opener and starts the server; TearDown undoes each step and restores the previous backend. open
 * calls the opener with delegate_, lays out the SDK window and returns its root as a
 * SWebViewController. PageRecorder counts load and disappear events and records each action and
 * param the page posts.
 */
#include <gtest/gtest.h>

#include <optional>

#include "foundation/Log.h"
#include "publisher-sdk/SAppInfo.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SUtils.h"
#include "publisher-sdk/SWebViewController.h"
#include "publisher-sdk/SWebViewControllerDelegate.h"
#include "publisher-sdk/SWindowManager.h"
#include "sandbox/ScriptedServer.h"
#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Screen.h"
#include "ui/Window.h"
#include "web/Backend.h"

using sandbox::Reply;

namespace {

struct PageRecorder : SWebViewControllerDelegate {
  int loads = 0;
  int disappearances = 0;
  // Calls keep their arrival order, so tests can compare the whole sequence at once.
  std::vector<std::pair<foundation::Value, foundation::Value>> calls;

  void onWebViewControllerDidLoad() override { ++loads; }
  void onWebViewControllerDidDisappear() override { ++disappearances; }
  void onWebViewControllerReceivedJavaScript(const foundation::Value& action, const foundation::Value& param) override {
    calls.emplace_back(action, param);
  }
};

// The web page opened through SUtils in the SDK window above a landscape game window, with its
// pages served on loopback and run by the headless engine.
class WebPage : public testing::Test {
 protected:
  void SetUp() override {
    // Saved so that TearDown puts back whichever backend was in use before.
    previousBackend_ = web::backend();
    web::setBackend(web::Backend::Headless);
    SDataCenter::resetInstanceForTests();
    ui::Screen::main()->setBounds(ui::Rect(0, 0, 667, 375));
    game_ = std::make_shared<ui::Window>();
    game_->makeKeyAndVisible();
    SWindowManager::getInstance()->setKeyWindow(game_);
    // Makes SUtils::openWebView build a SWebViewController; without this the opener could be
    // missing or another one.
    SWebViewController::registerOpener();
    ASSERT_TRUE(server_.start());
  }
  void TearDown() override {
    SWindowManager::getInstance()->removeTopWindow();
    SWindowManager::getInstance()->setKeyWindow(nullptr);
    server_.stop();
    SDataCenter::resetInstanceForTests();
    web::setBackend(previousBackend_);
  }

  // direction nullopt: no app info at all.
  static void setDirection(const std::optional<std::string>& direction) {
    // Resetting first drops any earlier app info, so nullopt leaves none; otherwise the direction
    // goes into a fresh SAppInfo.
    SDataCenter::resetInstanceForTests();
    if (!direction) return;
    SDataCenter::getInstance()->setAppInfo(std::make_shared<SAppInfo>(
        foundation::Value{{"name", "Orvanta"}, {"shortName", "orvantakpw"}, {"direction", *direction}}));
  }

  std::shared_ptr<SWebViewController> open(const std::string& url,
                                           const std::optional<SUtils::WebViewConfig>& config = std::nullopt) {
    // Returns nullptr when no SDK window opened or when its root is not a SWebViewController.
    // Layout runs first so that frames are final when read.
    SUtils::openWebView(url, config, delegate_);
    auto window = SWindowManager::getInstance()->window();
    if (!window) return nullptr;
    window->layoutIfNeeded();
    return std::dynamic_pointer_cast<SWebViewController>(window->rootViewController());
  }

  std::string serve(const std::string& html, double delaySeconds = 0) {
    // Every request to /pay gets this html after delaySeconds; baseURL ends in a slash, so the
    // address ends in "/pay".
    server_.setDefaultReply("/pay", Reply::text(html, "text/html").delayed(delaySeconds));
    return server_.baseURL() + "pay";
  }

  // Takes the first Button among the web view's subviews, since the close button is added there
  // and not through the controller's closeButton property.
  static std::shared_ptr<ui::Button> closeButtonOf(const SWebViewController& screen) {
    for (const auto& view : screen.webView()->subviews()) {
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) return button;
    }
    return nullptr;
  }

  testsupport::ScopedUIReset ui_;
  web::Backend previousBackend_ = web::Backend::WebKit;
  std::shared_ptr<ui::Window> game_;
  sandbox::ScriptedServer server_;
  std::shared_ptr<PageRecorder> delegate_ = std::make_shared<PageRecorder>();
};

// The page's own stand-in for the few document calls the viewport script makes, which the
// headless engine has no document tree for; the load handler reports what the head holds.
constexpr const char* kPageWithHead = R"(<html><head><title>pay</title></head><body><script>
var head = {children: [], appendChild: function (node) { this.children.push(node); }};
document.createElement = function (tag) {
  return {tag: tag, attributes: {}, setAttribute: function (k, v) { this.attributes[k] = v; }};
};
document.getElementsByTagName = function (name) { return name === 'head' ? [head] : []; };
addEventListener('load', function () {
  webkit.messageHandlers.call.postMessage(JSON.stringify({action: 'loaded', param: head.children}));
});
</script></body></html>)";

}  // namespace

TEST_F(WebPage, FillsTheScreenWithSidesOrderedByTheAppsDirectionUnlessGivenAFrame) {
  using Config = SUtils::WebViewConfig;
  struct Case {
    std::optional<std::string> direction;
    std::optional<Config> config;
    ui::Rect frame;
  };
  // Direction "1" swaps the 667x375 screen to 375x667, while "0" or no app info keeps it
  // landscape. A config frame is used only when it is non-empty. A null frame, or an empty one
  // such as width 0, falls back to the full screen for the direction.
  const Case cases[] = {
      {"1", std::nullopt, {0, 0, 375, 667}},  // portrait app on a landscape-held screen
      {"0", std::nullopt, {0, 0, 667, 375}},
      {std::nullopt, std::nullopt, {0, 0, 667, 375}},
      {"1", Config{nullptr, "{{10, 20}, {300, 200}}"}, {10, 20, 300, 200}},
      {"1", Config{nullptr, std::nullopt}, {0, 0, 375, 667}},  // the null rectangle
      {"0", Config{nullptr, "{{5, 5}, {0, 100}}"}, {0, 0, 667, 375}},  // an empty one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction.value_or("no app info") + " " + ui::stringFromRect(c.frame));
    setDirection(c.direction);
    // Each open puts a new screen into the same SDK window, replacing the previous case's screen.
    auto screen = open("about:blank", c.config);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->webView()->frame(), c.frame);
    EXPECT_EQ(screen->webView()->superview(), screen->view());
  }
}

// With a 400-wide web view, the button's x is 400 minus the image width and its y is 0; the 30x24
// image gives Rect(370, 0, 30, 24). With no configured image, the bundle's btn_close is used at
// its own size.
TEST_F(WebPage, TheCloseButtonSitsInTheWebViewsTopRightCorner) {
  setDirection("0");
  auto image = ui::Image::filled(ui::Color::white(), {30, 24});
  struct Case {
    std::shared_ptr<const ui::Image> configured;
    ui::Size size;
  };
  auto bundled = SUtils::imageFromBundle("btn_close");
  ASSERT_NE(bundled, nullptr) << "the bundle's close mark";
  const Case cases[] = {
      {nullptr, bundled->size()},
      {image, {30, 24}},
  };
  for (const auto& [configured, size] : cases) {
    auto screen = open("about:blank", SUtils::WebViewConfig{configured, "{{20, 10}, {400, 300}}"});
    ASSERT_NE(screen, nullptr);
    auto close = closeButtonOf(*screen);
    ASSERT_NE(close, nullptr);
    // A zero-width image would put the button at x 400 and let a wrong frame pass unnoticed.
    EXPECT_GT(size.width, 0);
    EXPECT_EQ(close->frame(), ui::Rect(400 - size.width, 0, size.width, size.height));
    ASSERT_NE(close->currentImage(), nullptr);
    EXPECT_EQ(close->currentImage()->size(), size);
    if (configured) {
      EXPECT_EQ(close->currentImage(), configured);
    }
    // The button is added last, so it draws above the page content.
    EXPECT_EQ(screen->webView()->subviews().back(), close) << "above the page";
    EXPECT_EQ(screen->closeButton(), nullptr) << "the property stays empty";
  }
}

TEST_F(WebPage, TheWebViewIsMadeAsThePayPagesNeedIt) {
  auto screen = open("about:blank");
  ASSERT_NE(screen, nullptr);
  // The root view is 60% black behind the transparent web view.
  EXPECT_EQ(screen->view()->backgroundColor(), ui::Color::black(0.6));
  auto webView = screen->webView();
  const auto& configuration = webView->configuration();
  // There is exactly one user script: it adds a viewport meta at document end, in the main frame
  // only.
  ASSERT_EQ(configuration.userScripts.size(), 1u);
  EXPECT_EQ(configuration.userScripts[0].source,
            "var meta = document.createElement('meta'); meta.setAttribute('name', 'viewport'); "
            "meta.setAttribute('content', 'width=device-width'); "
            "document.getElementsByTagName('head')[0].appendChild(meta);");
  EXPECT_EQ(configuration.userScripts[0].time, web::InjectionTime::AtDocumentEnd);
  EXPECT_TRUE(configuration.userScripts[0].mainFrameOnly);
  EXPECT_TRUE(configuration.allowsInlineMediaPlayback);
  EXPECT_TRUE(configuration.mediaPlaybackRequiresUserAction);
  EXPECT_TRUE(configuration.allowsPictureInPictureMediaPlayback);
  EXPECT_EQ(configuration.minimumFontSize, 0);
  EXPECT_TRUE(configuration.javaScriptEnabled);
  EXPECT_TRUE(configuration.javaScriptCanOpenWindowsAutomatically);
  EXPECT_FALSE(webView->isOpaque());
  ASSERT_TRUE(webView->backgroundColor());
  EXPECT_TRUE(webView->backgroundColor()->isClear());
  EXPECT_FALSE(webView->bounces());
  EXPECT_FALSE(webView->showsVerticalScrollIndicator());
  EXPECT_TRUE(webView->isUserInteractionEnabled());
  // navigationDelegate is weak; locking it must give back the screen itself.
  EXPECT_EQ(webView->navigationDelegate().lock(), screen);
  EXPECT_EQ(screen->preferredScreenEdgesDeferringSystemGestures(), static_cast<unsigned>(ui::RectEdgeAll));
  // One load event has already been reported by the time open returns, even for about:blank.
  EXPECT_EQ(delegate_->loads, 1);
}

TEST_F(WebPage, LoadsTheAddressAndGivesThePageAViewport) {
  const std::string url = serve(kPageWithHead);
  auto screen = open(url);
  ASSERT_NE(screen, nullptr);
  // The page posts what its head holds from its load handler, so waiting for that call means the
  // injected script has already run.
  ASSERT_TRUE(testsupport::waitFor([&] { return !delegate_->calls.empty(); })) << "the page's load handler reported";
  EXPECT_EQ(server_.requestCount("/pay"), 1u);
  EXPECT_EQ(screen->webView()->url(), url);
  ASSERT_EQ(delegate_->calls.size(), 1u);
  EXPECT_EQ(delegate_->calls[0].first, "loaded");
  // The head holds exactly the meta element that the user script added.
  EXPECT_EQ(delegate_->calls[0].second,
            foundation::Value::parse(
                R"([{"tag":"meta","attributes":{"name":"viewport","content":"width=device-width"}}])"));
}

TEST_F(WebPage, CallMessagesWithAnActionReachTheDelegateOthersAreIgnored) {
  foundation::LogCapture log;
  // The page posts six messages, and only the two JSON texts of objects with an action reach the
  // delegate, in order. A missing param arrives as null. The message without an action, the posted
  // object and the array are dropped, and the non-JSON text is logged with its name, body and
  // frame URL.
  auto screen = open(serve(R"(<script>
function post(v) { webkit.messageHandlers.call.postMessage(v); }
post(JSON.stringify({action: 'pay', param: {order: 'SB1', amount: 6}}));
post(JSON.stringify({param: {order: 'SB2'}}));
post('not json');
post({action: 'object'});
post(JSON.stringify([{action: 'array'}]));
post(JSON.stringify({action: 'close'}));
</script>)"));
  ASSERT_NE(screen, nullptr);
  // Close is posted last, so once it arrives the messages before it have been handled.
  ASSERT_TRUE(testsupport::waitFor([&] { return !delegate_->calls.empty() && delegate_->calls.back().first == "close"; }))
      << "the page's close message reached the delegate";
  const std::vector<std::pair<foundation::Value, foundation::Value>> expected = {
      {"pay", {{"order", "SB1"}, {"amount", 6}}},
      {"close", nullptr},
  };
  EXPECT_EQ(delegate_->calls, expected);
  EXPECT_TRUE(log.contains("KDSDK:script message name:call body:not json frame:" + server_.baseURL() + "pay"));
}

TEST_F(WebPage, CloseStopsTheLoadAndTakesThePageAway) {
  // The 30 s delayed reply keeps the web view loading while close is tapped.
  auto screen = open(serve("<p>slow</p>", 30));
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(testsupport::waitFor([&] { return server_.requestCount("/pay") == 1; })) << "the stand-in received /pay";
  auto webView = screen->webView();
  EXPECT_TRUE(webView->isLoading());
  auto window = SWindowManager::getInstance()->window();
  ASSERT_NE(window, nullptr);

  // Tapping close stops the load, hides the SDK window and makes the manager forget it, gives the
  // game back key status, and reports one disappearance.
  ASSERT_TRUE(testsupport::tap(closeButtonOf(*screen)));
  EXPECT_FALSE(webView->isLoading());
  EXPECT_EQ(SWindowManager::getInstance()->window(), nullptr);
  EXPECT_TRUE(window->isHidden());
  EXPECT_TRUE(game_->isKeyWindow());
  EXPECT_EQ(delegate_->loads, 1);
  EXPECT_EQ(delegate_->disappearances, 1);
}
