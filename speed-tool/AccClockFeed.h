#pragma once
// Feeds the speed state to the game page's clock (web::PageClock). The page runs the time
// replacement's formula on a snapshot of the native counters; almost nothing in this process
// asks for the time of day, so the counters would be stale at a change. Each change settles
// them first, exactly as a time query at that moment would: a pause closes the running stretch
// at the old rate, a start opens the new one (counting the pause at the current rate, as the
// first query after a pause does), a rate change while running closes the stretch at the old
// rate. Then the settled snapshot goes to the pages, once per change.
//
// The panel changes the state through here; AccTool's own accessors stay plain. Main thread.
class AccClockFeed {
 public:
  // do_rating: pausing settles, then stores; starting stores, then settles.
  static void setRunning(bool running);
  // rate: while running the stretch so far is settled at the old rate first.
  static void setRate(float rate);
  // The snapshot of the current state, published (start-up and tests).
  static void publish();
};
