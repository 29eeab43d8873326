// libs: foundation
// The main queue's round trip: work posted to the main run loop and run by it, from the main
// thread itself and from another loop's thread. The cross-thread case runs side by side with
// the same ping-pong between the main thread and a bare thread handed over through a condition
// variable (what putting a thread to sleep and waking it costs); ours_ns is the post-and-answer,
// ratio ours / bare. It runs twice: with the threads where the scheduler puts them (on a busy
// machine it tends to keep both on one core, which hands over cheaply) and with the answering
// threads held on another core than the main thread's, as on a machine with idle cores.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "Cores.h"
#include "Interleaved.h"
#include "foundation/DispatchQueue.h"
#include "foundation/RunLoop.h"

namespace {

using foundation::DispatchQueue;
using foundation::RunLoop;
using foundation::RunLoopThread;

constexpr std::int64_t kBatch = 64;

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

// A thread that answers each ping with a pong, handed over through a condition variable.
class ConditionPingPong {
 public:
  explicit ConditionPingPong(int core)
      : thread_([this, core] {
          benchsupport::holdOn(core);
          std::unique_lock lock(mutex_);
          for (;;) {
            pinged_.wait(lock, [&] { return turn_ == Turn::Ping || turn_ == Turn::Quit; });
            if (turn_ == Turn::Quit) return;
            turn_ = Turn::Pong;
            ponged_.notify_one();
          }
        }) {}
  ~ConditionPingPong() {
    {
      std::lock_guard lock(mutex_);
      turn_ = Turn::Quit;
    }
    pinged_.notify_one();
    thread_.join();
  }
  void roundTrip() {
    {
      std::lock_guard lock(mutex_);
      turn_ = Turn::Ping;
    }
    pinged_.notify_one();
    std::unique_lock lock(mutex_);
    ponged_.wait(lock, [&] { return turn_ == Turn::Pong; });
    turn_ = Turn::Idle;
  }

 private:
  enum class Turn { Idle, Ping, Pong, Quit };
  std::mutex mutex_;
  std::condition_variable pinged_, ponged_;
  Turn turn_ = Turn::Idle;
  std::thread thread_;
};

// A task goes to another thread's loop, which answers on the main queue; the main thread runs
// its loop until the answer is in.
class PostAndAnswer {
 public:
  explicit PostAndAnswer(int core) {
    peer_.sync([core] { benchsupport::holdOn(core); });
  }
  void roundTrip() {
    bool answered = false;
    peer_.loop()->post([&] { main_->async([&] { answered = true; }); });
    loop_->runUntil([&] { return answered; }, 60);
  }

 private:
  RunLoopThread peer_{"bench-peer"};
  std::shared_ptr<DispatchQueue> main_ = DispatchQueue::main();
  std::shared_ptr<RunLoop> loop_ = RunLoop::main();
};

// range(0): 1 holds the main thread and the answering threads on two different cores.
void BM_CrossThreadRoundTrip(benchmark::State& state) {
  const std::vector<int> cores = benchsupport::allowedCores();
  const bool apart = state.range(0) == 1;
  if (apart && cores.size() < 2) return state.SkipWithError("one core only");
  benchsupport::HeldOnCore main(apart ? cores.front() : -1);
  const int answering = apart ? cores.back() : -1;
  PostAndAnswer ours(answering);
  ConditionPingPong base(answering);
  benchsupport::interleaved(state, kBatch, [&] { ours.roundTrip(); }, [&] { base.roundTrip(); });
}
BENCHMARK(BM_CrossThreadRoundTrip)->ArgName("cores_apart")->Arg(0)->Arg(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  RunLoop::main();  // this thread is the main thread
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
