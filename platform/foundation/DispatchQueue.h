#pragma once
// Queues of work: the main queue (the main run loop) and a global pool of worker threads.
#include <functional>
#include <memory>
#include <mutex>

namespace foundation {

class RunLoop;

class DispatchQueue {
 public:
  using Task = std::function<void()>;
  virtual ~DispatchQueue() = default;

  static std::shared_ptr<DispatchQueue> main();
  static std::shared_ptr<DispatchQueue> global();

  // Runs task at once when called on the main thread, else posts it to the main run loop.
  // For work that must happen on the main thread but should not wait a turn of the loop when
  // it is already there (a HUD shown from a completion, a script handed to a web view), so the
  // order of the caller's own steps holds.
  static void runOnMain(Task task);

  virtual void async(Task task) = 0;
  // Runs task and waits for it. On the main queue it runs inline when called on the main
  // thread; from another thread it waits for the main run loop to run it. On the global
  // queue it runs on the calling thread, as any free worker would. An exception the task
  // throws comes out here.
  virtual void sync(const Task& task) = 0;
  // task after seconds on the Clock.
  virtual void after(double seconds, Task task) = 0;
  virtual bool isMain() const { return false; }
  // The run loop whose timers drive after() and timer sources of this queue.
  virtual std::shared_ptr<RunLoop> timerLoop() const = 0;
};

// Runs task once per key for the life of the process (any thread; others wait).
void callOnce(std::once_flag& flag, const std::function<void()>& task);

}  // namespace foundation
