// libs: foundation
// The main queue's round trip: work posted to the main run loop and run by it, from the main
// thread itself and from another loop's thread.
#include <benchmark/benchmark.h>

#include <atomic>

#include "foundation/DispatchQueue.h"
#include "foundation/RunLoop.h"

namespace {

using foundation::DispatchQueue;
using foundation::RunLoop;
using foundation::RunLoopThread;

void BM_MainQueuePostAndRun(benchmark::State& state) {
  auto main = DispatchQueue::main();
  auto loop = RunLoop::main();
  const auto batch = state.range(0);
  std::int64_t ran = 0;
  for (auto _ : state) {
    for (std::int64_t i = 0; i < batch; ++i) main->async([&ran] { ++ran; });
    loop->runPending();
  }
  benchmark::DoNotOptimize(ran);
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_MainQueuePostAndRun)->Arg(1)->Arg(64);

// A task goes to another thread's loop, which answers on the main queue; the main thread runs
// its loop until the answer is in.
void BM_CrossThreadRoundTrip(benchmark::State& state) {
  RunLoopThread other("bench-peer");
  auto main = DispatchQueue::main();
  auto loop = RunLoop::main();
  for (auto _ : state) {
    bool answered = false;
    other.loop()->post([&] { main->async([&] { answered = true; }); });
    loop->runUntil([&] { return answered; }, 60);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CrossThreadRoundTrip);

}  // namespace

int main(int argc, char** argv) {
  RunLoop::main();  // this thread is the main thread
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
