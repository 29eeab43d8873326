#pragma once
// A queue of work and timers that one thread runs. Every thread that waits for work has one;
// the main thread's loop is where screens, bridge answers and most completions run.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace foundation {

class ManualClock;

class RunLoop : public std::enable_shared_from_this<RunLoop> {
 public:
  using Task = std::function<void()>;
  using TimerId = std::uint64_t;

  // The calling thread's loop, made on first use.
  static std::shared_ptr<RunLoop> current();
  // The main thread's loop (the process's first thread), reachable from any thread.
  static std::shared_ptr<RunLoop> main();
  static bool isMainThread();

  // Work to run on this loop's thread, in posting order.
  void post(Task task);
  // One-shot work after a delay on the Clock; answers an id for cancel().
  TimerId postAfter(double seconds, Task task);
  // A timer firing every interval seconds (first fire after one interval) when repeats,
  // else once; it lives until cancelled or, for one-shot timers, until fired.
  TimerId addTimer(double interval, bool repeats, Task task);
  // A repeating timer whose first fire comes after startDelay, then every interval.
  TimerId addRepeatingTimer(double startDelay, double interval, Task task);
  // Safe from any thread; a timer cancelled while its task runs does not fire again.
  void cancel(TimerId id);
  // Runs task on this loop's thread and waits for it (inline when the caller runs this
  // loop); an exception the task throws comes out here.
  void sync(const std::function<void()>& task);

  // Runs the loop on the calling thread until pred() holds, or until timeoutSeconds of real
  // time (steady clock) have passed; answers pred(). Used by tests and modal waits.
  bool runUntil(const std::function<bool()>& pred, double timeoutSeconds);
  // Runs until stop() is called (from any thread). A stop() that comes before run() makes
  // the next run() return at once.
  void run();
  void stop();
  // Runs what is posted and what is due now, without waiting; answers whether anything ran.
  // Work posted and timers added meanwhile wait for the next call, so a task that posts
  // itself again cannot keep the caller here for ever.
  bool runPending();

  // For embedding in another event loop (the desktop's GLib loop): seconds until the next
  // timer on the Clock (negative when none, and, under a manual clock, when none is due yet:
  // the host must not sleep on real time for it), and a handler called, from any thread,
  // whenever work is posted, a timer is added or the loop is woken, so the host loop wakes up.
  double secondsUntilNextTimer() const;
  bool hasPendingWork() const;
  void setWakeHandler(std::function<void()> handler);
  // For a host loop that runs this loop's work itself: answers whether stop() was called since
  // the last run() or takeStopRequest() returned, and clears the request.
  bool takeStopRequest();

  // Earliest timer deadline on the Clock (infinity when none); used by ManualClock.
  double nextDeadline() const;
  // Wakes a waiting loop so it re-reads the Clock.
  void wake();

  RunLoop();
  ~RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

 private:
  friend class Clock;
  friend class ManualClock;
  friend class RunLoopThread;

  struct Timer {
    double deadline;
    double interval;
    bool repeats;
    std::uint64_t order;
    std::shared_ptr<Task> task;
  };
  // (deadline, order, id): the firing order of the timers.
  using DueKey = std::tuple<double, std::uint64_t, TimerId>;

  TimerId addTimerAt(double firstDelay, double interval, bool repeats, Task task);
  bool runOnePosted();
  bool runOneDueTimer(std::uint64_t beforeOrder);
  // Moves every deadline by delta when another clock with its own time line is installed.
  void shiftDeadlines(double delta);
  // Sleeps until woken, until the next timer is due, or for at most maxSeconds of real time
  // (negative: no limit).
  void waitForWork(double maxSeconds);
  // Watches for a wake-up past `seen` without sleeping, for at most seconds; answers whether
  // one came.
  bool spinForWake(std::uint64_t seen, double seconds) const;
  void notify();
  // A post or wake under mutex_: counts it for a watching or sleeping loop and answers the
  // embedding's wake handler, which signalWake calls once the lock is released.
  std::shared_ptr<std::function<void()>> markWokenLocked();
  void signalWake(const std::shared_ptr<std::function<void()>>& handler);
  static void bindToCurrentThread(const std::shared_ptr<RunLoop>& loop);
  // The calling thread's loop when it has one (never makes one).
  static RunLoop* currentIfAny();
  // Every live loop, for clock changes and manual time steps.
  static std::vector<std::shared_ptr<RunLoop>> liveLoops();
  // Moves a manual clock to target, stopping at each deadline in order (see ManualClock).
  static void advanceManualClock(ManualClock& clock, double target);

  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Task> posted_;
  std::map<TimerId, Timer> timers_;
  std::set<DueKey> dueOrder_;
  TimerId nextId_ = 1;
  std::uint64_t nextOrder_ = 1;
  bool stopped_ = false;
  // Raised under mutex_ by every post and wake; read without it by a loop that spins before
  // sleeping.
  std::atomic<std::uint64_t> wakeCount_ = 0;
  // The core of the thread that last posted or woke the loop (-1: unknown); guarded by mutex_.
  int wakerCpu_ = -1;
  // How long the loop's thread watches for work before it sleeps, learnt as it waits.
  std::atomic<double> spinSeconds_;
  std::shared_ptr<std::function<void()>> wakeHandler_;
};

// A thread with its own running RunLoop (the page's script thread, the network thread).
class RunLoopThread {
 public:
  explicit RunLoopThread(std::string name);
  ~RunLoopThread();  // stops the loop and joins
  RunLoopThread(const RunLoopThread&) = delete;
  RunLoopThread& operator=(const RunLoopThread&) = delete;

  std::shared_ptr<RunLoop> loop() const { return loop_; }
  std::thread::id id() const { return id_; }
  const std::string& name() const { return name_; }
  // Runs task on the thread and waits for it (inline when already on it); an exception the
  // task throws comes out here.
  void sync(const std::function<void()>& task);

 private:
  std::string name_;
  std::shared_ptr<RunLoop> loop_;
  std::thread::id id_;
  std::thread thread_;
};

}  // namespace foundation
