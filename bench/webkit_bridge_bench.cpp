// libs: desktop
// Native -> page -> native round trips through WebKitGTK: once through the page view (script
// evaluated by the view, the page's call delivered on the view's script thread and handed back
// to the main thread), and once through the raw WebKitGTK calls with no layer of ours (the same
// script text evaluated without asking for its result, the page posting its text straight to a
// script message handler that counts it on the main thread). ratio = ours / raw (goal: at most
// 1.10). The raw view is made related to the page view's, so one page process serves both:
// pages in processes of their own differ by 10-15% on a loaded machine depending on where the
// scheduler puts each process, which would swamp the figure.
//
// The raw calls make no thread hop, while the design delivers every page call on the script
// thread (and this round trip hands it back to the main thread), so a third side, the floor,
// is the same raw view whose handler makes those two hops over the same run loops (to a loop
// thread, which answers on the main loop) and nothing more: floor_ratio is what the hops cost,
// ours_vs_floor what our layers add beyond them. The three take turns in one run. Needs a
// display (Xvfb will do).
#include <benchmark/benchmark.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <chrono>

#include "Interleaved.h"
#include "PageViewRoundTrip.h"
#include "desktop/MainLoop.h"
#include "foundation/RunLoop.h"

namespace {

const char* kRawPage =
    "<html><body><script>function SClientToJs(t) { window.webkit.messageHandlers.raw.postMessage(t); }"
    "</script></body></html>";

// A bare WebKitGTK view with a script message handler, and nothing of ours, in the page process
// of related. A round trip may hand the message to a loop thread, which answers on the main loop.
class RawBridge {
 public:
  RawBridge(foundation::RunLoopThread& hop, GtkWidget* related) : hop_(hop) {
    content_ = webkit_user_content_manager_new();
    g_signal_connect(content_, "script-message-received::raw",
                     G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult*, gpointer self) {
                       static_cast<RawBridge*>(self)->received();
                     }),
                     this);
    webkit_user_content_manager_register_script_message_handler(content_, "raw");
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content_, "related-view", related, nullptr));
    g_object_ref_sink(view_);
    g_signal_connect(view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer flag) {
                       if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(flag) = true;
                     }),
                     &loaded_);
    // A slow tick bounds each blocking wait, so a page that never answers ends the run.
    tick_ = g_timeout_add(100, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  }
  ~RawBridge() {
    g_source_remove(tick_);
    gtk_widget_destroy(GTK_WIDGET(view_));
    g_object_unref(view_);
    g_object_unref(content_);
  }
  bool load() {
    webkit_web_view_load_html(view_, kRawPage, "http://127.0.0.1:9/");
    return waitFor([&] { return loaded_; }, std::chrono::seconds(30));
  }
  bool roundTrip(bool hopping) {
    int before = answered_;
    hopping_ = hopping;
    webkit_web_view_evaluate_javascript(view_, benchsupport::kBridgeScript.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    return waitFor([&] { return answered_ != before; }, std::chrono::seconds(10));
  }

 private:
  void received() {
    if (!hopping_) {
      ++answered_;
      return;
    }
    hop_.loop()->post([this] {
      ++answered_;
      foundation::RunLoop::main()->post([] {});
    });
  }
  template <typename Pred>
  static bool waitFor(Pred pred, std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!pred() && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, TRUE);
    return pred();
  }
  foundation::RunLoopThread& hop_;
  bool hopping_ = false;
  WebKitUserContentManager* content_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::atomic<int> answered_{0};
  bool loaded_ = false;
  guint tick_ = 0;
};

void BM_PageViewVsRawWebKitRoundTrip(benchmark::State& state) {
  if (!gtk_init_check(nullptr, nullptr)) return state.SkipWithError("no display");
  desktop::MainLoop::attach();
  benchsupport::PageViewBridge ours(web::Backend::WebKit, desktop::MainLoop::runUntil);
  foundation::RunLoopThread hopThread("bench hop");
  // One raw view for the raw and the floor sides: the same page process serves both.
  RawBridge raw(hopThread, ours.view()->nativeWidget());
  if (!ours.load() || !raw.load()) return state.SkipWithError("no load");
  bool answered = true;
  benchsupport::interleavedWithFloor(
      state, 1, [&] { answered = ours.roundTrip() && answered; },
      [&] { answered = raw.roundTrip(false) && answered; }, [&] { answered = raw.roundTrip(true) && answered; });
  if (!answered) state.SkipWithError("a page did not answer");
}
BENCHMARK(BM_PageViewVsRawWebKitRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
