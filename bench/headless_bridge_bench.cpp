// libs: web
// Native -> page -> native round trips through the headless engine: the script runs in process
// on the main thread and the page's call arrives on the view's script thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

#include "foundation/RunLoop.h"
#include "web/Backend.h"
#include "web/PageView.h"

namespace {

class Answer : public web::ScriptObject {
 public:
  std::atomic<int> count{0};
  void call(const std::optional<std::string>&) override {
    ++count;
    foundation::RunLoop::main()->post([] {});
  }
};

void BM_HeadlessRoundTrip(benchmark::State& state) {
  web::setBackend(web::Backend::Headless);
  auto main = foundation::RunLoop::main();
  struct Loads : web::PageViewDelegate {
    int finished = 0;
    void webViewDidFinishLoad(web::PageView&) override { ++finished; }
  };
  auto loads = std::make_shared<Loads>();
  auto answer = std::make_shared<Answer>();
  auto view = std::make_shared<web::PageView>(ui::Rect(0, 0, 360, 640));
  view->setDelegate(loads);
  view->exportObject("SJsToClient", answer);
  view->loadHTMLString("<script>function SClientToJs(t) { SJsToClient.call(t); }</script>", "http://127.0.0.1:9/");
  if (!main->runUntil([&] { return loads->finished == 1; }, 10)) return state.SkipWithError("no load");
  const std::string script =
      "javascript:SClientToJs('{\"action\":\"3\",\"param\":{\"userId\":\"10001\",\"token\":\"abc\\'def\"}}')";
  for (auto _ : state) {
    int before = answer->count;
    view->evaluateScript(script);
    main->runUntil([&] { return answer->count > before; }, 10);
  }
}
BENCHMARK(BM_HeadlessRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
