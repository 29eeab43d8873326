#pragma once
// The process's main loop on the desktop: GLib's main context runs on the main thread, and the
// main RunLoop runs inside it as one of its sources, so GTK, WebKitGTK and our queues, timers
// and completions share that thread.
#include <functional>

namespace desktop {

class MainLoop {
 public:
  // Adds the main RunLoop to GLib's default main context (once; main thread).
  static void attach();
  // Runs until the main RunLoop is stopped (ui::Application::terminate) or quit() is called.
  static void run();
  static void quit();
  // Runs until pred() holds or timeoutSeconds of real time pass; answers pred(). For tests and
  // for waits that must keep the window alive.
  static bool runUntil(const std::function<bool()>& pred, double timeoutSeconds);
  // Called on the main thread after each batch of main-loop work (the presenter redraws then).
  static void setAfterWork(std::function<void()> handler);
};

}  // namespace desktop
