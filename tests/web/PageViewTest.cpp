/*
 * Tests PageView: loading, the script bridge to exported objects, navigation, failures, requests
 * and script results. The fixture makes a headless view whose LoadRecorder delegate logs "start",
 * "finish" and "fail" events, navigations and errors. loadGame() loads a page defining
 * SClientToJs, which passes its text to SJsToClient, and exports a CallRecorder under that name,
 * so round trips go from native code to the page and back. PageRequestTest adds a local
 * RequestServer for method, header and time-out checks. The last tests cover views built from
 * interface files and clearing the shared cache on both engines.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

#include "foundation/Clock.h"
#include "foundation/DispatchQueue.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "support/TestSupport.h"
#include "support/web/WebTestSupport.h"
#include "ui/InterfaceFile.h"
#include "web/Backend.h"
#include "web/Engine.h"
#include "web/PageDocument.h"
#include "web/PageView.h"

using testsupport::waitFor;
using webtest::CallRecorder;
using webtest::LoadRecorder;

namespace {

const std::string kGameURL = "http://127.0.0.1:9/game/";
// The title's &amp; entity is there so the title test can see it decoded to "Game & more".
const std::string kGamePage =
    "<html><head><title>Game &amp; more</title></head><body>"
    "<script>function SClientToJs(t) { SJsToClient.call(t); }</script></body></html>";

class PageViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    web::setBackend(web::Backend::Headless);
    view = std::make_shared<web::PageView>(ui::Rect(0, 0, 320, 480));
    view->setDelegate(delegate);
  }

  // Asserts: callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void loadGame() {
    view->loadHTMLString(kGamePage, kGameURL);
    ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 1; })) << "the game page finished loading";
    // The export comes after the load has finished, so the tests that use loadGame also check that
    // an object exported into a loaded page is usable at once.
    view->exportObject("SJsToClient", object);
  }

  // Sends text to the page, which calls back with it; what arrived goes to arrived.
  testing::AssertionResult roundTrip(const std::string& text, std::optional<std::string>& arrived) {
    return webtest::roundTrip(*view, *object, text, arrived);
  }

  std::shared_ptr<LoadRecorder> delegate = std::make_shared<LoadRecorder>();
  std::shared_ptr<CallRecorder> object = std::make_shared<CallRecorder>();
  std::shared_ptr<web::PageView> view;
};

TEST_F(PageViewTest, HostileTextsCrossTheBridgeUnchangedBothWays) {
  ASSERT_NO_FATAL_FAILURE(loadGame());
  for (const std::string& text : webtest::hostileTexts()) {
    SCOPED_TRACE(text);
    std::optional<std::string> arrived;
    ASSERT_TRUE(roundTrip(text, arrived));
    EXPECT_EQ(arrived, text);
  }
}

// The page's call is recorded on the view's script thread, which is not the test's thread. From
// there the handler blocks in sync() until the main queue runs the block, which records the main
// thread's id.
TEST_F(PageViewTest, PageCallsArriveOnTheScriptThreadAndMayHopToMain) {
  ASSERT_NO_FATAL_FAILURE(loadGame());
  std::atomic<bool> hopped{false};
  std::thread::id hopThread;
  object->onCall = [&](const std::optional<std::string>&) {
    foundation::DispatchQueue::main()->sync([&] { hopThread = std::this_thread::get_id(); });
    hopped = true;
  };
  view->evaluateScript("SJsToClient.call('{\"action\":\"login\"}')");
  ASSERT_TRUE(waitFor([&] { return hopped.load(); })) << "the page's call hopped to the main thread";
  ASSERT_EQ(object->threads().size(), 1u);
  EXPECT_EQ(object->threads()[0], view->scriptThreadId());
  EXPECT_NE(object->threads()[0], std::this_thread::get_id());
  EXPECT_EQ(hopThread, std::this_thread::get_id());
}

TEST_F(PageViewTest, CallsKeepTheirOrder) {
  ASSERT_NO_FATAL_FAILURE(loadGame());
  // Fifty calls made in one script must reach the recorder in the order they were made.
  view->evaluateScript("for (var i = 0; i < 50; i++) SJsToClient.call(String(i));");
  ASSERT_TRUE(waitFor([&] { return object->size() == 50; })) << "the page's 50 calls arrived";
  auto texts = object->texts();
  for (int i = 0; i < 50; ++i) EXPECT_EQ(texts[i], std::to_string(i));
}

TEST_F(PageViewTest, ValuesThatAreNotTextsArriveAsTheirTextOrAsNothing) {
  ASSERT_NO_FATAL_FAILURE(loadGame());
  view->evaluateScript("SJsToClient.call(6); SJsToClient.call(); SJsToClient.call(null); SJsToClient.call(true);");
  ASSERT_TRUE(waitFor([&] { return object->size() == 4; })) << "the page's 4 calls arrived";
  // A number or boolean arrives as its text. A missing argument and null both arrive as no text.
  EXPECT_EQ(object->texts(), (std::vector<std::optional<std::string>>{"6", std::nullopt, std::nullopt, "true"}));
}

// After a reload, the delegate must see a second start and finish, and the last navigation must be
// of type Reload.
TEST_F(PageViewTest, EveryFinishedLoadIsReportedReloadsIncludedAndExportsStay) {
  ASSERT_NO_FATAL_FAILURE(loadGame());
  view->reload();
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 2; })) << "the reload finished";
  ASSERT_FALSE(delegate->navigations.empty());
  EXPECT_EQ(delegate->navigations.back().type, web::NavigationType::Reload);
  EXPECT_EQ(delegate->count("start"), 2);
  // The reloaded page has the object from its first script on, and exporting it again
  // after the load changes nothing.
  view->exportObject("SJsToClient", object);
  std::optional<std::string> arrived;
  ASSERT_TRUE(roundTrip("after reload", arrived));
  EXPECT_EQ(arrived, "after reload");
  // A count of one shows that the reload replayed no earlier calls and that exporting the object
  // twice made no duplicate.
  EXPECT_EQ(object->size(), 1u);
}

TEST_F(PageViewTest, ExportedObjectsAreThereBeforeThePagesOwnScripts) {
  // The export comes before the load, so the page's first inline script can already call the
  // object.
  view->exportObject("SJsToClient", object);
  view->loadHTMLString("<script>SJsToClient.call('early');</script>", kGameURL);
  ASSERT_TRUE(waitFor([&] { return object->size() == 1; })) << "the page's first script called the exported object";
  EXPECT_EQ(object->texts()[0], "early");
}

TEST_F(PageViewTest, MessagesWithoutTheTokenAreIgnored) {
  ASSERT_NO_FATAL_FAILURE(loadGame());
  foundation::LogCapture log;
  // Both posts skip the exported object: one carries a guessed token, the other is not the array
  // form at all. Each must be dropped and logged, which is why exactly two log lines are expected.
  view->evaluateScript(
      "window.webkit.messageHandlers.orvantaPageBridge.postMessage("
      "JSON.stringify(['guess', 'SJsToClient', 'pay', location.origin]));"
      "window.webkit.messageHandlers.orvantaPageBridge.postMessage({action: 'pay'});");
  view->evaluateScript("SJsToClient.call('real')");
  ASSERT_TRUE(waitFor([&] { return object->size() == 1; })) << "the page's call arrived";
  EXPECT_EQ(object->texts()[0], "real");
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.contains("web: ignored a bridge message that no exported object sent"));
}

TEST_F(PageViewTest, ATrustedOriginShutsOutPagesFromElsewhere) {
  view->setTrustedOrigin("https://game.example");
  view->exportObject("SJsToClient", object);
  foundation::LogCapture log;
  // The untrusted page loads fully first, so the single recorded call can only be the trusted
  // page's, and the stranger's call shows up only in the log.
  view->loadHTMLString("<script>SJsToClient.call('stranger');</script>", "https://evil.example/");
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 1; })) << "the stranger's page finished loading";
  view->loadHTMLString("<script>SJsToClient.call('game');</script>", "https://game.example/v1/index.html");
  ASSERT_TRUE(waitFor([&] { return object->size() == 1; })) << "the trusted page's call arrived";
  EXPECT_EQ(object->texts()[0], "game");
  EXPECT_TRUE(log.contains("web: ignored a call of SJsToClient from https://evil.example"));
}

TEST_F(PageViewTest, APageAtItsSchemesOwnPortIsTheTrustedOrigin) {
  // The trusted origin comes from a URL without a port, while the page names :443, the https
  // default, and must still match.
  view->setTrustedOrigin(web::originOf("https://game.example/v1/index.html"));
  view->exportObject("SJsToClient", object);
  view->loadHTMLString("<script>SJsToClient.call('game');</script>", "https://game.example:443/v1/index.html");
  ASSERT_TRUE(waitFor([&] { return object->size() == 1; })) << "the trusted page's call arrived";
  EXPECT_EQ(object->texts()[0], "game");
}

TEST_F(PageViewTest, APageWithoutAnOriginIsNeverTrusted) {
  // The trusted origin is derived from a URL with no host. The about:blank page's origin is logged
  // as "null", and its call must be refused rather than matched.
  view->setTrustedOrigin(web::originOf("https:///no-host"));
  view->exportObject("SJsToClient", object);
  foundation::LogCapture log;
  view->loadHTMLString("<script>SJsToClient.call('blank');</script>", "about:blank");
  ASSERT_TRUE(waitFor([&] { return log.contains("web: ignored a call of SJsToClient from null"); })) << "the blank page's call was ignored";
  EXPECT_EQ(object->size(), 0u);
}

TEST_F(PageViewTest, TheDelegateDecidesEachNavigation) {
  testsupport::TempDir dir;
  for (const char* name : {"first.html", "next.html", "blocked.html"}) {
    std::ofstream(dir.path() / name) << "<title>" << name << "</title>";
  }
  std::string first = "file://" + (dir.path() / "first.html").string();
  // The LoadRecorder refuses any navigation whose URL contains "blocked"; this test relies on
  // that.
  delegate->refuse = "blocked";
  view->loadRequest(first);
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 1; })) << "the first page finished loading";
  ASSERT_FALSE(delegate->navigations.empty());
  EXPECT_EQ(delegate->navigations[0].type, web::NavigationType::Other);
  view->evaluateScript("location.href = 'blocked.html'");
  // The refused navigation still counts as asked about, which makes two navigations while "finish"
  // stays at one.
  ASSERT_TRUE(waitFor([&] { return delegate->navigations.size() == 2; })) << "the blocked navigation was asked about";
  view->evaluateScript("location.href = 'next.html'");
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 2; })) << "the next page finished loading";
  ASSERT_EQ(delegate->navigations.size(), 3u);
  // The relative href is resolved against the first page's directory before the delegate sees it.
  EXPECT_EQ(delegate->navigations[1].url, "file://" + (dir.path() / "blocked.html").string());
  EXPECT_EQ(delegate->count("start"), 2);
  EXPECT_EQ(view->title(), "next.html");
  // Back is possible only because next.html sits on top of first.html; the refused page never
  // entered the history, so after one step back there is none left.
  EXPECT_TRUE(view->canGoBack());
  view->goBack();
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 3; })) << "going back finished";
  EXPECT_EQ(delegate->navigations.back().type, web::NavigationType::BackForward);
  EXPECT_EQ(view->url(), first);
  EXPECT_FALSE(view->canGoBack());
}

TEST_F(PageViewTest, AFailedLoadIsReportedAndNotFinished) {
  testsupport::TempDir dir;
  view->loadRequest("file://" + (dir.path() / "missing.html").string());
  ASSERT_TRUE(waitFor([&] { return delegate->count("fail") == 1; })) << "the load of the missing file failed";
  // A missing file gives "start" then "fail" with no "finish", and the view stops loading.
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "fail"}));
  EXPECT_FALSE(view->isLoading());
}

TEST_F(PageViewTest, StoppingALoadReportsItCancelled) {
  view->loadHTMLString(kGamePage, kGameURL);
  ASSERT_TRUE(waitFor([&] { return delegate->count("start") == 1; })) << "the load started";
  EXPECT_TRUE(view->isLoading());
  view->stopLoading();
  // No wait here: the cancelled error has to be reported before stopLoading returns.
  ASSERT_EQ(delegate->errors.size(), 1u);
  EXPECT_TRUE(delegate->errors[0].cancelled());
  EXPECT_FALSE(view->isLoading());
}

TEST_F(PageViewTest, TitleAndScriptResults) {
  ASSERT_NO_FATAL_FAILURE(loadGame());
  EXPECT_EQ(view->title(), "Game & more");
  std::optional<web::ScriptResult> result;
  // The script's last expression, 40 + 2, becomes the result text, and its change to
  // document.title is visible through title().
  view->evaluateScript("document.title = 'Changed'; 40 + 2", [&](const web::ScriptResult& r) { result = r; });
  ASSERT_TRUE(waitFor([&] { return result.has_value(); })) << "the script's result arrived";
  EXPECT_EQ(result->value, "42");
  EXPECT_EQ(view->title(), "Changed");
  result.reset();
  foundation::LogCapture log;
  view->evaluateScript("throw new Error('broken')", [&](const web::ScriptResult& r) { result = r; });
  ASSERT_TRUE(waitFor([&] { return result.has_value(); })) << "the failing script's result arrived";
  // A script that throws gives no value, and its error text carries the thrown message.
  EXPECT_FALSE(result->value);
  EXPECT_NE(result->error.find("broken"), std::string::npos);
}

TEST_F(PageViewTest, ScriptsMayBeSentFromAnyThread) {
  ASSERT_NO_FATAL_FAILURE(loadGame());
  // The worker is joined before the wait, so the call must arrive even though the sending thread
  // is already gone.
  std::thread sender([&] { view->evaluateScript("SClientToJs('from a worker')"); });
  sender.join();
  ASSERT_TRUE(waitFor([&] { return object->size() == 1; })) << "the call from the worker's script arrived";
  EXPECT_EQ(object->texts()[0], "from a worker");
}

TEST_F(PageViewTest, AGoneObjectIsNotCalled) {
  ASSERT_NO_FATAL_FAILURE(loadGame());
  // Dropping the fixture's pointer leaves the first object gone. The second object's call, made
  // after the first in the same script, arriving shows that the page's script continued to Other's
  // call after SJsToClient's.
  object.reset();
  auto other = std::make_shared<CallRecorder>();
  view->exportObject("Other", other);
  view->evaluateScript("SJsToClient.call('nobody'); Other.call('somebody');");
  ASSERT_TRUE(waitFor([&] { return other->size() == 1; })) << "the other object's call arrived";
}

}  // namespace

namespace {

// A request's method and header fields reach the server; a page that does not arrive within
// the request's time-out (on the manual clock) fails as timed out, and arriving late changes
// nothing.
class PageRequestTest : public PageViewTest {
 protected:
  // Each test gets its own server, and seen() lists the requests it received, with header names in
  // lower case.
  webtest::RequestServer server;
};

TEST_F(PageRequestTest, CarriesMethodAndHeaders) {
  web::URLRequest request(server.url("/page"));
  request.method = "POST";
  // The header names are given in mixed case, but the server reports them in lower case.
  // request.header("referer") also finds "Referer", so the request's header lookup ignores case.
  request.headers = {{"Referer", "pay.example://"}, {"X-Order", "42"}};
  view->loadRequest(request);
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 1; })) << "the POSTed page finished loading";
  ASSERT_EQ(server.seen().size(), 1u);
  EXPECT_EQ(server.seen()[0].method, "POST");
  EXPECT_EQ(server.seen()[0].headers["referer"], "pay.example://");
  EXPECT_EQ(server.seen()[0].headers["x-order"], "42");
  EXPECT_EQ(request.header("referer"), "pay.example://");

  // A plain address sends no header of its own.
  view->loadRequest(server.url("/page"));
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 2; })) << "the plain page finished loading";
  ASSERT_EQ(server.seen().size(), 2u);
  // Loading a plain URL string must not reuse headers from the earlier request.
  EXPECT_EQ(server.seen().back().headers.count("referer"), 0u);
}

TEST_F(PageRequestTest, TimesOutOnTheClockAndALatePageIsNotShown) {
  // The manual clock decides the time-out, so the test moves time itself instead of waiting 60
  // real seconds.
  foundation::ScopedManualClock clock;
  web::URLRequest request(server.url("/hang"));
  request.timeoutInterval = 60;
  view->loadRequest(request);
  ASSERT_TRUE(waitFor([&] { return server.seen().size() == 1; })) << "the server received the request for /hang";
  // At 59.9 of the 60 seconds nothing has failed. The next 0.1 reaches 60 exactly, and the failure
  // must be reported during that advance, since it is checked without waiting.
  clock.advance(59.9);
  EXPECT_EQ(delegate->count("fail"), 0);
  clock.advance(0.1);
  ASSERT_EQ(delegate->count("fail"), 1);
  ASSERT_EQ(delegate->errors.size(), 1u);
  EXPECT_TRUE(delegate->errors[0].timedOut());
  EXPECT_EQ(delegate->errors[0].url, server.url("/hang"));
  EXPECT_FALSE(view->isLoading());
  // A page that arrives in time disarms its time-out.
  view->loadRequest(web::URLRequest(server.url("/page")));
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 1; })) << "the page that arrives in time finished loading";
  // Moving 120 seconds past an on-time load must add no failure, so the finished load's time-out
  // no longer fires.
  clock.advance(120);
  EXPECT_EQ(delegate->count("fail"), 1);
}

}  // namespace

// Interface files name web views "WebView": they are page views.
TEST_F(PageViewTest, InterfaceFilesMakeWebViewsAsPageViews) {
  std::string error;
  // The object's class is "WebView" and the check expects a PageView with the frame given in the
  // file.
  auto nib = ui::InterfaceFile::parse(R"({"kind": "nib", "objects": [{"class": "WebView", "frame": [0, 0, 300, 200]}]})", ".",
                                      &error);
  ASSERT_TRUE(nib) << error;
  auto view = std::dynamic_pointer_cast<web::PageView>(nib->instantiateLastView());
  ASSERT_TRUE(view);
  EXPECT_EQ(view->frame(), ui::Rect(0, 0, 300, 200));
}

namespace web {
// Beside the enum's namespace, where gtest looks for it: the cases are named after it.
void PrintTo(Backend backend, std::ostream* os) { *os << (backend == Backend::WebKit ? "WebKit" : "Headless"); }
}  // namespace web

// Parameterised on the backend, so the same test runs on both engines.
class SharedCache : public testing::TestWithParam<web::Backend> {};

TEST_P(SharedCache, IsEmptiedOnEitherEngine) {
  web::setBackend(GetParam());
  // The counter is read before and after, so clears from other tests don't matter; two calls must
  // add exactly two, even though the second finds an empty cache.
  const auto before = web::Engine::sharedCacheClears();
  web::Engine::clearSharedCache();
  web::Engine::clearSharedCache();
  EXPECT_EQ(web::Engine::sharedCacheClears(), before + 2);
  // The backend is a global setting, so it is set back to Headless for the tests that follow.
  web::setBackend(web::Backend::Headless);
}

INSTANTIATE_TEST_SUITE_P(Engines, SharedCache, testing::Values(web::Backend::Headless, web::Backend::WebKit),
                         testsupport::CaseName());
