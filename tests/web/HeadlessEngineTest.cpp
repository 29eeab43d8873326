// The headless engine as pages use it: pages and their scripts over loopback HTTP, timers on the
// clock, load events.
#include <gtest/gtest.h>

#include <thread>
#include <utility>

#include "foundation/Clock.h"
#include "support/TestSupport.h"
#include "support/web/WebTestSupport.h"
#include "web/Backend.h"
#include "web/PageDocument.h"
#include "web/PageView.h"

using testsupport::waitFor;

namespace {


class HeadlessEngineTest : public ::testing::Test {
 protected:
  // The backend is chosen before the view is made, and the recorder is exported under SJsToClient,
  // the name the pages' scripts call.
  void SetUp() override {
    web::setBackend(web::Backend::Headless);
    view = std::make_shared<web::PageView>(ui::Rect(0, 0, 320, 480));
    view->setDelegate(delegate);
    view->exportObject("SJsToClient", object);
  }
  // delegate lets the test count load events by name, and object keeps each SJsToClient.call
  // argument in order.
  std::shared_ptr<webtest::LoadRecorder> delegate = std::make_shared<webtest::LoadRecorder>();
  std::shared_ptr<webtest::CallRecorder> object = std::make_shared<webtest::CallRecorder>();
  std::shared_ptr<web::PageView> view;
};

TEST_F(HeadlessEngineTest, PagesAndTheirScriptsComeOverHTTP) {
  webtest::PageServer server({
      {"/v1/index.html",
       {"<title>Served</title><script src='app.js'></script>"
        "<script>SJsToClient.call('inline after ' + loaded);</script>",
        "text/html"}},
      {"/v1/app.js", {"var loaded = 'app.js';", "application/javascript"}},
  });
  // The relative 'app.js' resolves against /v1/, and the external script runs before the inline
  // script that reads its variable.
  view->loadRequest(server.url("/v1/index.html"));
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 1; })) << "the served page finished loading";
  ASSERT_TRUE(waitFor([&] { return object->size() == 1; })) << "the page's inline script called";
  EXPECT_EQ(object->texts()[0], "inline after app.js");
  EXPECT_EQ(view->title(), "Served");
}

TEST_F(HeadlessEngineTest, TimersRunOnTheClockAndLoadEventsFireBeforeTheFinish) {
  foundation::ScopedManualClock clock;
  // The interval ticks at 1, 2 and 3 s, then clears itself; the timeout at 1.5 s passes its extra
  // arguments to its callback, which gives "late!" between tick 1 and tick 2.
  view->loadHTMLString(
      "<script>"
      "window.addEventListener('load', function () { SJsToClient.call('load'); });"
      "var n = 0; var id = setInterval(function () { SJsToClient.call('tick ' + (++n)); if (n == 3) clearInterval(id); }, 1000);"
      "setTimeout(function (a, b) { SJsToClient.call(a + b); }, 1500, 'late', '!');"
      "</script>",
      "http://127.0.0.1:9/");
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 1; })) << "the page finished loading";
  // The load event's call arrives without any advance of the clock.
  ASSERT_TRUE(waitFor([&] { return object->size() == 1; })) << "the load event's call arrived";
  // One jump of 10 s still fires the timers in time order, and the cleared interval adds nothing
  // after its third tick.
  clock.advance(10);
  ASSERT_TRUE(waitFor([&] { return object->size() == 5; })) << "the timers' four calls arrived by 10 s";
  EXPECT_EQ(object->texts(), (std::vector<std::optional<std::string>>{"load", "tick 1", "late!", "tick 2", "tick 3"}));
}

TEST_F(HeadlessEngineTest, ALeftPageStopsItsTimers) {
  foundation::ScopedManualClock clock;
  view->loadHTMLString("<script>setTimeout(function () { SJsToClient.call('old page'); }, 1000);</script>",
                       "http://127.0.0.1:9/a");
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 1; })) << "the first page finished loading";
  // Loading a second page must cancel the first page's 1 s timeout.
  view->loadHTMLString("<p>second</p>", "http://127.0.0.1:9/b");
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 2; })) << "the second page finished loading";
  clock.advance(5);
  view->evaluateScript("SJsToClient.call('new page')");
  // Had the old timeout survived the 5 s advance, its call would have come first.
  ASSERT_TRUE(waitFor([&] { return object->size() == 1; })) << "the new page's call arrived";
  EXPECT_EQ(object->texts()[0], "new page");
}

TEST(PageDocumentTest, ScriptsInOrderWithoutTemplatesOrCommentedOnes) {
  web::PageDocument doc = web::parseDocument(
      "<html><head><TITLE> A &lt;b&gt; &#20013; </TITLE>"
      "<script type=\"text/template\"><p>not code</p></script>"
      "<!-- <script>commented()</script> -->"
      "<SCRIPT src='js/a.js'></SCRIPT><script type='module'>b()</script><script>c()</script>",
      "https://host.example/v1/page.html");
  // The title is trimmed of whitespace, and its named and numeric character references are
  // decoded.
  EXPECT_EQ(doc.title, "A <b> 中");
  // Of the five script tags, the template one and the commented-out one are dropped; tag names
  // match in any case, and type='module' still counts as a script.
  ASSERT_EQ(doc.scripts.size(), 3u);
  // A relative src resolves against the page's directory.
  EXPECT_EQ(doc.scripts[0].src, "https://host.example/v1/js/a.js");
  EXPECT_EQ(doc.scripts[1].source, "b()");
  EXPECT_EQ(doc.scripts[2].source, "c()");
}

TEST(PageDocumentTest, Origins) {
  // An origin keeps the scheme and host, both lowercased, and drops the path, query and fragment.
  // A port is dropped only when it is the scheme's default, 443 for https and 80 for http. IPv6
  // hosts keep their brackets, and both about:blank and an unparsable string give "null".
  const std::pair<const char*, const char*> cases[] = {
      {"https://Game.Example/v1/x?y#z", "https://game.example"},
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
      {"https://game.example:443/v1/", "https://game.example"},
      {"HTTP://game.example:80", "http://game.example"},
      {"http://game.example:443/", "http://game.example:443"},
      {"https://game.example:80/", "https://game.example:80"},
      {"https://[::1]:443/", "https://[::1]"},
      {"http://[::1]:8080/", "http://[::1]:8080"},
      {"about:blank", "null"},
      {"not a url", "null"},
  };
  for (const auto& [url, origin] : cases) EXPECT_EQ(web::originOf(url), origin) << url;
}

}  // namespace
