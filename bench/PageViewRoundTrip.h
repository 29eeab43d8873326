#pragma once
// The page view's native -> page -> native round trip, measured the same way on either engine:
// the host evaluates a call of the page's SClientToJs, the page calls SJsToClient back, and the
// call arrives on the view's script thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "foundation/RunLoop.h"
#include "web/Backend.h"
#include "web/PageView.h"

namespace benchsupport {

inline const char* const kBridgePage =
    "<html><body><script>function SClientToJs(t) { SJsToClient.call(t); }</script></body></html>";
// The message as the host sends it: escaped for a script string in single quotes.
inline const std::string kBridgeMessage =
    "{\"action\":\"3\",\"param\":{\"userId\":\"10001\",\"token\":\"abc\\'def\"}}";

class BridgeAnswer : public web::ScriptObject {
 public:
  std::atomic<int> count{0};
  void call(const std::optional<std::string>&) override {
    ++count;
    foundation::RunLoop::main()->post([] {});  // wakes the main loop, as a hop to main would
  }
};

// Runs the main loop until pred() holds or the seconds pass; answers pred().
using WaitOnMain = std::function<bool(const std::function<bool()>& pred, double seconds)>;

inline void pageViewRoundTrips(benchmark::State& state, web::Backend backend, const WaitOnMain& wait) {
  web::setBackend(backend);
  struct Loads : web::PageViewDelegate {
    int finished = 0;
    void webViewDidFinishLoad(web::PageView&) override { ++finished; }
  };
  auto loads = std::make_shared<Loads>();
  auto answer = std::make_shared<BridgeAnswer>();
  auto view = std::make_shared<web::PageView>(ui::Rect(0, 0, 360, 640));
  view->setDelegate(loads);
  view->exportObject("SJsToClient", answer);
  view->loadHTMLString(kBridgePage, "http://127.0.0.1:9/");
  if (!wait([&] { return loads->finished == 1; }, 30)) return state.SkipWithError("no load");
  const std::string script = "javascript:SClientToJs('" + kBridgeMessage + "')";
  for (auto _ : state) {
    int before = answer->count;
    view->evaluateScript(script);
    if (!wait([&] { return answer->count > before; }, 10)) {
      state.SkipWithError("the page did not answer");
      break;
    }
  }
}

}  // namespace benchsupport
