// The message web view on WebKitGTK: user scripts, a named handler with text bodies, delegates.
#include "DesktopTestSupport.h"
#include "support/web/WebTestSupport.h"
#include "web/MessageWebView.h"

namespace {

// Recorder serves as both the script message handler and the navigation delegate, so one shared
// object counts finished navigations and keeps every message in arrival order, and the test can
// wait on both counts together.
struct Recorder : web::ScriptMessageHandler, web::NavigationDelegate {
  std::vector<web::ScriptMessage> messages;
  int finished = 0;
  // Each message is stored whole, body and page URL, so a post whose body is not text can still be
  // checked as arriving with no body instead of being lost.
  void didReceiveScriptMessage(web::MessageWebView&, const web::ScriptMessage& m) override { messages.push_back(m); }
  void didFinishNavigation(web::MessageWebView&) override { ++finished; }
};

class MessageWebViewWebKitTest : public desktoptest::DesktopTest {};

TEST_F(MessageWebViewWebKitTest, UserScriptsAndTheNamedHandlerWork) {
  webtest::PageServer server{{{"/pay", {"<html><head></head><body><script>"
                                        "webkit.messageHandlers.call.postMessage(JSON.stringify({action: 'paid', "
                                        "param: {n: document.querySelectorAll('meta').length}}));"
                                        "webkit.messageHandlers.call.postMessage({not: 'text'});"
                                        "</script></body></html>",
                                        "text/html"}}}};
  auto window = showWindow();
  web::WebViewConfiguration configuration;
  // The user script runs at document end, after the page's inline script has already posted its
  // two messages: the page's first message therefore counts no meta element (n: 0), and the user
  // script's own message, sent after it appended one, reads "end 1".
  configuration.userScripts.push_back(
      {"var meta = document.createElement('meta'); meta.setAttribute('name', 'viewport');"
       "document.getElementsByTagName('head')[0].appendChild(meta);"
       "webkit.messageHandlers.call.postMessage('end ' + document.querySelectorAll('meta').length);",
       web::InjectionTime::AtDocumentEnd, true});
  auto view = std::make_shared<web::MessageWebView>(window->bounds(), configuration);
  auto recorder = std::make_shared<Recorder>();
  view->setNavigationDelegate(recorder);
  view->addScriptMessageHandler(recorder, "call");
  window->addSubview(view);
  view->loadRequest(server.url("/pay"));
  // Both conditions are awaited together, and the failure message reports how many messages did
  // come, so a missing or extra post shows up directly.
  ASSERT_TRUE(waitFor([&] { return recorder->finished == 1 && recorder->messages.size() == 3; }))
      << "the page finished with its three messages: " << recorder->messages.size() << " came";
  EXPECT_EQ(recorder->messages[0].body, "{\"action\":\"paid\",\"param\":{\"n\":0}}");
  EXPECT_FALSE(recorder->messages[1].body);
  EXPECT_EQ(recorder->messages[2].body, "end 1");
  // The page URL carried by a message is the URL of the request that loaded the page.
  EXPECT_EQ(recorder->messages[0].pageURL, server.url("/pay"));
}

}  // namespace
