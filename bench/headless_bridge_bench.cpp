// libs: web
// Native -> page -> native round trips through the headless engine: the script runs in process
// on the main thread and the page's call arrives on the view's script thread, which hops back
// to the main loop. ours_ns is this headless bridge cycle (goal: at most 15 µs).
//
// The base is the bare engine: the same call evaluated in a plain JavaScriptCore context whose
// answering function is native, on the main thread alone; ratio = ours / bare engine. The bare
// engine does no thread hop, while the design sends every page call to the script thread (and
// this cycle hands it back), so a third side, the floor, is the bare engine whose native
// function makes those same two hops over the same run loops (to a loop thread, which answers
// on the main loop) and nothing more: floor_ratio is what the hops cost, ours_vs_floor what our
// layers add beyond them. It runs with the threads where the scheduler puts them and with the
// answering threads held on another core than the main thread.
#include <jsc/jsc.h>

#include <benchmark/benchmark.h>

#include <atomic>

#include "Cores.h"
#include "Interleaved.h"
#include "PageViewRoundTrip.h"
#include "foundation/RunLoop.h"

namespace {

constexpr std::int64_t kBatch = 16;

// A plain JavaScriptCore context on the main thread whose SJsToClient.call is native; given a
// loop thread, the native function hands each call to it, and it answers on the main loop as
// the page view's script thread does.
class BareEngineRoundTrip {
 public:
  explicit BareEngineRoundTrip(foundation::RunLoopThread* hop = nullptr) : hop_(hop) {
    JSCValue* object = jsc_value_new_object(context_, nullptr, nullptr);
    JSCValue* call = jsc_value_new_function(
        context_, "call", G_CALLBACK(+[](const char*, gpointer self) { static_cast<BareEngineRoundTrip*>(self)->answer(); }),
        this, nullptr, G_TYPE_NONE, 1, G_TYPE_STRING);
    jsc_value_object_set_property(object, "call", call);
    jsc_context_set_value(context_, "SJsToClient", object);
    g_object_unref(call);
    g_object_unref(object);
    evaluate("function SClientToJs(t) { SJsToClient.call(t); }");
  }
  ~BareEngineRoundTrip() { g_object_unref(context_); }
  bool roundTrip() {
    const int before = answers_;
    evaluate(benchsupport::kBridgeScript);
    return answers_ > before || main_->runUntil([&] { return answers_ > before; }, 10);
  }

 private:
  void answer() {
    if (!hop_) {
      ++answers_;
      return;
    }
    hop_->loop()->post([this] {
      ++answers_;
      main_->post([] {});
    });
  }
  void evaluate(const std::string& code) {
    JSCValue* result = jsc_context_evaluate(context_, code.data(), static_cast<gssize>(code.size()));
    if (result) g_object_unref(result);
  }
  JSCContext* context_ = jsc_context_new();
  foundation::RunLoopThread* hop_;
  std::shared_ptr<foundation::RunLoop> main_ = foundation::RunLoop::main();
  std::atomic<int> answers_{0};
};

// range(0): 1 holds the main thread and the page's script thread on two different cores.
void BM_HeadlessRoundTrip(benchmark::State& state) {
  const std::vector<int> cores = benchsupport::allowedCores();
  const bool apart = state.range(0) == 1;
  if (apart && cores.size() < 2) return state.SkipWithError("one core only");
  benchsupport::HeldOnCore held(apart ? cores.front() : -1);
  auto main = foundation::RunLoop::main();
  benchsupport::PageViewBridge ours(web::Backend::Headless, [&](const std::function<bool()>& pred, double seconds) {
    return main->runUntil(pred, seconds);
  });
  if (!ours.load()) return state.SkipWithError("no load");
  const int scriptCore = apart ? cores.back() : -1;
  ours.scriptLoop()->sync([scriptCore] { benchsupport::holdOn(scriptCore); });
  foundation::RunLoopThread hopThread("bench hop");
  hopThread.sync([scriptCore] { benchsupport::holdOn(scriptCore); });
  // Made after the page view: the engine has then set up the process's script runtime.
  BareEngineRoundTrip bare;
  BareEngineRoundTrip floor(&hopThread);
  bool answered = true;
  benchsupport::interleavedWithFloor(
      state, kBatch, [&] { answered = ours.roundTrip() && answered; },
      [&] { answered = bare.roundTrip() && answered; }, [&] { answered = floor.roundTrip() && answered; });
  if (!answered) state.SkipWithError("a page did not answer");
}
BENCHMARK(BM_HeadlessRoundTrip)->ArgName("cores_apart")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
