// libs: web
// Native -> page -> native round trips through the headless engine: the script runs in process
// on the main thread and the page's call arrives on the view's script thread.
#include <benchmark/benchmark.h>

#include "PageViewRoundTrip.h"
#include "foundation/RunLoop.h"

namespace {

void BM_HeadlessRoundTrip(benchmark::State& state) {
  auto main = foundation::RunLoop::main();
  benchsupport::pageViewRoundTrips(state, web::Backend::Headless,
                                   [&](const std::function<bool()>& pred, double seconds) {
                                     return main->runUntil(pred, seconds);
                                   });
}
BENCHMARK(BM_HeadlessRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
