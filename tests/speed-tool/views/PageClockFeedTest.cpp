#include <sys/time.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <foundation/Value.h>
#include <web/Backend.h>
#include <web/PageClock.h>
#include <web/PageView.h>

#include "support/TestSupport.h"
#include "speed-tool/AccClockFeed.h"
#include "speed-tool/AccTool.h"
#include "speed-tool/HookClass.h"

using testsupport::waitFor;

namespace {

constexpr std::int64_t kStart = 1'700'000'000LL * 1'000'000;  // the fake clock's first reading

std::atomic<std::int64_t> fakeMicros{kStart};

int fakeTime(struct timeval* tv, void*) {
  std::int64_t now = fakeMicros;
  if (tv) {
    tv->tv_sec = static_cast<time_t>(now / 1'000'000);
    tv->tv_usec = static_cast<suseconds_t>(now % 1'000'000);
  }
  return 0;
}

// The native time replacement on a fake real clock, paused at rate 1 with no baseline, and the
// page clock enabled for the test's views; everything goes back afterwards.
class NativeClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    web::setBackend(web::Backend::Headless);
    real_ = orig_gettimeofday;
    useRealTimeOfDay(&fakeTime);
    fakeMicros = kStart;
    resetScaledTimeCounters();
    tool_->setDo_rating(false);
    tool_->setRate(1.0f);
    wasEnabled_ = web::PageClock::isEnabled();
    web::PageClock::setEnabled(true);
    web::PageClock::publish({});
  }
  void TearDown() override {
    tool_->setDo_rating(false);
    tool_->setRate(1.0f);
    useRealTimeOfDay(real_);
    resetScaledTimeCounters();
    web::PageClock::publish({});
    web::PageClock::setEnabled(wasEnabled_);
  }

  // A page view with an empty game page loaded goes to view; fails when the load does not end.
  static testing::AssertionResult loadPage(std::shared_ptr<web::PageView>& view) {
    view = std::make_shared<web::PageView>(ui::Rect(0, 0, 320, 480));
    view->loadHTMLString("<html><body></body></html>", "http://127.0.0.1:9/game/");
    if (!waitFor([&] { return !view->isLoading() && view->url().find("/game/") != std::string::npos; }))
      return testing::AssertionFailure() << "the game page did not finish loading within 10 s";
    return testing::AssertionSuccess();
  }

  // Runs the script in the page; its result (empty for undefined, "error: ..." when it raised)
  // goes to out. Fails when no answer comes.
  static testing::AssertionResult evaluate(web::PageView& view, const std::string& script, std::string* out = nullptr) {
    // Shared with the callback, which may still come after a failed wait has returned.
    auto answer = std::make_shared<std::optional<std::string>>();
    view.evaluateScript(script, [answer](const web::ScriptResult& r) {
      *answer = r.error.empty() ? r.value.value_or("") : "error: " + r.error;
    });
    if (!waitFor([&] { return answer->has_value(); }))
      return testing::AssertionFailure() << "no answer within 10 s to the script " << script.substr(0, 80);
    if (out) *out = **answer;
    return testing::AssertionSuccess();
  }

  std::shared_ptr<AccTool> tool_ = AccTool::share();
  TimeOfDayFunction real_ = nullptr;
  bool wasEnabled_ = false;
};

// One step of a scenario: a time query at a real time (microseconds after kStart), or a change
// of the rate or the running flag as the two sides store it, without settling.
struct Step {
  enum Kind { Query, Rate, Running } kind;
  std::int64_t at = 0;
  float rate = 1;
  bool running = false;
};
Step query(std::int64_t at) { return {Step::Query, at}; }
Step rate(float r) { return {Step::Rate, 0, r}; }
Step run(bool on) { return {Step::Running, 0, 1, on}; }

struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

void PrintTo(const Scenario& c, std::ostream* os) { *os << c.name; }

class ParityTest : public NativeClockTest, public ::testing::WithParamInterface<Scenario> {
 protected:
  // Each query as "<milliseconds>:<scaled microseconds, or - while paused>"; milliseconds
  // beyond what a Date holds (8.64e15) as "beyond".
  std::string native(const std::vector<Step>& steps) {
    std::string out;
    for (const Step& step : steps) {
      if (step.kind == Step::Rate) tool_->setRate(step.rate);
      if (step.kind == Step::Running) tool_->setDo_rating(step.running);
      if (step.kind != Step::Query) continue;
      fakeMicros = kStart + step.at;
      timeval tv{};
      gettimeofday(&tv, nullptr);
      auto micros = static_cast<std::uint64_t>(tv.tv_sec) * 1'000'000 + static_cast<std::uint64_t>(tv.tv_usec);
      std::string ms = micros / 1000 > 8'640'000'000'000'000u ? "beyond" : std::to_string(micros / 1000);
      out += (out.empty() ? "" : " ") + ms + ":" +
             (tool_->do_rating() ? std::to_string(micros) : "-");
    }
    return out;
  }

  // Each query as native() gives it, goes to out.
  testing::AssertionResult page(web::PageView& view, const std::vector<Step>& steps, std::string& out) {
    foundation::Value list = foundation::Value::array();
    for (const Step& step : steps) {
      if (step.kind == Step::Query) list.push_back({{"at", std::to_string(kStart + step.at)}});
      if (step.kind == Step::Rate) list.push_back({{"rate", static_cast<double>(step.rate)}});
      if (step.kind == Step::Running) list.push_back({{"running", step.running}});
    }
    return evaluate(view, R"JS((function (steps) {
      var C = __orvantaPageClock, t = 0n, out = [];
      // Readings as numbers while exact, as the engine's clock gives them.
      C.setRealTimeSource(function () { return t <= 9007199254740991n ? Number(t) : t; });
      C.update({running: false, rate: 1, lastReal: '0', lastScaled: '0'});
      steps.forEach(function (s) {
        var st = C.state();
        if ('rate' in s) { st.rate = s.rate; C.update(st); return; }
        if ('running' in s) { st.running = s.running; C.update(st); return; }
        t = BigInt(s.at);
        var ms = Date.now();
        st = C.state();
        out.push((ms > 8.64e15 ? 'beyond' : ms) + ':' + (st.running ? st.lastScaled : '-'));
      });
      C.setRealTimeSource(null);
      return out.join(' ');
    }))JS" + std::string("(") + list.dump() + ")", &out);
  }
};

TEST_P(ParityTest, ThePageReportsWhatTheNativeFormulaReports) {
  std::shared_ptr<web::PageView> view;
  ASSERT_TRUE(loadPage(view));
  std::string expected = native(GetParam().steps);
  std::string shown;
  ASSERT_TRUE(page(*view, GetParam().steps, shown));
  EXPECT_EQ(shown, expected);
}

INSTANTIATE_TEST_SUITE_P(
    PageClock, ParityTest,
    ::testing::Values(
        Scenario{"NotRunningIsReal", {query(0), query(5), query(1'000'000)}},
        Scenario{"RateTenOverOneSecond", {rate(10), run(true), query(0), query(1'000'000)}},
        Scenario{"RateTwoRunPauseRun",
                 {rate(2), run(true), query(0), query(10'000'000), run(false), query(20'000'000),
                  query(40'000'000), run(true), query(40'000'000), query(41'000'000)}},
        Scenario{"ElapsedBeyond24BitsIsRounded", {run(true), query(0), query(16'777'217), query(50'000'001)}},
        Scenario{"FractionsOfAMicrosecondDropped", {rate(1.5f), run(true), query(0), query(16'667), query(33'334)}},
        Scenario{"SliderRate", {rate(10 * 0.37f), run(true), query(0), query(1'234'567), query(1'333'332)}},
        Scenario{"ClockSetBackGoesBackOneMicrosecond",
                 {rate(3), run(true), query(0), query(1'000'000), query(-2'000'000), query(-1'000'000)}},
        Scenario{"HugeElapsedBelowRateOne", {rate(0.5f), run(true), query(0), query(-5), query(-3)}},
        Scenario{"RateChangeWhileRunning", {rate(2), run(true), query(0), query(1'000), rate(7), query(3'000)}}),
    testsupport::CaseName());

// The feed settles at the moment of each change, publishes the settled snapshot once, and
// publishes nothing for a change that changes nothing.
TEST_F(NativeClockTest, TheFeedSettlesAndPublishesOncePerChange) {
  struct Row {
    const char* change;
    std::int64_t at;  // real time of the change, after kStart
    std::function<void()> apply;
    web::PageClockState expected;  // counters relative to kStart
    int publishes;
  };
  auto state = [](bool running, float r, std::int64_t real, std::int64_t scaled) {
    return web::PageClockState{running, r, static_cast<std::uint64_t>(kStart + real),
                               static_cast<std::uint64_t>(kStart + scaled)};
  };
  std::vector<Row> rows = {
      {"start sets the baseline", 0, [] { AccClockFeed::setRunning(true); }, state(true, 1, 0, 0), 1},
      {"start again changes nothing", 1'000, [] { AccClockFeed::setRunning(true); }, state(true, 1, 0, 0), 0},
      {"rate while running settles at the old rate", 2'000'000, [] { AccClockFeed::setRate(4); },
       state(true, 4, 2'000'000, 2'000'000), 1},
      {"the same rate changes nothing", 2'500'000, [] { AccClockFeed::setRate(4); },
       state(true, 4, 2'000'000, 2'000'000), 0},
      {"pause settles at the running rate", 3'000'000, [] { AccClockFeed::setRunning(false); },
       state(false, 4, 3'000'000, 6'000'000), 1},
      {"rate while paused only stores", 13'000'000, [] { AccClockFeed::setRate(2); },
       state(false, 2, 3'000'000, 6'000'000), 1},
      {"start counts the pause at the current rate", 18'000'000, [] { AccClockFeed::setRunning(true); },
       state(true, 2, 18'000'000, 36'000'000), 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.change);
    fakeMicros = kStart + row.at;
    auto before = web::PageClock::publishCount();
    row.apply();
    EXPECT_EQ(web::PageClock::publishCount() - before, static_cast<std::uint64_t>(row.publishes));
    EXPECT_EQ(web::PageClock::state(), row.expected);
    EXPECT_EQ(tool_->do_rating(), row.expected.running);
    EXPECT_EQ(tool_->rate(), row.expected.rate);
  }
}

TEST_F(NativeClockTest, ThePageFollowsTheFeedOnOneTimelineWithTheNativeQueries) {
  std::shared_ptr<web::PageView> view;
  ASSERT_TRUE(loadPage(view));
  ASSERT_TRUE(evaluate(*view, "var t = 0n; __orvantaPageClock.setRealTimeSource(function () { return t; });"));
  AccClockFeed::setRate(5);
  AccClockFeed::setRunning(true);
  ASSERT_TRUE(waitFor([&] {
    std::string running;
    return evaluate(*view, "__orvantaPageClock.state().running", &running) && running == "true";
  })) << "the page's clock was published running";
  // Three real seconds later both sides report the settled point plus fifteen.
  fakeMicros = kStart + 3'000'000;
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::int64_t nativeMs = static_cast<std::int64_t>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
  EXPECT_EQ(nativeMs, (kStart + 15'000'000) / 1000);
  std::string pageMs;
  ASSERT_TRUE(evaluate(*view, "t = " + std::to_string(kStart + 3'000'000) + "n; Date.now()", &pageMs));
  EXPECT_EQ(pageMs, std::to_string(nativeMs));
}

TEST_F(NativeClockTest, TheEnginesOwnClockIsNotScaledByTheNativeReplacement) {
  // A native time of day a day ahead; the in-process engine's Date must not follow it, or the
  // page's clock would scale twice.
  fakeMicros = kStart;
  tool_->setRate(1000);
  tool_->setDo_rating(true);
  timeval tv{};
  gettimeofday(&tv, nullptr);
  fakeMicros = kStart + 86'400'000'000LL;
  std::shared_ptr<web::PageView> view;
  ASSERT_TRUE(loadPage(view));
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::int64_t real = static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
  std::string engineNow, dateNow;
  ASSERT_TRUE(evaluate(*view, "__orvantaPageClock.engineNow()", &engineNow));
  ASSERT_TRUE(evaluate(*view, "Date.now()", &dateNow));
  ASSERT_THAT(engineNow, testing::MatchesRegex("[0-9]+"));
  ASSERT_THAT(dateNow, testing::MatchesRegex("[0-9]+"));
  EXPECT_NEAR(std::stoll(engineNow), real, 2000);
  EXPECT_NEAR(std::stoll(dateNow), real, 2000) << "the page clock was not published running";
}

TEST(PageClockStartUp, TheClockIsEnabledWhenTheRebindingTook) {
  ASSERT_NE(orig_gettimeofday, nullptr);
  EXPECT_TRUE(web::PageClock::isEnabled());
}

}  // namespace
