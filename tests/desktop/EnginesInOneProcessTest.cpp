// Both web engines in one process: a page on the headless engine (over HTTP, through the
// process's network session) and, after it, pages on WebKitGTK. CTest runs each test in a
// process of its own, so the headless page is the first script the process ever runs.
#include "DesktopTestSupport.h"
#include "support/web/WebTestSupport.h"
#include "web/PageView.h"

namespace {

const std::string kPage =
    "<html><head><title>Game</title></head><body>"
    "<script>function SClientToJs(t) { SJsToClient.call(t); }</script></body></html>";

class EnginesInOneProcessTest : public desktoptest::DesktopTest {
 protected:
  // A page view of the given engine, loading the page, goes to view; answers once the load has
  // ended, and fails when it does not end.
  testing::AssertionResult load(web::Backend backend, ui::View& parent, const std::shared_ptr<webtest::LoadRecorder>& loads,
                                std::shared_ptr<web::PageView>& view) {
    web::setBackend(backend);
    view = std::make_shared<web::PageView>(parent.bounds());
    web::setBackend(web::Backend::WebKit);
    view->setDelegate(loads);
    parent.addSubview(view);
    view->loadRequest(server.url("/game/"));
    if (!waitFor([&] { return loads->count("finish") + loads->count("fail") > 0; }))
      return testing::AssertionFailure() << "the page's load did not end within 20 s";
    return testing::AssertionSuccess();
  }

  webtest::PageServer server{{{"/game/", {kPage, "text/html"}}}};
};

TEST_F(EnginesInOneProcessTest, WebKitPagesLoadAfterAHeadlessPageHasRun) {
  auto window = showWindow();
  auto headlessLoads = std::make_shared<webtest::LoadRecorder>();
  std::shared_ptr<web::PageView> headless;
  ASSERT_TRUE(load(web::Backend::Headless, *window, headlessLoads, headless));
  ASSERT_EQ(headlessLoads->events, (std::vector<std::string>{"start", "finish"}));
  EXPECT_EQ(headless->title(), "Game");
  headless->removeFromSuperview();

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    auto loads = std::make_shared<webtest::LoadRecorder>();
    std::shared_ptr<web::PageView> view;
    ASSERT_TRUE(load(web::Backend::WebKit, *window, loads, view));
    ASSERT_EQ(loads->events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(view->title(), "Game");
    auto calls = std::make_shared<webtest::CallRecorder>();
    view->exportObject("SJsToClient", calls);
    view->evaluateScript("SClientToJs('after the headless page')");
    ASSERT_TRUE(waitFor([&] { return calls->size() == 1; })) << "the page's call arrived";
    EXPECT_EQ(calls->texts()[0], "after the headless page");
    view->removeFromSuperview();
  }
}

}  // namespace
