/*
 * Drives the main RunLoop from GLib's default context through a custom GSource. prepare returns at
 * once when work is pending, and otherwise sets the poll timeout to the next timer. check reports
 * pending work, and dispatch runs it, honours a stop request and calls the afterWork hook. run
 * nests GMainLoops through running, so quit always ends the innermost one. runUntil turns the
 * context by hand until a predicate holds or a deadline passes. attach must happen before any of
 * these, on the main thread.
 */
#include "desktop/MainLoop.h"

#include <glib.h>

#include <chrono>
#include <cmath>

#include "foundation/RunLoop.h"

namespace desktop {
namespace {

GMainLoop* running = nullptr;
std::function<void()> afterWork;

gboolean prepare(GSource*, gint* timeout) {
  auto loop = foundation::RunLoop::main();
  // A stop requested from outside dispatch is seen here, on the next prepare.
  if (loop->takeStopRequest() && running) g_main_loop_quit(running);
  if (loop->hasPendingWork()) {
    *timeout = 0;
    return TRUE;
  }
  double seconds = loop->secondsUntilNextTimer();
  *timeout = seconds < 0 ? -1 : static_cast<gint>(std::ceil(seconds * 1000));
  return FALSE;
}

gboolean check(GSource*) { return foundation::RunLoop::main()->hasPendingWork(); }

gboolean dispatch(GSource*, GSourceFunc, gpointer) {
  auto loop = foundation::RunLoop::main();
  bool ran = loop->runPending();
  // Checked again after the work, because that work may itself have requested the stop.
  if (loop->takeStopRequest() && running) g_main_loop_quit(running);
  // The hook fires only when this dispatch ran something, not on empty wakeups.
  if (ran && afterWork) afterWork();
  return G_SOURCE_CONTINUE;
}

GSourceFuncs funcs = {prepare, check, dispatch, nullptr, nullptr, nullptr};

}  // namespace

void MainLoop::attach() {
  // The static makes attach idempotent. The source is attached once and never removed.
  static GSource* source = nullptr;
  if (source) return;
  foundation::RunLoop::main();
  source = g_source_new(&funcs, sizeof(GSource));
  g_source_set_name(source, "main run loop");
  g_source_attach(source, g_main_context_default());
  // Work posted from any thread wakes GLib's poll so the source is prepared again.
  foundation::RunLoop::main()->setWakeHandler([] { g_main_context_wakeup(g_main_context_default()); });
}

void MainLoop::run() {
  attach();
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  // Saves the enclosing loop so a nested run() restores it on return.
  GMainLoop* outer = running;
  running = loop;
  // Discards a stop request left from earlier, so this loop doesn't end at once.
  foundation::RunLoop::main()->takeStopRequest();
  g_main_loop_run(loop);
  running = outer;
  g_main_loop_unref(loop);
}

void MainLoop::quit() {
  if (running) g_main_loop_quit(running);
}

bool MainLoop::runUntil(const std::function<bool()>& pred, double timeoutSeconds) {
  attach();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  // A short tick keeps the wait from sleeping past its deadline when nothing else happens.
  guint tick = g_timeout_add(20, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  bool answer = pred();
  while (!answer && std::chrono::steady_clock::now() < deadline) {
    // Blocks until some source is ready. The 20 ms tick caps each wait, so the deadline check runs
    // at least that often.
    g_main_context_iteration(nullptr, TRUE);
    answer = pred();
  }
  g_source_remove(tick);
  return answer;
}

void MainLoop::setAfterWork(std::function<void()> handler) { afterWork = std::move(handler); }

}  // namespace desktop
