// The game screen on the headless web engine: a test page at the game's address on a loopback
// host, the SDK with the test platform plug-in, and the page's calls and messages both ways.
#include <gtest/gtest.h>

#include <optional>

#include "AppTestSupport.h"
#include "publisher-sdk/SCallbackCode.h"
#include "app/ViewController.h"
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "publisher-sdk/KDSDKPlatform.h"
#include "support/TestSupport.h"
#include "ui/Screen.h"

namespace {

using apptest::PluginRecorder;
using foundation::Value;
using testsupport::waitFor;

// Keeps every message the host sends, as the text the page's function received.
const std::string kTestPage =
    "<html><head><title>Game</title></head><body><script>"
    "var received = [];"
    "function SClientToJs(text) { received.push(text); }"
    "</script></body></html>";

// The single recorder that the registered test plug-in writes every forwarded operation into.
PluginRecorder& plugin() { return PluginRecorder::shared(); }

class ViewControllerTest : public apptest::AppShellTest {
 protected:
  // The base fixture's host serves this page at the game's address, so every message the host
  // sends piles up in the page's received array.
  std::string gamePage() const override { return kTestPage; }

  void TearDown() override {
    // The screen and its web view go first, before the base fixture's teardown runs.
    screen.reset();
    AppShellTest::TearDown();
  }

  // The screen, loaded, with the SDK started by its first finished load. Asserts: callers wrap
  // it in ASSERT_NO_FATAL_FAILURE, as they do sentinel().
  void open() {
    // The success block counts its runs. Tests expect exactly one, even after reloads.
    screen = std::make_shared<ViewController>();
    screen->setInitSuccessBlock([this] { ++initBlockRuns; });
    // Asking for the view loads it, and that starts the game page's load. The SDK is started when
    // that load finishes.
    screen->view();
    // Exactly one initialize is required; a second would mean the SDK was started twice.
    ASSERT_TRUE(waitFor([] { return plugin().count("initialize") == 1; })) << "the game page's load started the SDK";
  }

  // The page calls SJsToClient.call(text). The headless engine runs a script at once.
  void pageCall(const std::string& text) { pageScript("SJsToClient.call(" + Value(text).dump() + ")"); }
  // pageCall quotes its text with Value::dump. A JSON string is also a script string literal, so
  // any text reaches call() unchanged.
  void pageScript(const std::string& script) {
    std::string error;
    // This relies on the headless engine running the callback before evaluateScript returns, as
    // the comment above says. error is filled in time for the check.
    screen->webView()->evaluateScript(script, [&](const web::ScriptResult& r) { error = r.error; });
    EXPECT_EQ(error, "") << script;
  }

  // The texts the page's SClientToJs has received so far.
  std::vector<std::string> pageMessages() {
    std::optional<std::string> json;
    // When the evaluation yields no value, json stays empty and the function returns no messages.
    screen->webView()->evaluateScript("JSON.stringify(received)", [&](const web::ScriptResult& r) { json = r.value; });
    std::vector<std::string> texts;
    if (json) {
      // Each element is read as a string, which holds because SClientToJs only pushes the texts it
      // is given.
      for (const auto& text : Value::parse(*json)) texts.push_back(text.get<std::string>());
    }
    return texts;
  }
  // Waits for the next text the page's SClientToJs receives, which goes to out; fails when none
  // comes: ASSERT_TRUE(nextPageMessage(message)).
  testing::AssertionResult nextPageMessage(std::string& out) {
    // Counting from the length before the wait means out gets the first new message, even if
    // several arrive at once.
    std::size_t before = pageMessages().size();
    if (!waitFor([&] { return pageMessages().size() > before; }))
      return testing::AssertionFailure() << "no message reached the page within 10 s";
    auto messages = pageMessages();
    // This covers a second read that yields nothing after the wait had already seen the list grow.
    if (messages.size() <= before) return testing::AssertionFailure() << "the page's messages could not be read";
    out = messages[before];
    return testing::AssertionSuccess();
  }

  // Page calls are handled in order on one thread: once this one arrived, the ones sent
  // before it have been handled.
  void sentinel() {
    // The count is taken relative to its value before the call, so sentinel can run several times
    // in one test. The query is recorded on the script thread, the same thread that handled the
    // earlier page calls.
    std::size_t before = plugin().count("doAntiAddictionQuery");
    pageCall(R"({"action":"antiAddictionQuery"})");
    ASSERT_TRUE(waitFor([&] { return plugin().count("doAntiAddictionQuery") == before + 1; }))
        << "the sentinel call reached the SDK";
  }

  // Feeds a result into the SDK as a channel plug-in would. The screen then turns it into a page
  // message.
  void report(std::int64_t code, const Value& result = Value()) {
    KDSDKPlatform::getInstance()->callbackWithAction(code, result);
  }

  // The thread that page calls run on, compared against the thread the recorder stored.
  std::thread::id scriptThread() const { return screen->webView()->scriptThreadId(); }

  std::shared_ptr<ViewController> screen;
  // Counted by the block set in open(); it must stay 1 across reloads and extra init results.
  int initBlockRuns = 0;
};

TEST_F(ViewControllerTest, LoadsTheGamePageFullScreenOverTheBackgroundAndStartsTheSdkOnce) {
  ASSERT_NO_FATAL_FAILURE(open());
  auto page = screen->webView();
  EXPECT_EQ(page->url(), "http://" + host.hostAndPort() + "/v1/channel/index/641/101802/");
  // The web view covers the whole view and sits directly in it.
  EXPECT_EQ(page->frame(), screen->view()->bounds());
  EXPECT_EQ(page->superview(), screen->view());
  EXPECT_FALSE(page->mediaPlaybackRequiresUserAction());
  EXPECT_FALSE(page->isOpaque());
  EXPECT_FALSE(page->bounces());
  // Asserted first, because pattern() is dereferenced below. The pattern image matches the view's
  // bounds in points at the main screen's scale.
  ASSERT_TRUE(page->backgroundColor() && page->backgroundColor()->pattern());
  auto pattern = page->backgroundColor()->pattern();
  EXPECT_EQ(pattern->size(), screen->view()->bounds().size);
  EXPECT_EQ(pattern->scale(), ui::Screen::main()->scale());
  EXPECT_EQ(initBlockRuns, 1);
  EXPECT_TRUE(screen->prefersStatusBarHidden());
}

TEST_F(ViewControllerTest, ASecondLoadExportsTheBridgeAgainWithoutRestartingTheSdk) {
  ASSERT_NO_FATAL_FAILURE(open());
  // This global lives only in the first page's window. Seeing it undefined after the reload shows
  // the new page is in place; isLoading alone could read false before the reload starts.
  pageScript("window.before = 1");
  screen->webView()->reload();
  ASSERT_TRUE(waitFor([&] {
    std::optional<std::string> type;
    screen->webView()->evaluateScript("typeof before", [&](const web::ScriptResult& r) { type = r.value; });
    return !screen->webView()->isLoading() && type == "undefined";
  })) << "the reloaded page shows without the first page's variable";
  // The sentinel reaching the SDK shows that the reloaded page has a working SJsToClient again.
  ASSERT_NO_FATAL_FAILURE(sentinel());
  // The reload exported the bridge but did not start the SDK or run the success block a second
  // time.
  EXPECT_EQ(plugin().count("initialize"), 1u);
  EXPECT_EQ(initBlockRuns, 1);
}

TEST_F(ViewControllerTest, UnreadableOrUnknownCallsDoNothing) {
  ASSERT_NO_FATAL_FAILURE(open());
  // With the login check passed, a text wrongly read as pay or role would reach the plug-in and
  // show up below.
  plugin().loggedIn = true;
  // Each text fails a different step: no JSON, JSON that is not an object, a string, an action
  // that is not a string, no action, an unknown action, an action in the wrong case, and a
  // truncated object.
  const std::string calls[] = {
      "",
      "not json",
      "[1, 2]",
      "\"login\"",
      "{\"action\": 7}",
      "{\"param\": {\"roleLevel\": \"3\"}}",
      "{\"action\": \"unknown\"}",
      "{\"action\": \"Login\"}",
      "{\"action\": \"pay\"",
  };
  for (const auto& text : calls) pageCall(text);
  // call() with no argument and with null must be ignored as well, without a script error.
  pageScript("SJsToClient.call()");
  pageScript("SJsToClient.call(null)");
  ASSERT_NO_FATAL_FAILURE(sentinel());
  // Only open()'s initialize and the sentinel's query reached the plug-in, and the page got no
  // answer to any of the calls.
  EXPECT_EQ(plugin().names(), (std::vector<std::string>{"initialize", "doAntiAddictionQuery"}));
  EXPECT_TRUE(pageMessages().empty());
}

// Writing such a member out as text would recurse once per level, deeper than any stack.
TEST_F(ViewControllerTest, ACallNestedDeeperThanAnyRealOneIsIgnoredWithALogLine) {
  ASSERT_NO_FATAL_FAILURE(open());
  plugin().loggedIn = true;
  foundation::LogCapture log;
  // 200000 nested arrays nest far past the 128-level limit named in the log line.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  pageCall(R"({"action":"roleNameUpdate","param":{"newRoleName":)" + deep + "}}");
  ASSERT_NO_FATAL_FAILURE(sentinel());
  // The call is dropped whole; it is not forwarded with the member cut short.
  EXPECT_EQ(plugin().count("onRoleNameUpdate:"), 0u);
  EXPECT_TRUE(log.contains("nests deeper than 128 levels; ignored"));
}

struct ActionCase {
  std::string call;
  std::string operation;
  Value argument;
  // True when the operation must be recorded on the test's own thread, false when it stays on the
  // page's script thread.
  bool onMain;
};

TEST_F(ViewControllerTest, EachActionReachesTheSdkWithItsKeysOnItsThread) {
  ASSERT_NO_FATAL_FAILURE(open());
  // Pay and role info need a login; this lets them through so their arguments can be checked.
  plugin().loggedIn = true;
  // Numbers and booleans become text (3 to "3", 1.5 to "1.5", true to "1"), and keys the operation
  // does not take are dropped. The pay case shows isNewRole is not among them. The level becomes a
  // number, even from "31".
  const ActionCase cases[] = {
      {R"({"action":"setRoleInfo","param":{"roleId":"7","roleName":"Ann","zoneId":3,"zoneName":"Z","partyName":"P",
          "roleLevel":10,"roleVipLevel":"2","balance":1.5,"isNewRole":true,"extra":"dropped"}})",
       "setRoleInfo:",
       {{"roleId", "7"}, {"roleName", "Ann"}, {"zoneId", "3"}, {"zoneName", "Z"}, {"partyName", "P"},
        {"roleLevel", "10"}, {"roleVipLevel", "2"}, {"balance", "1.5"}, {"isNewRole", "1"}},
       false},
      // A key the page left out (or sent as null) stays out, so the SDK's checks see it missing.
      {R"({"action":"setRoleInfo","param":{"roleName":"Ann","zoneId":null}})", "setRoleInfo:", {{"roleName", "Ann"}},
       false},
      {R"({"action":"pay","param":{"productName":"60 gems","productPrice":6,"productCount":"1","roleId":"7",
          "isNewRole":"1","balance":0}})",
       "doPay:", {{"productName", "60 gems"}, {"productPrice", "6"}, {"productCount", "1"}, {"roleId", "7"},
                  {"balance", "0"}},
       true},
      {R"({"action":"pay"})", "doPay:", Value::object(), true},
      {R"({"action":"accountSwitch"})", "doAccountSwitch", Value(), true},
      {R"({"action":"roleLevelUpgrade","param":{"roleLevel":"31"}})", "onRoleLevelUpgrade:", 31, false},
      {R"({"action":"roleLevelUpgrade","param":{"roleLevel":32}})", "onRoleLevelUpgrade:", 32, false},
      {R"({"action":"roleNameUpdate","param":{"newRoleName":"新 名字"}})", "onRoleNameUpdate:", "新 名字", false},
      {R"({"action":"antiAddictionQuery","param":{"ignored":1}})", "doAntiAddictionQuery", Value(), false},
      {R"({"action":"enterPlatform"})", "doEnterPlatform", Value(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    // Only calls after this point count; calls()[before] is the first one this case produced.
    std::size_t before = plugin().calls().size();
    pageCall(c.call);
    ASSERT_TRUE(waitFor([&] { return plugin().calls().size() > before; })) << "the call reached the SDK";
    auto call = plugin().calls()[before];
    EXPECT_EQ(call.name, c.operation);
    EXPECT_EQ(call.argument, c.argument);
    if (c.argument.is_object()) {
      // Comparing the dumped texts also checks the order of the keys.
      EXPECT_EQ(call.argument.dump(), c.argument.dump()) << "keys in the listed order";
    }
    // Pay, account switch and enter platform are recorded on the test's thread; the others are
    // recorded on the script thread.
    EXPECT_EQ(call.thread, c.onMain ? std::this_thread::get_id() : scriptThread());
  }
}

// No loggedIn here, so the plug-in's login answer stays false.
TEST_F(ViewControllerTest, RoleAndPayBeforeALoginOnlyWriteTheirLogLines) {
  ASSERT_NO_FATAL_FAILURE(open());
  foundation::LogCapture log;
  pageCall(R"({"action":"pay","param":{"productId":"p1","productPrice":6}})");
  pageCall(R"({"action":"setRoleInfo","param":{"roleId":"7"}})");
  // The sentinel runs after both calls, so both have been handled and logged before the checks.
  ASSERT_NO_FATAL_FAILURE(sentinel());
  // The SDK writes these refusals in its own words. Neither call reaches the plug-in or answers
  // the page.
  EXPECT_TRUE(log.contains("未登录不能调用doPay"));
  EXPECT_TRUE(log.contains("未登录不能调用setRoleInfo"));
  EXPECT_EQ(plugin().count("doPay:"), 0u);
  EXPECT_EQ(plugin().count("setRoleInfo:"), 0u);
  EXPECT_TRUE(pageMessages().empty());
}

TEST_F(ViewControllerTest, APageLoginCallLogsInOneSecondLaterOnTheMainThread) {
  ASSERT_NO_FATAL_FAILURE(open());
  // With a manual clock, the delayed login fires only when advance moves time far enough.
  foundation::ScopedManualClock clock;
  pageCall(R"({"action":"login"})");
  // A login call goes through the script thread and then to the main thread. The sentinel only
  // shows that this hop was queued.
  ASSERT_NO_FATAL_FAILURE(sentinel());  // the login call has made its hop to the main thread
  // 0.999 s is not enough; the extra 0.001 brings the total to exactly 1.0 s, and the login fires
  // on the test's thread.
  clock.advance(0.999);
  EXPECT_EQ(plugin().count("doLogin"), 0u);
  clock.advance(0.001);
  ASSERT_EQ(plugin().count("doLogin"), 1u);
  EXPECT_EQ(plugin().last("doLogin")->thread, std::this_thread::get_id());
}

TEST_F(ViewControllerTest, InitSuccessSendsNothingAndLogsInOneSecondLater) {
  ASSERT_NO_FATAL_FAILURE(open());
  foundation::ScopedManualClock clock;
  report(SCallbackCodeInitSuccess);
  clock.advance(0.5);
  EXPECT_EQ(plugin().count("doLogin"), 0u);
  // Two half-second steps add up to the one-second delay.
  clock.advance(0.5);
  EXPECT_EQ(plugin().count("doLogin"), 1u);
  // A later result gives the page exactly one message, this one. So init success itself sent the
  // page nothing.
  report(SCallbackCodePaySuccess);
  std::string message;
  ASSERT_TRUE(nextPageMessage(message));
  EXPECT_EQ(message, R"({"action":"7"})");
  EXPECT_EQ(pageMessages().size(), 1u) << "init success reached the page";
}

TEST_F(ViewControllerTest, ResultsReportedBeforeTheScreenRegisteredAreDelivered) {
  // The clock is manual from the start, so the login delay begins only once the held result is
  // delivered.
  foundation::ScopedManualClock clock;
  // Reported before any screen exists. The result is held and delivered when open() creates and
  // registers the screen.
  report(SCallbackCodeInitSuccess);
  ASSERT_NO_FATAL_FAILURE(open());
  // open() has delivered the result, but the delayed login waits for the clock.
  EXPECT_EQ(plugin().count("doLogin"), 0u);
  clock.advance(1.0);
  EXPECT_EQ(plugin().count("doLogin"), 1u);
}

struct CodeCase {
  std::int64_t code;
  Value result;
  std::string pageText;
};

TEST_F(ViewControllerTest, EachCodeReachesThePageAsItsAction) {
  ASSERT_NO_FATAL_FAILURE(open());
  // A failure payload reused by several codes; it is forwarded as the param member.
  Value error = {{"code", "11"}, {"message", "登录失败"}};
  // A null result or an empty object gives only the action. Any other result goes out unchanged as
  // param. The bare code 12 reaches the page as an empty object.
  const CodeCase cases[] = {
      {SCallbackCodeInitFailure, Value(), R"({"action":"2"})"},
      {SCallbackCodeInitFailure, error, R"({"action":"2","param":{"code":"11","message":"登录失败"}})"},
      {SCallbackCodeLoginSuccess, apptest::sampleUser(),
       R"({"action":"3","param":{"userId":"u-1001","platformUserId":"1001","token":"t0k3n","platformId":"1","appId":"1","extend":{}}})"},
      {SCallbackCodeLoginFailure, error, R"({"action":"4","param":{"code":"11","message":"登录失败"}})"},
      {SCallbackCodeLogoutByAccountSwitch, Value::object(), R"({"action":"5"})"},
      {SCallbackCodeAccountSwitchFailure, error, R"({"action":"6","param":{"code":"11","message":"登录失败"}})"},
      {SCallbackCodePaySuccess, Value(), R"({"action":"7"})"},
      {SCallbackCodePayFailure, {{"code", "-1"}, {"message", "Could not connect to server"}},
       R"({"action":"8","param":{"code":"-1","message":"Could not connect to server"}})"},
      {SCallbackCodeAntiAddictionResult, {{"result", "2"}}, R"({"action":"13","param":{"result":"2"}})"},
      {SCallbackCodeAntiAddictionFailure, error, R"({"action":"14","param":{"code":"11","message":"登录失败"}})"},
      {12, Value(), "{}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pageText);
    std::size_t before = pageMessages().size();
    report(c.code, c.result);
    // Exactly one more message is required; a second message would also fail here.
    ASSERT_TRUE(waitFor([&] { return pageMessages().size() == before + 1; })) << "the result reached the page";
    auto messages = pageMessages();
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_EQ(messages.back(), c.pageText);
  }
}

TEST_F(ViewControllerTest, AnyTextReachesThePageFunctionUnchanged) {
  ASSERT_NO_FATAL_FAILURE(open());
  // Quotes, backslashes, line breaks, U+2028 and U+2029, a closing script tag, and text beyond
  // ASCII. Each could break the text if the host pasted it into a script unescaped.
  const std::string messages[] = {
      "single ' quote",
      "back\\slash and \\' and \\\\",
      "line\nfeed and carriage\rreturn",
      "line\xE2\x80\xA8separator and paragraph\xE2\x80\xA9separator",
      "blanks  kept   as they are",
      "</script><script>alert(1)</script>",
      "\"double\" quotes, 中文 and 😀",
  };
  for (const auto& message : messages) {
    SCOPED_TRACE(message);
    Value result = {{"code", "3"}, {"message", message}};
    report(SCallbackCodePayFailure, result);
    std::string received;
    ASSERT_TRUE(nextPageMessage(received));
    // The page must get exactly Value's own JSON text for the action and the result, nothing
    // altered.
    EXPECT_EQ(received, Value({{"action", "8"}, {"param", result}}).dump());
  }
}

TEST_F(ViewControllerTest, AResultWithoutAJsonFormIsSentAsAnEmptyObject) {
  ASSERT_NO_FATAL_FAILURE(open());
  // These bytes are not valid UTF-8, so the result has no JSON text.
  report(SCallbackCodePayFailure, {{"code", "3"}, {"message", std::string("\xFF\xFE not text")}});
  std::string message;
  ASSERT_TRUE(nextPageMessage(message));
  // The whole message becomes an empty object, not just the unreadable member.
  EXPECT_EQ(message, "{}");
}

TEST_F(ViewControllerTest, CallsFromAPageOfAnotherOriginAreIgnored) {
  ASSERT_NO_FATAL_FAILURE(open());
  plugin().loggedIn = true;
  // The same server and port under another host name, so the page has another origin.
  std::string elsewhere = "http://localhost:" + std::to_string(host.port()) + "/v1/channel/index/641/101802/";
  screen->webView()->loadRequest(elsewhere);
  ASSERT_TRUE(waitFor([&] { return screen->webView()->url() == elsewhere && !screen->webView()->isLoading(); }))
      << "the page of the other origin finished loading";
  // The capture starts after the other page has loaded, so it sees only what the call causes.
  foundation::LogCapture log;
  pageCall(R"({"action":"pay","param":{"productId":"p1"}})");
  // Nothing else shows an ignored call, so the wait is on its log line.
  ASSERT_TRUE(waitFor([&] { return log.contains("ignored a call of SJsToClient"); })) << "the call was ignored with a log line";
  EXPECT_EQ(plugin().count("doPay:"), 0u);
}

TEST_F(ViewControllerTest, TheGamePageOriginIsTheFormAPageReports) {
  // The origin lowercases the host and drops the https default port 443. Any other port is kept.
  // The URL keeps the setting exactly as written.
  const std::pair<std::string, std::string> cases[] = {
      {"game.example", "https://game.example"},
      {"Game.Example:443", "https://game.example"},
      {"game.example:8443", "https://game.example:8443"},
  };
  scheme.reset();
  scheme.emplace("ORVANTA_GAME_PAGE_SCHEME", "https");
  for (const auto& [setting, origin] : cases) {
    // Scoped to one iteration, so each case sees only its own host setting.
    testsupport::ScopedEnv env("ORVANTA_GAME_PAGE_HOST", setting);
    EXPECT_EQ(ViewController::gamePageOrigin(), origin);
    EXPECT_EQ(ViewController::gamePageURL(), "https://" + setting + "/v1/channel/index/641/101802/");
  }
}

TEST_F(ViewControllerTest, ThePlatformPlugInDecidesAutorotationAndNoAnswerMeansYes) {
  ASSERT_NO_FATAL_FAILURE(open());
  // With no answer set in the recorder, the screen autorotates.
  EXPECT_TRUE(screen->shouldAutorotate());
  plugin().setAutorotate(false);
  EXPECT_FALSE(screen->shouldAutorotate());
}

TEST_F(ViewControllerTest, AnImageIsRedrawnAtTheScreensScale) {
  // The scale is set before the screen is built. The pixel sizes below are the point sizes times
  // 2.
  ui::Screen::main()->setScale(2);
  screen = std::make_shared<ViewController>();
  auto source = ui::Image::filled(ui::Color(1, 0, 0), ui::Size{10, 10});
  auto resized = screen->imageResize(source, ui::Size{30, 20});
  // The scale is reset before any assertion, so a failed ASSERT does not leave 2 in place for
  // later tests.
  ui::Screen::main()->reset();
  ASSERT_NE(resized, nullptr);
  EXPECT_EQ(resized->size(), (ui::Size{30, 20}));
  // 30 points at scale 2 is 60 pixels wide.
  EXPECT_EQ(resized->pixelWidth(), 60);
  // The first pixel, the middle pixel (30,20) and the last pixel (59,39) of the 60x40 image must
  // all be opaque red.
  for (auto [x, y] : {std::pair{0, 0}, {30, 20}, {59, 39}}) EXPECT_EQ(resized->pixel(x, y), 0xFFFF0000u) << x << "," << y;
}

}  // namespace
