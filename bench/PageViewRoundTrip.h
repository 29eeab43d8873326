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
// The script as the host sends it; every side of a bridge benchmark evaluates this same text.
inline const std::string kBridgeScript = "javascript:SClientToJs('" + kBridgeMessage + "')";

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

// A page view showing the bridge page, ready for round trips.
class PageViewBridge {
 public:
  PageViewBridge(web::Backend backend, WaitOnMain wait)
      : backendChosen_((web::setBackend(backend), true)), wait_(std::move(wait)) {
    view_->setDelegate(loads_);
    view_->exportObject("SJsToClient", answer_);
  }
  // Loads the page; answers whether it finished loading.
  bool load() {
    view_->loadHTMLString(kBridgePage, "http://127.0.0.1:9/");
    return wait_([&] { return loads_->finished == 1; }, 30);
  }
  const std::shared_ptr<web::PageView>& view() const { return view_; }
  // The loop of the thread where the page's calls arrive.
  std::shared_ptr<foundation::RunLoop> scriptLoop() const { return view_->scriptLoop(); }
  // One native -> page -> native round trip; answers whether the page answered.
  bool roundTrip() {
    int before = answer_->count;
    view_->evaluateScript(kBridgeScript);
    return wait_([&] { return answer_->count > before; }, 10);
  }

 private:
  struct Loads : web::PageViewDelegate {
    int finished = 0;
    void webViewDidFinishLoad(web::PageView&) override { ++finished; }
  };
  bool backendChosen_;  // first: the view below is made on the chosen engine
  WaitOnMain wait_;
  std::shared_ptr<Loads> loads_ = std::make_shared<Loads>();
  std::shared_ptr<BridgeAnswer> answer_ = std::make_shared<BridgeAnswer>();
  std::shared_ptr<web::PageView> view_ = std::make_shared<web::PageView>(ui::Rect(0, 0, 360, 640));
};

}  // namespace benchsupport
