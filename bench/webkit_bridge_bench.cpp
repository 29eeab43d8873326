// libs: desktop
// Native -> page -> native round trips through WebKitGTK: once through the page view (script
// evaluated by the view, the page's call delivered on the view's script thread and handed back
// to the main thread), and once through the raw WebKitGTK calls with no layer of ours, in the
// same run, so the ratio of the two is our overhead. Needs a display (Xvfb will do).
#include <benchmark/benchmark.h>
#include <webkit2/webkit2.h>

#include <chrono>

#include "PageViewRoundTrip.h"
#include "desktop/MainLoop.h"

namespace {

const char* kRawPage =
    "<html><body><script>function SClientToJs(t) { window.webkit.messageHandlers.raw.postMessage(t); }"
    "</script></body></html>";

bool haveDisplay(benchmark::State& state) {
  if (gtk_init_check(nullptr, nullptr)) return true;
  state.SkipWithError("no display");
  return false;
}

void BM_PageViewRoundTrip(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  desktop::MainLoop::attach();
  benchsupport::pageViewRoundTrips(state, web::Backend::WebKit, desktop::MainLoop::runUntil);
}
BENCHMARK(BM_PageViewRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_RawWebKitRoundTrip(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  int received = 0;
  g_signal_connect(content, "script-message-received::raw",
                   G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult*, gpointer count) {
                     ++*static_cast<int*>(count);
                   }),
                   &received);
  webkit_user_content_manager_register_script_message_handler(content, "raw");
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
  g_object_ref_sink(view);
  bool loaded = false;
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer flag) {
                     if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(flag) = true;
                   }),
                   &loaded);
  // A slow tick bounds each blocking wait, so a page that never answers ends the run.
  guint tick = g_timeout_add(100, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  webkit_web_view_load_html(view, kRawPage, "http://127.0.0.1:9/");
  auto loadDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!loaded && std::chrono::steady_clock::now() < loadDeadline) g_main_context_iteration(nullptr, TRUE);
  const std::string script = "SClientToJs('" + benchsupport::kBridgeMessage + "')";
  for (auto _ : state) {
    int before = received;
    webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (received == before && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, TRUE);
    if (received == before) {
      state.SkipWithError("the page did not answer");
      break;
    }
  }
  g_source_remove(tick);
  gtk_widget_destroy(GTK_WIDGET(view));
  g_object_unref(view);
  g_object_unref(content);
}
BENCHMARK(BM_RawWebKitRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
