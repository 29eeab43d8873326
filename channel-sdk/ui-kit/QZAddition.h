#pragma once
// Timers driven by a callback instead of a target: the callback rides in the timer's user
// information, so the timer owns it and the object that made the timer stays free (a
// callback that needs its maker holds it weakly). Pause, resume and a delayed resume move
// the fire date of a valid timer and leave an invalidated one alone.
#include <functional>
#include <memory>

#include <foundation/Timer.h>

struct QZAddition {
  using Block = std::function<void(const std::shared_ptr<foundation::Timer>&)>;

  // Scheduled on the calling thread's run loop; the callback gets the timer at each firing.
  static std::shared_ptr<foundation::Timer> jr_scheduledTimerWithTimeInterval(double interval, bool repeats,
                                                                              Block block);
  // Calls the callback kept in the timer's user information.
  static void timeFired(const std::shared_ptr<foundation::Timer>& timer);

  // Parks the timer: its next firing is in the far future.
  static void pause(const std::shared_ptr<foundation::Timer>& timer);
  // The next firing is now.
  static void resume(const std::shared_ptr<foundation::Timer>& timer);
  // The next firing is interval seconds from now.
  static void resumeWithTimeInterval(const std::shared_ptr<foundation::Timer>& timer, double interval);
};
