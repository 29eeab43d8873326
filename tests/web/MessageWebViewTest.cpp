/*
 * Exercises MessageWebView with one Recorder that serves as its script-message handler, navigation
 * delegate and UI delegate, so a single log keeps the order of events across all three roles. Each
 * test makes a view through make(), loads HTML through load(), which waits for exactly one more
 * "finish" event, and then compares what the Recorder collected. The tests cover message bodies,
 * when user scripts run, handler removal, delegate decisions and disabled JavaScript. One test
 * checks that the view outlives its last owner while a script result from another thread is being
 * handled.
 */
#include <gtest/gtest.h>

#include <thread>

#include "support/TestSupport.h"
#include "web/Backend.h"
#include "web/MessageWebView.h"

using testsupport::waitFor;

namespace {

// make() registers one instance for every role, so events, messages, alerts and windows of one
// view all land here in the order the view reports them.
struct Recorder : web::ScriptMessageHandler, web::NavigationDelegate, web::UIDelegate {
  std::vector<web::ScriptMessage> messages;
  std::vector<std::string> events;
  std::vector<std::string> alerts;
  std::vector<std::string> windows;

  void didReceiveScriptMessage(web::MessageWebView&, const web::ScriptMessage& message) override {
    messages.push_back(message);
  }
  bool decidePolicyForNavigationAction(web::MessageWebView&, const web::NavigationAction& action) override {
    events.push_back("decide " + action.url);
    return action.url.find("mqq://") == std::string::npos;
  }
  void didStartProvisionalNavigation(web::MessageWebView&) override { events.push_back("start"); }
  void didFinishNavigation(web::MessageWebView&) override { events.push_back("finish"); }
  void didFailNavigation(web::MessageWebView&, const web::LoadError&) override { events.push_back("fail"); }
  void createWebViewWithNavigationAction(web::MessageWebView&, const web::NavigationAction& action) override {
    windows.push_back(action.url);
  }
  void runJavaScriptAlertPanel(web::MessageWebView&, const std::string& message, std::function<void()> done) override {
    alerts.push_back(message);
    // The panel is answered before returning, so the page is never left waiting on it.
    done();
  }
};

class MessageWebViewTest : public ::testing::Test {
 protected:
  void SetUp() override { web::setBackend(web::Backend::Headless); }

  // The handler is registered under "call", the name page scripts reach as
  // webkit.messageHandlers.call.
  std::shared_ptr<web::MessageWebView> make(web::WebViewConfiguration configuration = {}) {
    auto view = std::make_shared<web::MessageWebView>(ui::Rect(0, 0, 300, 400), std::move(configuration));
    view->setNavigationDelegate(recorder);
    view->setUIDelegate(recorder);
    view->addScriptMessageHandler(recorder, "call");
    return view;
  }

  // Asserts: callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void load(web::MessageWebView& view, const std::string& html) {
    // Counting before the load lets the wait look for exactly one new "finish", so the helper
    // still works when a test loads more than once.
    std::size_t finished = count("finish");
    // This base URL is what the tests later expect as a message's pageURL and as the view's url().
    view.loadHTMLString(html, "https://pay.example/page");
    ASSERT_TRUE(waitFor([&] { return count("finish") == finished + 1; })) << "the page finished loading";
  }

  std::size_t count(const std::string& event) const {
    return std::count(recorder->events.begin(), recorder->events.end(), event);
  }

  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(MessageWebViewTest, TextBodiesReachTheNamedHandlerOthersArriveWithoutBody) {
  auto view = make();
  ASSERT_NO_FATAL_FAILURE(load(*view,
       "<script>"
       "webkit.messageHandlers.call.postMessage(JSON.stringify({action: 'close', param: {a: '\\u0000中'}}));"
       "webkit.messageHandlers.call.postMessage({action: 'object'});"
       "</script>"));
  ASSERT_EQ(recorder->messages.size(), 2u);
  EXPECT_EQ(recorder->messages[0].name, "call");
  EXPECT_EQ(recorder->messages[0].body, std::string("{\"action\":\"close\",\"param\":{\"a\":\"\\u0000中\"}}"));
  EXPECT_EQ(recorder->messages[0].pageURL, "https://pay.example/page");
  EXPECT_FALSE(recorder->messages[1].body);
}

TEST_F(MessageWebViewTest, UserScriptsRunAtTheirTimeAroundThePagesScripts) {
  web::WebViewConfiguration configuration;
  // The end-time script is listed first, so the result shows that injection time, not list order,
  // decides when each script runs.
  configuration.userScripts = {
      {"webkit.messageHandlers.call.postMessage('end')", web::InjectionTime::AtDocumentEnd, true},
      {"webkit.messageHandlers.call.postMessage('start')", web::InjectionTime::AtDocumentStart, true},
  };
  auto view = make(configuration);
  ASSERT_NO_FATAL_FAILURE(load(*view, "<script>webkit.messageHandlers.call.postMessage('page')</script>"));
  std::vector<std::string> bodies;
  // value_or("-") turns a body-less message into a visible "-" instead of dropping it from the
  // comparison.
  for (const auto& m : recorder->messages) bodies.push_back(m.body.value_or("-"));
  EXPECT_EQ(bodies, (std::vector<std::string>{"start", "page", "end"}));
}

TEST_F(MessageWebViewTest, ARemovedHandlerHearsNothing) {
  auto view = make();
  view->removeScriptMessageHandler("call");
  // The try/catch keeps a throw from the removed handler from breaking the page, so the load still
  // finishes and the helper's wait succeeds.
  ASSERT_NO_FATAL_FAILURE(load(*view, "<script>try { webkit.messageHandlers.call.postMessage('x') } catch (e) {}</script>"));
  EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(MessageWebViewTest, NavigationAndUIDelegatesAreAsked) {
  auto view = make();
  ASSERT_NO_FATAL_FAILURE(load(*view,
       "<script>alert('hello'); window.open('https://other.example/');"
       "setTimeout(function () { location.href = 'mqq://im/chat'; }, 0);</script>"));
  EXPECT_EQ(recorder->alerts, std::vector<std::string>{"hello"});
  EXPECT_EQ(recorder->windows, std::vector<std::string>{"https://other.example/"});
  ASSERT_TRUE(waitFor([&] { return !recorder->events.empty() && recorder->events.back() == "decide mqq://im/chat"; }))
      << "the delegate was asked about the mqq:// navigation";
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"decide https://pay.example/page", "start", "finish",
                                                        "decide mqq://im/chat"}));
  EXPECT_EQ(view->url(), "https://pay.example/page");
}

TEST_F(MessageWebViewTest, ScriptsAreOffWhenTheConfigurationSaysSo) {
  web::WebViewConfiguration configuration;
  configuration.javaScriptEnabled = false;
  auto view = make(configuration);
  ASSERT_NO_FATAL_FAILURE(load(*view, "<script>webkit.messageHandlers.call.postMessage('page')</script>"));
  EXPECT_TRUE(recorder->messages.empty());
}

}  // namespace

// The thread is joined right after evaluateJavaScript returns, so the callback runs later. Inside
// it, view.reset() drops the test's only strong reference. The weak pointer still being live at
// that moment shows the view was kept alive through its own task, and it expires once the task
// ends.
TEST_F(MessageWebViewTest, AScriptSentFromAnotherThreadKeepsTheViewUntilItsResultIsHandled) {
  auto view = make();
  ASSERT_NO_FATAL_FAILURE(load(*view, "<html><body></body></html>"));
  std::weak_ptr<web::MessageWebView> watch = view;
  bool aliveThroughTheResult = false;
  std::string value;
  std::thread([&] {
    view->evaluateJavaScript("6 * 7", [&](const web::ScriptResult& result) {
      value = result.value.value_or("");
      view.reset();  // the last owner lets go while the view's own task is running
      aliveThroughTheResult = !watch.expired();
    });
  }).join();
  // A non-empty value is the sign that the callback has run; "42" is the engine's text for 6 * 7.
  ASSERT_TRUE(waitFor([&] { return !value.empty(); })) << "the script's result from the other thread arrived";
  EXPECT_EQ(value, "42");
  EXPECT_TRUE(aliveThroughTheResult);
  EXPECT_TRUE(watch.expired()) << "and goes once the task is over";
}
