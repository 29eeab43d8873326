#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <time.h>

#include <cstdint>
#include <string>

#include "support/TestSupport.h"
#include "support/web/WebTestSupport.h"
#include "web/Backend.h"
#include "web/MessageWebView.h"
#include "web/PageClock.h"
#include "web/PageView.h"

using testsupport::waitFor;
using webtest::evaluate;
using webtest::evaluateNumber;
using webtest::LoadRecorder;

namespace {

std::int64_t realMillis() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

std::uint64_t realMicros() { return static_cast<std::uint64_t>(realMillis()) * 1000; }

// The clock enabled for the test's page views, put back paused and disabled afterwards.
class PageClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    web::setBackend(web::Backend::Headless);
    web::PageClock::publish({});
    web::PageClock::setEnabled(true);
    view = std::make_shared<web::PageView>(ui::Rect(0, 0, 320, 480));
    view->setDelegate(delegate);
  }
  void TearDown() override {
    web::PageClock::setEnabled(false);
    web::PageClock::publish({});
  }

  // Asserts: callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void load(const std::string& html = "<html><body></body></html>") {
    int finished = delegate->count("finish");
    view->loadHTMLString(html, "http://127.0.0.1:9/game/");
    ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == finished + 1; })) << "the page finished loading";
  }

  // Running at rate, settled a real minute ago at a game time that is the real time now: the
  // page's time of day is rate minutes ahead of the real one.
  web::PageClockState runningAMinuteAhead(float rate) {
    std::uint64_t now = realMicros();
    return {true, rate, now - 60'000'000, now};
  }

  // The page's time of day at a real moment on the published timeline. A page's answer is
  // checked between its values at real moments taken before and after it was asked: at a rate of
  // 10 a loaded machine's second of delay moves the answer ten seconds, so no fixed tolerance
  // around one moment holds.
  static std::int64_t pageMillisAt(const web::PageClockState& state, std::int64_t realMs) {
    auto settledReal = static_cast<std::int64_t>(state.lastRealMicros / 1000);
    auto settledPage = static_cast<std::int64_t>(state.lastScaledMicros / 1000);
    return settledPage + static_cast<std::int64_t>(state.rate * static_cast<float>(realMs - settledReal));
  }
  // Whole seconds for texts like Date(), a millisecond of rounding otherwise.
  static void expectOnTimeline(std::int64_t page, const web::PageClockState& state, std::int64_t before,
                               std::int64_t after) {
    EXPECT_GE(page, pageMillisAt(state, before) - 1000);
    EXPECT_LE(page, pageMillisAt(state, after) + 1000);
  }

  std::shared_ptr<LoadRecorder> delegate = std::make_shared<LoadRecorder>();
  std::shared_ptr<web::PageView> view;
};

TEST_F(PageClockTest, PausedThePageSeesTheRealTimeOfDay) {
  ASSERT_NO_FATAL_FAILURE(load());
  std::int64_t before = realMillis();
  std::int64_t page = 0;
  ASSERT_TRUE(evaluateNumber(*view, "Date.now()", page));
  EXPECT_GE(page, before);
  EXPECT_LE(page, realMillis());
}

TEST_F(PageClockTest, APageLoadedWhileRunningContinuesTheTimelineFromItsFirstScript) {
  // The settled game time is the real time now; a real minute has passed since at rate 10.
  web::PageClockState state = runningAMinuteAhead(10);
  web::PageClock::publish(state);
  std::int64_t loadStarted = realMillis();
  ASSERT_NO_FATAL_FAILURE(load("<html><body><script>var firstSeen = Date.now();</script></body></html>"));
  for (const char* query : {"firstSeen", "Date.now()", "new Date().getTime()", "Date.parse(Date())"}) {
    SCOPED_TRACE(query);
    std::int64_t before = std::string(query) == "firstSeen" ? loadStarted : realMillis();
    std::int64_t page = 0;
    ASSERT_TRUE(evaluateNumber(*view, query, page));
    expectOnTimeline(page, state, before, realMillis());
  }
}

TEST_F(PageClockTest, AReloadWhileRunningStaysOnTheTimeline) {
  ASSERT_NO_FATAL_FAILURE(load());
  web::PageClock::publish(runningAMinuteAhead(5));
  std::int64_t shown = 0, reloaded = 0;
  ASSERT_TRUE(evaluateNumber(*view, "Date.now()", shown));
  view->reload();
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 2; })) << "the reload finished";
  ASSERT_TRUE(evaluateNumber(*view, "Date.now()", reloaded));
  EXPECT_GE(reloaded, shown);
  EXPECT_NEAR(reloaded, realMillis() + 60'000 * 5, 3000);
}

TEST_F(PageClockTest, APublishReachesTheShownPageAndAPauseBringsTheRealTimeBack) {
  ASSERT_NO_FATAL_FAILURE(load());
  web::PageClock::publish(runningAMinuteAhead(3));
  std::int64_t shown = 0;
  ASSERT_TRUE(evaluateNumber(*view, "Date.now()", shown));
  EXPECT_NEAR(shown, realMillis() + 180'000, 3000);
  web::PageClock::publish({false, 3, realMicros(), realMicros() + 120'000'000});
  ASSERT_TRUE(evaluateNumber(*view, "Date.now()", shown));
  EXPECT_NEAR(shown, realMillis(), 1000);
}

TEST_F(PageClockTest, OnlyTheTimeOfDayIsScaled) {
  ASSERT_NO_FATAL_FAILURE(load());
  web::PageClock::publish(runningAMinuteAhead(10));
  struct Case {
    std::string script;
    const char* expected;
  };
  for (const auto& c : {
           Case{"new Date(0).getTime()", "0"},
           Case{"new Date(2020, 0, 2).getFullYear()", "2020"},
           Case{"Date.UTC(2000, 0, 1)", "946684800000"},
           Case{"Date.parse('2000-01-01T00:00:00Z')", "946684800000"},
           Case{"Math.abs(__orvantaPageClock.engineNow() - " + std::to_string(realMillis()) + ") < 2000", "true"},
       }) {
    SCOPED_TRACE(c.script);
    std::optional<std::string> result;
    ASSERT_TRUE(evaluate(*view, c.script, &result));
    EXPECT_EQ(result, c.expected);
  }
  // A timer's delay runs on the engine's clock: half a second of scaled time is not five.
  ASSERT_TRUE(evaluate(*view, "var fired = false; setTimeout(function () { fired = true; }, 300);"));
  std::int64_t start = realMillis();
  ASSERT_TRUE(waitFor([&] {
    std::optional<std::string> fired;
    return evaluate(*view, "fired", &fired) && fired == "true";
  })) << "the page's timer fired";
  EXPECT_GE(realMillis() - start, 250);
}

TEST_F(PageClockTest, DateStaysAProperConstructor) {
  ASSERT_NO_FATAL_FAILURE(load());
  web::PageClock::publish(runningAMinuteAhead(2));
  struct Case {
    const char* script;
    const char* expected;
  };
  for (const auto& c : {
           Case{"new Date() instanceof Date", "true"},
           Case{"new Date().constructor === Date", "true"},
           Case{"Object.getPrototypeOf(new Date()) === Date.prototype", "true"},
           Case{"typeof Date()", "string"},
           Case{"Date.name + Date.length", "Date7"},
           Case{"class Later extends Date {}; new Later(5) instanceof Later && new Later(5).getTime() === 5", "true"},
           Case{"Math.abs(new Date(Date()).getTime() - Date.now()) < 2000", "true"},
           Case{"Object.keys(window).indexOf('__orvantaPageClock')", "-1"},
       }) {
    SCOPED_TRACE(c.script);
    std::optional<std::string> result;
    ASSERT_TRUE(evaluate(*view, c.script, &result));
    EXPECT_EQ(result, c.expected);
  }
}

TEST_F(PageClockTest, ReplacingTheClockScriptKeepsTheOtherScripts) {
  auto object = std::make_shared<webtest::CallRecorder>();
  view->exportObject("SJsToClient", object);
  web::PageClockState last;
  for (int i = 0; i < 3; ++i) web::PageClock::publish(last = runningAMinuteAhead(2 + i));
  std::int64_t before = realMillis();
  ASSERT_NO_FATAL_FAILURE(load("<html><body><script>SJsToClient.call(String(Date.now()));</script></body></html>"));
  ASSERT_TRUE(waitFor([&] { return object->size() == 1; })) << "the page's script called with its time";
  const auto called = object->texts()[0];
  ASSERT_THAT(called, testing::Optional(testing::MatchesRegex("[0-9]+")));
  expectOnTimeline(std::stoll(*called), last, before, realMillis());
}

TEST_F(PageClockTest, TheMessageWebViewCarriesNoClock) {
  web::PageClock::publish(runningAMinuteAhead(10));
  auto messages = std::make_shared<web::MessageWebView>(ui::Rect(0, 0, 320, 480));
  messages->loadHTMLString("<html><body></body></html>", "http://127.0.0.1:9/sdk/");
  ASSERT_TRUE(waitFor([&] { return !messages->isLoading() && !messages->url().empty(); })) << "the page finished loading";
  // Shared with the callback, which may still come after a failed wait has ended the test.
  auto now = std::make_shared<std::optional<std::string>>();
  messages->evaluateJavaScript("Date.now()", [now](const web::ScriptResult& r) { *now = r.value.value_or("undefined"); });
  ASSERT_TRUE(waitFor([&] { return now->has_value(); })) << "the script's result arrived";
  ASSERT_THAT(**now, testing::MatchesRegex("[0-9]+"));
  EXPECT_NEAR(std::stoll(**now), realMillis(), 1000);
}

TEST_F(PageClockTest, ViewsMadeWhileDisabledCarryNoClock) {
  web::PageClock::setEnabled(false);
  web::PageClock::publish(runningAMinuteAhead(10));
  ASSERT_NO_FATAL_FAILURE(load());
  std::optional<std::string> type;
  ASSERT_TRUE(evaluate(*view, "typeof __orvantaPageClock", &type));
  EXPECT_EQ(type, "undefined");
  std::int64_t shown = 0;
  ASSERT_TRUE(evaluateNumber(*view, "Date.now()", shown));
  EXPECT_NEAR(shown, realMillis(), 1000);
}

}  // namespace
