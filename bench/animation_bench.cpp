// libs: channel_sdk publisher_sdk desktop web ui net foundation sandbox_servers
// The assistant panel's page sliding in, as the player sees it, against the channel's stand-in.
//
// BM_PanelSlideFrame/<scale>: one frame of the screen drawn half-way through the slide (ours)
// against the same screen drawn with the page at rest (base), interleaved: the cost of a frame
// of the movement (goal: at most 4 ms, so 60 frames a second fit) and what the movement adds to
// a still frame (ratio, goal: about 1). Needs no display.
//
// BM_PanelSlideCpu: the process's CPU time while the page slides in and out in a real window
// (ours: the presenter drawing on the window's frame clock) against a bare GTK window whose
// drawing area moves a picture of the same size on every frame (base: what the toolkit itself
// costs for a movement), interleaved; then, after each, a second of rest, whose CPU share and
// frames drawn must be about nothing (the process's own threads, the channel stand-in's among
// them, cost the same during both rests). Needs a display (Xvfb will do).
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <time.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Interleaved.h"
#include "ScratchDataDir.h"
#include "channel-sdk/core/ShareVale.h"
#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/usercenter/QZSuspendVC.h"
#include "channel-sdk/usercenter/panel/QZSubPage.h"
#include "channel-sdk/usercenter/panel/QZSuHomeMsgVC.h"
#include "channel-sdk/usercenter/panel/QZSuHomeVC.h"
#include "desktop/MainLoop.h"
#include "desktop/Presenter.h"
#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "net/Session.h"
#include "sandbox/ChannelApiServer.h"
#include "ui/InterfaceFile.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/Window.h"
#include "web/Backend.h"

namespace {

constexpr double kWaitSeconds = 20;
constexpr double kRestSeconds = 1.0;
constexpr double kSettleSeconds = 0.2;

// A clock whose time is set by hand, forwards or back: each frame drawn at the time asked.
class SetClock final : public foundation::Clock {
 public:
  double now() const override { return now_.load(); }
  bool isManual() const override { return true; }
  void set(double t) { now_ = t; }

 private:
  std::atomic<double> now_{1000.0};
};

double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The game's screen with the assistant panel over it, its home page showing the stand-in's data.
class PanelScene {
 public:
  // wait(pred): runs the main loop until pred holds (on the desktop's loop when a presenter runs).
  bool open(const std::function<bool(const std::function<bool()>&)>& wait) {
    if (!server_.start()) return false;
    setenv("ORVANTA_CHANNEL_HOST", server_.channelHost().c_str(), 1);
    foundation::Settings::reload();
    ShareVale::sharedInstance()->setUserName("player01");
    window_ = std::make_shared<ui::Window>(ui::Screen::main()->bounds());
    game_->view()->setBackgroundColor(ui::Color::fromRGB255(30, 60, 90));
    window_->setRootViewController(game_);
    window_->makeKeyAndVisible();
    auto storyboard = ui::InterfaceFile::named("QZSuspendVC", URLEncode::getBundlePath());
    panel_ = storyboard ? std::dynamic_pointer_cast<QZSuspendVC>(storyboard->instantiateViewController("QZSuspendVC"))
                        : nullptr;
    if (!panel_) return false;
    game_->presentViewController(panel_, false);
    return wait([&] {
      auto home = this->home();
      return home && !home->msgData().empty() && net::Session::shared()->unfinishedTaskCount() == 0;
    });
  }

  ~PanelScene() {
    if (game_->presentedViewController()) game_->dismissViewController(false);
    if (window_) window_->setHidden(true);
  }

  // Puts the messages list over the home page; it slides in once it has appeared.
  std::shared_ptr<ui::ViewController> openPage() {
    auto home = this->home();
    if (!home) return nullptr;
    home->loadMsgVC();
    return panel_->childViewControllers().back();
  }

  std::shared_ptr<QZSuHomeVC> home() const {
    if (!panel_ || panel_->childViewControllers().empty()) return nullptr;
    return std::dynamic_pointer_cast<QZSuHomeVC>(panel_->childViewControllers().front());
  }

 private:
  sandbox::ChannelApiServer server_;
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<ui::ViewController> game_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<QZSuspendVC> panel_;
};

void BM_PanelSlideFrame(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0));
  auto clock = std::make_shared<SetClock>();
  foundation::Clock::install(clock);
  struct Restore {
    ~Restore() { foundation::Clock::install(nullptr); }
  } restore;
  auto loop = foundation::RunLoop::main();
  PanelScene scene;
  if (!scene.open([&](const std::function<bool()>& pred) { return loop->runUntil(pred, kWaitSeconds); })) {
    return state.SkipWithError("the panel did not open with its data");
  }
  // The clock stands still until the frames: the slide begins now, whenever the page appears.
  const double began = clock->now();
  auto page = scene.openPage();
  loop->runUntil([&] { return page && page->view()->transform().isIdentity(); }, kWaitSeconds);
  if (!page || !page->view()->window() || !page->view()->isAnimating(began)) {
    return state.SkipWithError("the messages list did not start sliding in");
  }
  const double half = began + QZSubPage::kSlideDuration / 2, rest = began + QZSubPage::kSlideDuration + 1;

  ui::Renderer renderer;
  auto frameAt = [&](double t) {
    clock->set(t);
    const auto start = benchsupport::Clock::now();
    auto image = renderer.renderScreen(scale);
    benchmark::DoNotOptimize(image);
    return benchsupport::Clock::now() - start;
  };
  benchsupport::interleavedSelfTimed(state, [&] { return frameAt(half); }, [&] { return frameAt(rest); });
  clock->set(rest);
  loop->runUntil([] { return false; }, 0.05);
  state.SetLabel("scale " + std::to_string(state.range(0)) + ": ours = half-way through the slide, base = at rest");
}
BENCHMARK(BM_PanelSlideFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Runs the desktop's main loop for about seconds of real time; answers the process's CPU seconds
// and the frames the window's frame clock drew meanwhile.
struct Span {
  double cpu = 0;
  double wall = 0;
  gint64 frames = 0;
};

Span runFor(GtkWidget* window, double seconds, const std::function<bool()>& until = nullptr) {
  GdkFrameClock* frames = gtk_widget_get_frame_clock(window);
  const gint64 firstFrame = frames ? gdk_frame_clock_get_frame_counter(frames) : 0;
  const double cpu = processCpuSeconds();
  const auto start = benchsupport::Clock::now();
  const auto deadline = start + std::chrono::duration_cast<benchsupport::Clock::duration>(std::chrono::duration<double>(seconds));
  bool timedOut = false;
  const guint timer = g_timeout_add(static_cast<guint>(seconds * 1000), [](gpointer flag) -> gboolean {
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_REMOVE;
  }, &timedOut);
  while (!timedOut && benchsupport::Clock::now() < deadline && !(until && until())) g_main_context_iteration(nullptr, TRUE);
  if (!timedOut) g_source_remove(timer);
  Span span;
  span.cpu = processCpuSeconds() - cpu;
  span.wall = std::chrono::duration<double>(benchsupport::Clock::now() - start).count();
  span.frames = frames ? gdk_frame_clock_get_frame_counter(frames) - firstFrame : 0;
  return span;
}

// The toolkit alone: a window of the screen's size whose drawing area paints a picture of the
// screen moved a little further on every frame for the slide's duration.
class BareSlide {
 public:
  explicit BareSlide(std::shared_ptr<ui::Image> picture) : picture_(std::move(picture)) {
    const ui::Rect screen = ui::Screen::main()->bounds();
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
    gtk_widget_set_size_request(window_, static_cast<int>(screen.width()), static_cast<int>(screen.height()));
    area_ = gtk_drawing_area_new();
    gtk_container_add(GTK_CONTAINER(window_), area_);
    g_signal_connect(area_, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer self) -> gboolean {
                       auto* bare = static_cast<BareSlide*>(self);
                       cairo_set_source_rgb(cr, 0, 0, 0);
                       cairo_paint(cr);
                       cairo_scale(cr, 1 / bare->picture_->scale(), 1 / bare->picture_->scale());
                       cairo_set_source_surface(cr, bare->picture_->surface(), bare->offset_, 0);
                       cairo_paint(cr);
                       return FALSE;
                     }),
                     this);
    gtk_widget_show_all(window_);
  }
  ~BareSlide() { gtk_widget_destroy(window_); }

  GtkWidget* window() const { return window_; }

  void slide(double seconds) {
    end_ = benchsupport::Clock::now() + std::chrono::duration_cast<benchsupport::Clock::duration>(std::chrono::duration<double>(seconds));
    gtk_widget_add_tick_callback(area_, [](GtkWidget* area, GdkFrameClock*, gpointer self) -> gboolean {
      auto* bare = static_cast<BareSlide*>(self);
      bare->offset_ = (bare->offset_ + 5) % 300;
      gtk_widget_queue_draw(area);
      return benchsupport::Clock::now() < bare->end_ ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
    }, this, nullptr);
  }

 private:
  std::shared_ptr<ui::Image> picture_;
  GtkWidget* window_ = nullptr;
  GtkWidget* area_ = nullptr;
  int offset_ = 0;
  benchsupport::Clock::time_point end_;
};

void BM_PanelSlideCpu(benchmark::State& state) {
  if (!gtk_init_check(nullptr, nullptr)) {
    return state.SkipWithError("no display: run it on an X display (for example under Xvfb, as ./test does)");
  }
  web::setBackend(web::Backend::WebKit);
  desktop::Presenter presenter;
  PanelScene scene;
  if (!scene.open([](const std::function<bool()>& pred) { return desktop::MainLoop::runUntil(pred, kWaitSeconds); })) {
    return state.SkipWithError("the panel did not open with its data");
  }
  presenter.update();
  runFor(presenter.window(), kRestSeconds);
  BareSlide bare(ui::Renderer().renderScreen());
  runFor(bare.window(), kRestSeconds);

  Span oursSlides, oursRest, bareSlides, bareRest;
  auto add = [](Span& to, const Span& s) {
    to.cpu += s.cpu;
    to.wall += s.wall;
    to.frames += s.frames;
  };
  bool slid = true;
  auto ours = [&] {
    // In, then out again: both ways of the slide, each until the presenter is still.
    auto page = scene.openPage();
    presenter.update();
    Span in = runFor(presenter.window(), QZSubPage::kSlideDuration * 3,
                     [&] { return page->view()->transform().isIdentity() && !presenter.moving(); });
    QZSubPage::slideOut(page);
    presenter.update();
    Span out = runFor(presenter.window(), QZSubPage::kSlideDuration * 3,
                      [&] { return !page->view()->superview() && !presenter.moving(); });
    slid = slid && !page->view()->superview();
    add(oursSlides, in);
    add(oursSlides, out);
    runFor(presenter.window(), kSettleSeconds);  // the slide's last frame
    add(oursRest, runFor(presenter.window(), kRestSeconds));
    return std::chrono::duration_cast<benchsupport::Clock::duration>(std::chrono::duration<double>(in.cpu + out.cpu));
  };
  auto base = [&] {
    bare.slide(2 * QZSubPage::kSlideDuration);
    Span moving = runFor(bare.window(), 2 * QZSubPage::kSlideDuration);
    add(bareSlides, moving);
    runFor(bare.window(), kSettleSeconds);
    add(bareRest, runFor(bare.window(), kRestSeconds));
    return std::chrono::duration_cast<benchsupport::Clock::duration>(std::chrono::duration<double>(moving.cpu));
  };
  benchsupport::interleavedSelfTimed(state, ours, base);
  if (!slid) state.SkipWithError("a page did not slide away");
  auto percent = [](const Span& s) { return s.wall > 0 ? 100 * s.cpu / s.wall : 0; };
  auto fps = [](const Span& s) { return s.wall > 0 ? s.frames / s.wall : 0; };
  state.counters["slide_cpu_pct"] = percent(oursSlides);
  state.counters["slide_fps"] = fps(oursSlides);
  state.counters["bare_slide_cpu_pct"] = percent(bareSlides);
  state.counters["bare_slide_fps"] = fps(bareSlides);
  state.counters["rest_cpu_pct"] = percent(oursRest);
  state.counters["rest_frames"] = static_cast<double>(oursRest.frames);
  state.counters["bare_rest_cpu_pct"] = percent(bareRest);
  state.SetLabel("ours/base: CPU of one slide in and out vs the bare toolkit moving a picture as long");
}
BENCHMARK(BM_PanelSlideCpu)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

int main(int argc, char** argv) { return benchsupport::runInScratchDataDir(argc, argv); }
