#pragma once
// A dispatch queue whose work waits until the test runs it, on the test's own thread. Its
// timers run on the main run loop, so a timer source on this queue beats as the manual clock
// advances and its handler runs only when the test says: a test can step between a beat and
// the work that beat sends elsewhere.
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

#include "foundation/DispatchQueue.h"

namespace testsupport {

class HeldQueue final : public foundation::DispatchQueue {
 public:
  void async(Task task) override;
  // Runs at once on the calling thread.
  void sync(const Task& task) override { task(); }
  void after(double seconds, Task task) override;
  std::shared_ptr<foundation::RunLoop> timerLoop() const override;

  std::size_t pendingCount() const;
  // Runs the work waiting now, in order (not what that work adds); answers how much ran.
  std::size_t runPending();

 private:
  mutable std::mutex mutex_;
  std::deque<Task> tasks_;
};

}  // namespace testsupport
