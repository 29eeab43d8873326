// libs: web
// The page's Date.now() with the page clock installed vs the engine's own, in one run: two
// headless pages, one carrying the clock (running at rate 5, or paused) and one without it,
// timed in turn on every iteration. The counters give the cost per call of each and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "foundation/RunLoop.h"
#include "web/Backend.h"
#include "web/PageClock.h"
#include "web/PageView.h"

namespace {

constexpr int kCallsPerTurn = 20000;
const char* kLoop = "(function () { var t = 0; for (var i = 0; i < 20000; i++) t += Date.now(); return t > 0; })()";

std::shared_ptr<web::PageView> loadedPage() {
  auto view = std::make_shared<web::PageView>(ui::Rect(0, 0, 320, 480));
  view->loadHTMLString("<html><body></body></html>", "http://127.0.0.1:9/game/");
  foundation::RunLoop::main()->runUntil([&] { return !view->isLoading() && !view->url().empty(); }, 10);
  return view;
}

double secondsToRun(web::PageView& view) {
  auto start = std::chrono::steady_clock::now();
  view.evaluateScript(kLoop, [](const web::ScriptResult&) {});
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PageDateNow(benchmark::State& state) {
  web::setBackend(web::Backend::Headless);
  const bool running = state.range(0) != 0;
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  auto now = static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000 + static_cast<std::uint64_t>(ts.tv_nsec / 1000);
  web::PageClock::publish({running, 5.0f, now, now});
  web::PageClock::setEnabled(true);
  auto clocked = loadedPage();
  web::PageClock::setEnabled(false);
  auto bare = loadedPage();

  double clockedSeconds = 0, bareSeconds = 0;
  for (auto _ : state) {
    clockedSeconds += secondsToRun(*clocked);
    bareSeconds += secondsToRun(*bare);
  }
  const double calls = static_cast<double>(state.iterations()) * kCallsPerTurn;
  state.counters["clock_ns_per_call"] = clockedSeconds / calls * 1e9;
  state.counters["bare_ns_per_call"] = bareSeconds / calls * 1e9;
  state.counters["clock_vs_bare"] = bareSeconds > 0 ? clockedSeconds / bareSeconds : 0;
  web::PageClock::publish({});
}
BENCHMARK(BM_PageDateNow)->ArgName("running")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
