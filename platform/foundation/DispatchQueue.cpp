#include "foundation/DispatchQueue.h"

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <thread>

#include "foundation/RunLoop.h"

namespace foundation {

namespace {

class MainQueue final : public DispatchQueue {
 public:
  void async(Task task) override { RunLoop::main()->post(std::move(task)); }
  void sync(const Task& task) override { RunLoop::main()->sync(task); }
  void after(double seconds, Task task) override { RunLoop::main()->postAfter(seconds, std::move(task)); }
  bool isMain() const override { return true; }
  std::shared_ptr<RunLoop> timerLoop() const override { return RunLoop::main(); }
};

// Worker threads are made as work arrives and no worker is free, up to a limit, so a task
// that waits for another task on this queue does not starve it. Workers stay for the life of
// the process.
class WorkerPool {
 public:
  void submit(DispatchQueue::Task task) {
    bool spawn = false;
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
      if (tasks_.size() > idle_ && threads_ < kMaxThreads) {
        ++threads_;
        spawn = true;
      }
    }
    cv_.notify_one();
    if (spawn) std::thread([this] { work(); }).detach();
  }

 private:
  static constexpr std::size_t kMaxThreads = 64;

  void work() {
    pthread_setname_np(pthread_self(), "dispatch-worker");
    std::unique_lock lock(mutex_);
    for (;;) {
      while (tasks_.empty()) {
        ++idle_;
        cv_.wait(lock);
        --idle_;
      }
      DispatchQueue::Task task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
      task = nullptr;  // what it captured goes now, not under the lock
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<DispatchQueue::Task> tasks_;
  std::size_t idle_ = 0;
  std::size_t threads_ = 0;
};

class GlobalQueue final : public DispatchQueue {
 public:
  void async(Task task) override { pool_.submit(std::move(task)); }
  void sync(const Task& task) override { task(); }
  void after(double seconds, Task task) override {
    timerLoop()->postAfter(seconds, [this, task = std::move(task)]() mutable { async(std::move(task)); });
  }
  std::shared_ptr<RunLoop> timerLoop() const override {
    // Never destroyed, like the workers it feeds.
    static RunLoopThread* timers = new RunLoopThread("dispatch-timer");
    return timers->loop();
  }

 private:
  WorkerPool pool_;
};

}  // namespace

std::shared_ptr<DispatchQueue> DispatchQueue::main() {
  static auto* queue = new std::shared_ptr<DispatchQueue>(std::make_shared<MainQueue>());
  return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::global() {
  // Never destroyed: its workers outlive static destruction.
  static auto* queue = new std::shared_ptr<DispatchQueue>(std::make_shared<GlobalQueue>());
  return *queue;
}

void DispatchQueue::runOnMain(Task task) {
  if (RunLoop::isMainThread()) task();
  else RunLoop::main()->post(std::move(task));
}

void callOnce(std::once_flag& flag, const std::function<void()>& task) { std::call_once(flag, [&] { task(); }); }

}  // namespace foundation
