#include "support/HeldQueue.h"

#include "foundation/RunLoop.h"

namespace testsupport {

void HeldQueue::async(Task task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

void HeldQueue::after(double seconds, Task task) {
  timerLoop()->postAfter(seconds, [this, task = std::move(task)]() mutable { async(std::move(task)); });
}

std::shared_ptr<foundation::RunLoop> HeldQueue::timerLoop() const { return foundation::RunLoop::main(); }

std::size_t HeldQueue::pendingCount() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

std::size_t HeldQueue::runPending() {
  std::deque<Task> due;
  {
    std::lock_guard lock(mutex_);
    due.swap(tasks_);
  }
  for (auto& task : due) task();
  return due.size();
}

}  // namespace testsupport
