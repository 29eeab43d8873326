// The page clock in a real WebKitGTK page: the page's time of day follows the published state in
// the main frame and in a child frame, live and across loads; the engine's other clocks do not.
#include <time.h>

#include "DesktopTestSupport.h"
#include "support/web/WebTestSupport.h"
#include "web/PageClock.h"
#include "web/PageView.h"

namespace {

using desktoptest::DesktopTest;

std::int64_t realMillis() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

std::int64_t number(const std::optional<std::string>& text) {
  return text && !text->empty() && text->rfind("error", 0) != 0 ? std::stoll(*text) : -1;
}

const std::string kFramedPage =
    "<html><body><iframe id='inner' src='/inner/'></iframe></body></html>";
const std::string kInnerPage = "<html><body>inner</body></html>";

class WebKitPageClockTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    web::PageClock::publish({});
    web::PageClock::setEnabled(true);
    auto window = showWindow();
    view = std::make_shared<web::PageView>(window->bounds());
    view->setDelegate(loads);
    window->addSubview(view);
  }
  void TearDown() override {
    web::PageClock::setEnabled(false);
    web::PageClock::publish({});
    DesktopTest::TearDown();
  }

  void load() {
    int finished = loads->count("finish");
    view->loadRequest(server.url("/game/"));
    ASSERT_TRUE(waitFor([&] { return loads->count("finish") == finished + 1; }));
    ASSERT_TRUE(waitFor([&] { return innerNow() > 0; })) << "the child frame loads";
  }

  // The child frame's Date.now(), read from the main frame (same origin).
  std::int64_t innerNow() {
    return number(evaluate("(function () { try { return document.getElementById('inner')"
                                           ".contentWindow.Date.now(); } catch (e) { return -1; } })()"));
  }
  std::optional<std::string> evaluate(const std::string& script) {
    return webtest::evaluate(*view, script, [](const std::function<bool()>& pred) { return waitFor(pred); });
  }
  std::int64_t pageNow() { return number(evaluate("Date.now()")); }

  // Running at rate, settled a real minute ago at a game time a minute ahead of the real time
  // then: the page's time of day is rate minutes ahead of the real one.
  static web::PageClockState running(float rate) {
    auto now = static_cast<std::uint64_t>(realMillis()) * 1000;
    return {true, rate, now - 60'000'000, now};
  }

  webtest::PageServer server{{{"/game/", {kFramedPage, "text/html"}}, {"/inner/", {kInnerPage, "text/html"}}}};
  std::shared_ptr<web::PageView> view;
  std::shared_ptr<webtest::LoadRecorder> loads = std::make_shared<webtest::LoadRecorder>();
};

TEST_F(WebKitPageClockTest, MainAndChildFramesFollowThePublishedClockLiveAndAfterAReload) {
  load();
  EXPECT_NEAR(pageNow(), realMillis(), 2000) << "paused: the real time of day";

  web::PageClock::publish(running(10));
  const std::int64_t ahead = 600'000;  // a real minute at rate 10 since the settled point
  ASSERT_TRUE(waitFor([&] { return pageNow() > realMillis() + ahead / 2; }));
  EXPECT_NEAR(pageNow(), realMillis() + ahead, 2000);
  ASSERT_TRUE(waitFor([&] { return innerNow() > realMillis() + ahead / 2; })) << "relayed to the child frame";
  EXPECT_NEAR(innerNow(), realMillis() + ahead, 2000);
  EXPECT_EQ(evaluate("Math.abs(performance.timeOrigin + performance.now() - " +
                                         std::to_string(realMillis()) + ") < 2000"),
            "true")
      << "performance time is not scaled";
  EXPECT_EQ(evaluate("new Date(0).getTime() + Date.UTC(1970, 0, 2)"), "86400000");

  view->reload();
  ASSERT_TRUE(waitFor([&] { return loads->count("finish") == 2; }));
  ASSERT_TRUE(waitFor([&] { return innerNow() > 0; }));
  EXPECT_NEAR(pageNow(), realMillis() + ahead, 2000) << "a reloaded page continues the timeline";
  EXPECT_NEAR(innerNow(), realMillis() + ahead, 2000);

  auto paused = running(10);
  paused.running = false;
  web::PageClock::publish(paused);
  ASSERT_TRUE(waitFor([&] { return std::abs(pageNow() - realMillis()) < 2000; }));
  ASSERT_TRUE(waitFor([&] { return std::abs(innerNow() - realMillis()) < 2000; }));
}

}  // namespace
