#pragma once
// A queue of work and timers that one thread runs. Every thread that waits for work has one;
// the main thread's loop is where screens, bridge answers and most completions run.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <deque>

namespace foundation {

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
  // Safe from any thread; a timer cancelled while its task runs does not fire again.
  void cancel(TimerId id);

  // Runs the loop on the calling thread until pred() holds, or until timeoutSeconds of real
  // time (steady clock) have passed; answers pred(). Used by tests and modal waits.
  bool runUntil(const std::function<bool()>& pred, double timeoutSeconds);
  // Runs until stop() is called (from any thread).
  void run();
  void stop();
  // Runs what is posted and what is due now, without waiting; answers whether anything ran.
  bool runPending();

  // For embedding in another event loop (the desktop's GLib loop): seconds until the next
  // timer on the Clock (negative when none), and a handler called, from any thread, whenever
  // work is posted or a timer is added, so the host loop wakes up.
  double secondsUntilNextTimer() const;
  bool hasPendingWork() const;
  void setWakeHandler(std::function<void()> handler);

  // Earliest timer deadline on the Clock (infinity when none); used by ManualClock.
  double nextDeadline() const;
  // Wakes a waiting loop so it re-reads the Clock.
  void wake();

  RunLoop();
  ~RunLoop();

 private:
  struct Timer {
    double deadline;
    double interval;
    bool repeats;
    std::uint64_t order;
    std::shared_ptr<Task> task;
  };
  bool runOneDueTimer();
  void notify();

  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Task> posted_;
  std::map<TimerId, Timer> timers_;
  TimerId nextId_ = 1;
  std::uint64_t nextOrder_ = 1;
  bool stopped_ = false;
  std::uint64_t wakeCount_ = 0;
  std::function<void()> wakeHandler_;
};

// A thread with its own running RunLoop (the page's script thread, the network thread).
class RunLoopThread {
 public:
  explicit RunLoopThread(std::string name);
  ~RunLoopThread();  // stops the loop and joins
  std::shared_ptr<RunLoop> loop() const { return loop_; }
  std::thread::id id() const { return thread_.get_id(); }
  // Runs task on the thread and waits for it (inline when already on it).
  void sync(const std::function<void()>& task);

 private:
  std::shared_ptr<RunLoop> loop_;
  std::thread thread_;
};

}  // namespace foundation
