// libs: desktop
// Native -> page -> native round trips through WebKitGTK: once through the page view (script
// evaluated by the view, the page's call delivered on the view's script thread and handed back
// to the main thread), and once through the raw WebKitGTK calls with no layer of ours. The two
// alternate in the same run, so the paired ratio (ours / raw) is our overhead. Needs a display
// (Xvfb will do).
#include <benchmark/benchmark.h>
#include <webkit2/webkit2.h>

#include <chrono>

#include "Interleaved.h"
#include "PageViewRoundTrip.h"
#include "desktop/MainLoop.h"

namespace {

const char* kRawPage =
    "<html><body><script>function SClientToJs(t) { window.webkit.messageHandlers.raw.postMessage(t); }"
    "</script></body></html>";

// A bare WebKitGTK view with a script message handler, and nothing of ours.
class RawBridge {
 public:
  RawBridge() {
    content_ = webkit_user_content_manager_new();
    g_signal_connect(content_, "script-message-received::raw",
                     G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult*, gpointer count) {
                       ++*static_cast<int*>(count);
                     }),
                     &received_);
    webkit_user_content_manager_register_script_message_handler(content_, "raw");
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content_, nullptr));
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
  bool roundTrip() {
    int before = received_;
    webkit_web_view_evaluate_javascript(view_, script_.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    return waitFor([&] { return received_ != before; }, std::chrono::seconds(10));
  }

 private:
  template <typename Pred>
  static bool waitFor(Pred pred, std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!pred() && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, TRUE);
    return pred();
  }
  WebKitUserContentManager* content_ = nullptr;
  WebKitWebView* view_ = nullptr;
  int received_ = 0;
  bool loaded_ = false;
  guint tick_ = 0;
  const std::string script_ = "SClientToJs('" + benchsupport::kBridgeMessage + "')";
};

void BM_PageViewVsRawWebKitRoundTrip(benchmark::State& state) {
  if (!gtk_init_check(nullptr, nullptr)) return state.SkipWithError("no display");
  desktop::MainLoop::attach();
  benchsupport::PageViewBridge ours(web::Backend::WebKit, desktop::MainLoop::runUntil);
  RawBridge raw;
  if (!ours.load() || !raw.load()) return state.SkipWithError("no load");
  bool answered = true;
  benchsupport::interleaved(
      state, 1, [&] { answered = ours.roundTrip() && answered; }, [&] { answered = raw.roundTrip() && answered; });
  if (!answered) state.SkipWithError("a page did not answer");
}
BENCHMARK(BM_PageViewVsRawWebKitRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
