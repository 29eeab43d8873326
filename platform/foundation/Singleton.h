#pragma once
// The holder of a process-wide instance made on first use. Creation runs once under a lock, so
// any thread may ask first; the others wait for the same instance. Tests may drop the instance
// with reset() so the next request builds a fresh one.
#include <memory>
#include <mutex>

namespace foundation {

template <typename T>
class Singleton {
 public:
  // The instance, made by make() when there is none yet. make() must not ask this same holder
  // again (that would wait on itself).
  template <typename Make>
  std::shared_ptr<T> get(Make&& make) {
    std::lock_guard lock(mutex_);
    if (!instance_) instance_ = make();
    return instance_;
  }

  // Tests only: forget the instance; holders of the old one keep it alive.
  void reset() {
    std::shared_ptr<T> old;
    {
      std::lock_guard lock(mutex_);
      old.swap(instance_);
    }
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<T> instance_;
};

}  // namespace foundation
