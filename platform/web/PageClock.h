#pragma once
// The page clock: carries the speed tool's scaled time of day into the pages of every page
// view. The pages run in the web engine's own process, out of reach of the process's time
// rebinding, so each page gets a small script at document start, in every frame, that runs the
// same per-call formula as the native replacement on its own copy of a snapshot of the native
// state. Only the time of day follows it: Date.now(), new Date() without arguments and Date()
// called as a function. Timers, animation frames, performance.now(), event times,
// new Date(value), Date.parse and Date.UTC keep the engine's clocks.
//
// The owner of the time scaling enables the clock once and publishes a snapshot after each
// change it settled (start, pause, rate). A publish replaces the document-start script of every
// page view (so a page loaded or reloaded later continues the timeline from its first script)
// and updates the pages already shown; a main frame hands the snapshot on to its child frames.
// Views made while the clock is disabled carry nothing. The message web view never carries it.
//
// Thread-safe: enable and publish from any thread; the page views are updated on the main
// thread.
#include <cstdint>
#include <string>

namespace web {

class PageView;

struct PageClockState {
  bool running = false;
  float rate = 1.0f;  // the speed factor exactly as the native formula multiplies by it
  std::uint64_t lastRealMicros = 0;    // 0: no baseline yet
  std::uint64_t lastScaledMicros = 0;
  friend bool operator==(const PageClockState&, const PageClockState&) = default;
};

class PageClock {
 public:
  static void setEnabled(bool enabled);
  static bool isEnabled();

  // The new state for every page; counted, so a feed can be checked to publish once a change.
  static void publish(const PageClockState& state);
  static PageClockState state();
  static std::uint64_t publishCount();

  // The page's script with the current state: installs the clock in a fresh document, or
  // brings an installed one to this state (and its child frames with it).
  static std::string script();
  // The state as the page's script reads it (a JSON object).
  static std::string stateJSON(const PageClockState& state);

  // The key of the clock's document-start script among a view's user scripts.
  static constexpr const char* kUserScriptKey = "orvanta.page-clock";

 private:
  friend class PageView;
  // Page views on the main thread: attached when made, detached when destroyed.
  static void attach(PageView* view);
  static void detach(PageView* view);
  // Brings every page view to the current state and enablement, on the main thread.
  static void updateViews();
};

}  // namespace web
