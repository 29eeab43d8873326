// libs: app_lib publisher_sdk desktop web ui net foundation sandbox_servers
// Start-up to the first finished load of the game page: the app's own way (a presenter window,
// the application launched with AppDelegate, whose screen makes the page view and loads the game
// page from the game host's stand-in, until the page view tells its delegate that the load
// finished) against a bare GtkWindow with a WebKitWebView loading the same address until
// WebKitGTK reports WEBKIT_LOAD_FINISHED. Each iteration makes a new window and view on both
// sides (both on WebKitGTK's default web context, so each view starts its own web process the
// same way) and tears them down outside the timed part. Needs a display (Xvfb will do); without
// one it says so and measures nothing.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Interleaved.h"
#include "ScratchDataDir.h"
#include "app/AppDelegate.h"
#include "app/ViewController.h"
#include "desktop/MainLoop.h"
#include "desktop/Presenter.h"
#include "sandbox/GamePageServer.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "web/Backend.h"

namespace {

constexpr double kLoadLimitSeconds = 30;

// Stands between the game's page view and its screen: hears the finished load first, then
// passes every event on unchanged.
class FinishWatch : public web::PageViewDelegate {
 public:
  explicit FinishWatch(std::shared_ptr<ViewController> screen) : screen_(std::move(screen)) {}
  bool webViewShouldStartLoad(web::PageView& view, const web::NavigationAction& action) override {
    return screen_->webViewShouldStartLoad(view, action);
  }
  void webViewDidStartLoad(web::PageView& view) override { screen_->webViewDidStartLoad(view); }
  void webViewDidFinishLoad(web::PageView& view) override {
    if (!finishedAt) finishedAt = benchsupport::Clock::now();
    screen_->webViewDidFinishLoad(view);
  }
  void webViewDidFailLoad(web::PageView& view, const web::LoadError& error) override {
    failed = true;
    screen_->webViewDidFailLoad(view, error);
  }
  std::optional<benchsupport::Clock::time_point> finishedAt;
  bool failed = false;

 private:
  std::shared_ptr<ViewController> screen_;
};

void drainMainContext() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// The app's start-up to the first finished load; answers its time, or nothing when the page
// did not load.
std::optional<benchsupport::Clock::duration> startApp() {
  const auto start = benchsupport::Clock::now();
  std::optional<desktop::Presenter> presenter(std::in_place);
  auto delegate = std::make_shared<AppDelegate>();
  auto& app = ui::Application::shared();
  app.setDelegate(delegate);
  app.launch();
  presenter->update();
  auto screen = std::dynamic_pointer_cast<ViewController>(delegate->window()->rootViewController());
  // The load finishes on a later turn of the main loop, so the watch is in place in time.
  auto watch = std::make_shared<FinishWatch>(screen);
  screen->webView()->setDelegate(watch);
  desktop::MainLoop::runUntil([&] { return watch->finishedAt || watch->failed; }, kLoadLimitSeconds);
  std::optional<benchsupport::Clock::duration> took;
  if (watch->finishedAt) took = *watch->finishedAt - start;

  screen->webView()->setDelegate(screen);
  delegate->window()->setHidden(true);
  app.setDelegate(nullptr);
  screen.reset();
  delegate.reset();
  presenter.reset();
  drainMainContext();
  return took;
}

// A bare window and web view loading url until WebKitGTK reports the load finished.
std::optional<benchsupport::Clock::duration> startBare(const std::string& url) {
  struct Load {
    std::optional<benchsupport::Clock::time_point> finishedAt;
    bool failed = false;
  } load;
  const auto start = benchsupport::Clock::now();
  const ui::Rect screen = ui::Screen::main()->bounds();
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_widget_set_size_request(window, static_cast<int>(screen.width()), static_cast<int>(screen.height()));
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                     auto* load = static_cast<Load*>(data);
                     if (event == WEBKIT_LOAD_FINISHED && !load->finishedAt) load->finishedAt = benchsupport::Clock::now();
                   }),
                   &load);
  g_signal_connect(view, "load-failed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer data) -> gboolean {
                     static_cast<Load*>(data)->failed = true;
                     return FALSE;
                   }),
                   &load);
  gtk_widget_show_all(window);
  gtk_window_present(GTK_WINDOW(window));
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), url.c_str());
  desktop::MainLoop::runUntil([&] { return load.finishedAt || load.failed; }, kLoadLimitSeconds);
  std::optional<benchsupport::Clock::duration> took;
  if (load.finishedAt && !load.failed) took = *load.finishedAt - start;

  g_signal_handlers_disconnect_by_data(view, &load);
  gtk_widget_destroy(window);
  drainMainContext();
  return took;
}

void BM_StartupToFirstLoadVsBareWebKit(benchmark::State& state) {
  if (!gtk_init_check(nullptr, nullptr)) {
    return state.SkipWithError("no display: run it on an X display (for example under Xvfb, as ./test does)");
  }
  web::setBackend(web::Backend::WebKit);
  desktop::MainLoop::attach();
  sandbox::GamePageServer host;
  if (!host.start()) return state.SkipWithError("the game host stand-in did not start");
  setenv("ORVANTA_GAME_PAGE_SCHEME", "http", 1);
  setenv("ORVANTA_GAME_PAGE_HOST", host.hostAndPort().c_str(), 1);
  const std::string url = ViewController::gamePageURL();

  // The first start also starts the SDK (once per process) and warms the web engine's caches
  // and processes for both sides alike.
  if (!startApp() || !startBare(url)) return state.SkipWithError("the game page did not load");
  bool loaded = true;
  auto ours = [&] {
    auto took = startApp();
    loaded = loaded && took;
    return took.value_or(benchsupport::Clock::duration{});
  };
  auto base = [&] {
    auto took = startBare(url);
    loaded = loaded && took;
    return took.value_or(benchsupport::Clock::duration{});
  };
  benchsupport::interleavedSelfTimed(state, ours, base);
  if (!loaded) state.SkipWithError("a start did not reach a finished load");
}
BENCHMARK(BM_StartupToFirstLoadVsBareWebKit)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::runInScratchDataDir(argc, argv);
}
