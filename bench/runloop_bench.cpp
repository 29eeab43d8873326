// libs: foundation
// The main queue's round trip: work posted to the main run loop and run by it, from the main
// thread itself and from another loop's thread. ours_ns (and ours_us) is the cross-thread
// post-and-answer, ours_median_us the same from the median batch (goal: at most 10 µs, with the
// threads apart and where the scheduler puts them).
//
// The base is the same ping-pong between the main thread and a bare thread, handed over
// through a condition variable, in two forms: one that always sleeps until its turn comes, and
// one that first watches for its turn for as long as a run loop may watch for work (100 µs)
// and only then sleeps. A run loop learns whether watching pays and may watch or sleep, so the
// base is given both chances: each iteration times a batch of each and the base's time is the
// better of the two (sleeping_ns and watching_ns are each alone); ratio = ours / that base. It
// runs twice: with the threads where the scheduler puts them (on a busy machine it tends to
// keep both on one core, which hands over cheaply) and with the answering threads held on
// another core than the main thread's, as on a machine with idle cores.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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
// How long the watching base watches for its turn before it sleeps: as long as a run loop that
// runs dry may watch for work.
constexpr double kWatchSeconds = 100e-6;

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

// The base: a bare thread that answers each ping with a pong, the two handed over through a
// condition variable. Each side waits for its turn by watching the turn for up to spinSeconds
// (as a run loop that runs dry watches for work before it sleeps) and then sleeps on the
// condition variable; with none it always sleeps.
class ConditionPingPong {
 public:
  ConditionPingPong(int core, double spinSeconds)
      : spin_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(spinSeconds))),
        thread_([this, core] {
          benchsupport::holdOn(core);
          for (;;) {
            if (waitFor(Turn::Ping, pinged_) == Turn::Quit) return;
            hand(Turn::Pong, ponged_);
          }
        }) {}
  ~ConditionPingPong() {
    hand(Turn::Quit, pinged_);
    thread_.join();
  }
  void roundTrip() {
    hand(Turn::Ping, pinged_);
    waitFor(Turn::Pong, ponged_);
  }

 private:
  enum class Turn { Idle, Ping, Pong, Quit };
  using Clock = std::chrono::steady_clock;

  static void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
  }

  void hand(Turn turn, std::condition_variable& wake) {
    {
      std::lock_guard lock(mutex_);
      turn_.store(turn, std::memory_order_release);
    }
    wake.notify_one();
  }
  Turn waitFor(Turn wanted, std::condition_variable& wake) {
    auto arrived = [&] {
      Turn now = turn_.load(std::memory_order_acquire);
      return now == wanted || now == Turn::Quit;
    };
    if (spin_.count() > 0) {
      const auto end = Clock::now() + spin_;
      for (unsigned i = 1; !arrived(); ++i) {
        relax();
        if (i % 16 == 0 && Clock::now() >= end) break;
      }
    }
    std::unique_lock lock(mutex_);
    wake.wait(lock, arrived);
    return turn_.load(std::memory_order_relaxed);
  }

  const Clock::duration spin_;
  std::mutex mutex_;
  std::condition_variable pinged_, ponged_;
  std::atomic<Turn> turn_{Turn::Idle};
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

// range(0): 1 holds the main thread and the answering threads on different cores.
void BM_CrossThreadRoundTrip(benchmark::State& state) {
  const std::vector<int> cores = benchsupport::allowedCores();
  const bool apart = state.range(0) == 1;
  if (apart && cores.size() < 2) return state.SkipWithError("one core only");
  benchsupport::HeldOnCore main(apart ? cores.front() : -1);
  // Apart, the base's threads answer from another core than ours: a thread that watches for
  // its turn after its batch would otherwise hold the core the next side needs.
  const int answering = apart ? cores.back() : -1;
  const int baseAnswering = apart && cores.size() > 2 ? cores[cores.size() - 2] : answering;
  PostAndAnswer ours(answering);
  ConditionPingPong sleeping(baseAnswering, 0);
  ConditionPingPong watching(baseAnswering, kWatchSeconds);
  // Each iteration times a batch of each base (the two in turn, which first alternating) and
  // takes the better one as the base's time.
  benchsupport::PairedTimes times(state);
  std::vector<benchsupport::Clock::duration> sleepingTimes, watchingTimes;
  auto batch = [](auto& side) {
    auto start = benchsupport::Clock::now();
    for (std::int64_t i = 0; i < kBatch; ++i) side.roundTrip();
    return benchsupport::Clock::now() - start;
  };
  bool sleepingFirst = true;
  benchsupport::alternate(
      state, [&] { times.ours.push_back(batch(ours)); },
      [&] {
        auto first = sleepingFirst ? batch(sleeping) : batch(watching);
        auto second = sleepingFirst ? batch(watching) : batch(sleeping);
        sleepingTimes.push_back(sleepingFirst ? first : second);
        watchingTimes.push_back(sleepingFirst ? second : first);
        times.base.push_back(std::min(first, second));
        sleepingFirst = !sleepingFirst;
      });
  const double calls = static_cast<double>(state.iterations() * kBatch);
  benchsupport::reportPaired(state, calls, times);
  if (calls == 0) return;
  auto perCall = [&](const std::vector<benchsupport::Clock::duration>& t) {
    return std::chrono::duration<double, std::nano>(benchsupport::PairedTimes::total(t)).count() / calls;
  };
  state.counters["sleeping_ns"] = perCall(sleepingTimes);
  state.counters["watching_ns"] = perCall(watchingTimes);
  state.counters["ours_us"] = state.counters["ours_ns"].value / 1000.0;
  // The median batch's: a thread that lost its core for a while on a busy machine moves the
  // mean, not this.
  std::vector<benchsupport::Clock::duration> batches = times.ours;
  std::nth_element(batches.begin(), batches.begin() + static_cast<std::ptrdiff_t>(batches.size() / 2), batches.end());
  state.counters["ours_median_us"] =
      std::chrono::duration<double, std::micro>(batches[batches.size() / 2]).count() / static_cast<double>(kBatch);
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
