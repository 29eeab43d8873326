// libs: web desktop
// The page's Date.now() with the page clock installed vs the engine's own, in one run, on the
// headless engine (JavaScriptCore in process) and on WebKitGTK (needs a display; Xvfb will do).
// Two pages of the same engine run the same loop of Date.now() calls: one page carries the
// clock (running at rate 5, or paused), the base is the same page without it, so the clock's
// script is the only difference. Each pair times one turn of each, the order alternating pair
// by pair. Counters: ns per Date.now() call with the clock (ours_ns) and without (base_ns), the
// ratio of the totals and the median of the pairs' own ratios (median_ratio), which a
// neighbour's burst in one turn moves little. On WebKitGTK a turn is timed from the host and so
// includes one evaluation's trip to the page's process, the same for both; its loop is ten times
// longer to keep that share small. There the base is a bare WebKitGTK view made related to the
// clocked page's view, so one page process serves both: pages in processes of their own differ
// by 10-30% on a loaded machine depending on where the scheduler puts each process. Both sides
// run a few turns before the timing, so the engine has compiled both loops alike.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "Interleaved.h"
#include "desktop/MainLoop.h"
#include "foundation/RunLoop.h"
#include "web/Backend.h"
#include "web/PageClock.h"
#include "web/PageView.h"

namespace {

using Wait = std::function<bool(const std::function<bool()>& pred, double seconds)>;

std::string loopOf(int calls) {
  return "(function () { var t = 0; for (var i = 0; i < " + std::to_string(calls) +
         "; i++) t += Date.now(); return t > 0; })()";
}

class Loads : public web::PageViewDelegate {
 public:
  int finished = 0;
  void webViewDidFinishLoad(web::PageView&) override { ++finished; }
};

// A loaded page that times the loop.
class TimedPage {
 public:
  TimedPage(Wait wait, int calls) : wait_(std::move(wait)), loop_(loopOf(calls)) {
    view_->setDelegate(loads_);
    view_->loadHTMLString("<html><body></body></html>", "http://127.0.0.1:9/game/");
  }
  bool loaded() { return wait_([&] { return loads_->finished > 0; }, 30); }
  // One turn: the loop run and its answer back.
  benchsupport::Clock::duration turn() {
    bool answered = false;
    auto start = benchsupport::Clock::now();
    view_->evaluateScript(loop_, [&](const web::ScriptResult& result) { answered = result.value == "true"; });
    if (!answered && !wait_([&] { return answered; }, 30)) failed = true;
    return benchsupport::Clock::now() - start;
  }
  GtkWidget* widget() const { return view_->nativeWidget(); }
  bool failed = false;

 private:
  Wait wait_;
  std::string loop_;
  std::shared_ptr<Loads> loads_ = std::make_shared<Loads>();
  std::shared_ptr<web::PageView> view_ = std::make_shared<web::PageView>(ui::Rect(0, 0, 320, 480));
};

// A bare WebKitGTK view in the page process of related, showing the same page and timing the
// same loop.
class RawTimedPage {
 public:
  RawTimedPage(GtkWidget* related, int calls) : loop_(loopOf(calls)) {
    content_ = webkit_user_content_manager_new();
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content_, "related-view", related, nullptr));
    g_object_ref_sink(view_);
    g_signal_connect(view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer flag) {
                       if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(flag) = true;
                     }),
                     &loaded_);
    webkit_web_view_load_html(view_, "<html><body></body></html>", "http://127.0.0.1:9/game/");
  }
  ~RawTimedPage() {
    gtk_widget_destroy(GTK_WIDGET(view_));
    g_object_unref(view_);
    g_object_unref(content_);
  }
  bool loaded() { return desktop::MainLoop::runUntil([&] { return loaded_; }, 30); }
  benchsupport::Clock::duration turn() {
    answered_ = false;
    auto start = benchsupport::Clock::now();
    webkit_web_view_evaluate_javascript(
        view_, loop_.c_str(), -1, nullptr, nullptr, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer self) {
          JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
          static_cast<RawTimedPage*>(self)->answered_ = value && jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
          if (value) g_object_unref(value);
        },
        this);
    if (!desktop::MainLoop::runUntil([&] { return answered_; }, 30)) failed = true;
    return benchsupport::Clock::now() - start;
  }
  bool failed = false;

 private:
  std::string loop_;
  WebKitUserContentManager* content_ = nullptr;
  WebKitWebView* view_ = nullptr;
  bool loaded_ = false;
  bool answered_ = false;
};

// range(0): 1 WebKitGTK, 0 the headless engine; range(1): 1 the clock running, 0 paused.
void BM_PageDateNow(benchmark::State& state) {
  const bool webkit = state.range(0) != 0;
  const bool running = state.range(1) != 0;
  Wait wait = [](const std::function<bool()>& pred, double seconds) {
    return foundation::RunLoop::main()->runUntil(pred, seconds);
  };
  if (webkit) {
    if (!gtk_init_check(nullptr, nullptr)) return state.SkipWithError("no display");
    desktop::MainLoop::attach();
    wait = desktop::MainLoop::runUntil;
  }
  web::setBackend(webkit ? web::Backend::WebKit : web::Backend::Headless);
  const int calls = webkit ? 200000 : 20000;
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  auto now = static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000 + static_cast<std::uint64_t>(ts.tv_nsec / 1000);
  web::PageClock::publish({running, 5.0f, now, now});
  // The clock goes into the pages made while it is enabled; a page keeps what it loaded with.
  web::PageClock::setEnabled(true);
  TimedPage clocked(wait, calls);
  const bool clockedLoaded = clocked.loaded();
  web::PageClock::setEnabled(false);
  std::function<benchsupport::Clock::duration()> bareTurn;
  std::function<bool()> bareFailed;
  std::unique_ptr<TimedPage> headlessBare;
  std::unique_ptr<RawTimedPage> webkitBare;
  bool bareLoaded;
  if (webkit) {
    webkitBare = std::make_unique<RawTimedPage>(clocked.widget(), calls);
    bareLoaded = webkitBare->loaded();
    bareTurn = [&] { return webkitBare->turn(); };
    bareFailed = [&] { return webkitBare->failed; };
  } else {
    headlessBare = std::make_unique<TimedPage>(wait, calls);
    bareLoaded = headlessBare->loaded();
    bareTurn = [&] { return headlessBare->turn(); };
    bareFailed = [&] { return headlessBare->failed; };
  }
  if (!clockedLoaded || !bareLoaded) return state.SkipWithError("a page did not load");
  for (int warm = 0; warm < 5; ++warm) {
    clocked.turn();
    bareTurn();
  }

  benchsupport::PairedTimes times(state);
  benchsupport::alternate(state, [&] { times.ours.push_back(clocked.turn()); }, [&] { times.base.push_back(bareTurn()); });
  if (clocked.failed || bareFailed()) return state.SkipWithError("a loop did not answer");
  benchsupport::reportPaired(state, static_cast<double>(state.iterations()) * calls, times);
  web::PageClock::publish({});
}
BENCHMARK(BM_PageDateNow)
    ->ArgNames({"webkit", "running"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
