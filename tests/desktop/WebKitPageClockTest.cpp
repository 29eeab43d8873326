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

  // Asserts: callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void load() {
    int finished = loads->count("finish");
    view->loadRequest(server.url("/game/"));
    ASSERT_TRUE(waitFor([&] { return loads->count("finish") == finished + 1; })) << "the framed page finished loading";
    ASSERT_TRUE(waitFor([&] {
      std::int64_t inner = 0;
      return innerNow(inner) && inner > 0;
    })) << "the child frame loads";
  }

  // The child frame's Date.now(), read from the main frame (same origin; -1 before the frame
  // has a document), goes to out.
  testing::AssertionResult innerNow(std::int64_t& out) {
    return number("(function () { try { return document.getElementById('inner')"
                  ".contentWindow.Date.now(); } catch (e) { return -1; } })()",
                  out);
  }
  testing::AssertionResult pageNow(std::int64_t& out) { return number("Date.now()", out); }
  testing::AssertionResult number(const std::string& script, std::int64_t& out) {
    return webtest::evaluateNumber(*view, script, out, [](const std::function<bool()>& pred) { return waitFor(pred); });
  }
  testing::AssertionResult evaluate(const std::string& script, std::optional<std::string>& out) {
    return webtest::evaluate(*view, script, &out, [](const std::function<bool()>& pred) { return waitFor(pred); });
  }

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
  ASSERT_NO_FATAL_FAILURE(load());
  std::int64_t now = 0;
  ASSERT_TRUE(pageNow(now));
  EXPECT_NEAR(now, realMillis(), 2000) << "paused: the real time of day";

  web::PageClock::publish(running(10));
  const std::int64_t ahead = 600'000;  // a real minute at rate 10 since the settled point
  ASSERT_TRUE(waitFor([&] { return pageNow(now) && now > realMillis() + ahead / 2; })) << "the main frame runs ahead";
  ASSERT_TRUE(pageNow(now));
  EXPECT_NEAR(now, realMillis() + ahead, 2000);
  ASSERT_TRUE(waitFor([&] { return innerNow(now) && now > realMillis() + ahead / 2; })) << "relayed to the child frame";
  ASSERT_TRUE(innerNow(now));
  EXPECT_NEAR(now, realMillis() + ahead, 2000);
  std::optional<std::string> result;
  ASSERT_TRUE(evaluate("Math.abs(performance.timeOrigin + performance.now() - " + std::to_string(realMillis()) + ") < 2000",
                       result));
  EXPECT_EQ(result, "true") << "performance time is not scaled";
  ASSERT_TRUE(evaluate("new Date(0).getTime() + Date.UTC(1970, 0, 2)", result));
  EXPECT_EQ(result, "86400000");

  view->reload();
  ASSERT_TRUE(waitFor([&] { return loads->count("finish") == 2; })) << "the reload finished";
  ASSERT_TRUE(waitFor([&] { return innerNow(now) && now > 0; })) << "the child frame loads again";
  ASSERT_TRUE(pageNow(now));
  EXPECT_NEAR(now, realMillis() + ahead, 2000) << "a reloaded page continues the timeline";
  ASSERT_TRUE(innerNow(now));
  EXPECT_NEAR(now, realMillis() + ahead, 2000);

  auto paused = running(10);
  paused.running = false;
  web::PageClock::publish(paused);
  ASSERT_TRUE(waitFor([&] { return pageNow(now) && std::abs(now - realMillis()) < 2000; }))
      << "the main frame shows the real time again";
  ASSERT_TRUE(waitFor([&] { return innerNow(now) && std::abs(now - realMillis()) < 2000; }))
      << "the child frame shows the real time again";
}

}  // namespace
