#pragma once
// Holding benchmark threads on chosen cores, for figures with the threads on different cores
// (as on a machine with idle cores) next to figures with the threads where the scheduler puts
// them.
#include <pthread.h>
#include <sched.h>

#include <vector>

namespace benchsupport {

// The cores the process may use.
inline std::vector<int> allowedCores() {
  cpu_set_t set;
  std::vector<int> cores;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cores;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) cores.push_back(cpu);
  }
  return cores;
}

// Holds the calling thread on one core from now on (none: leaves it where it is).
inline void holdOn(int core) {
  if (core < 0) return;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(core, &one);
  pthread_setaffinity_np(pthread_self(), sizeof one, &one);
}

// Holds the calling thread on one core (none: where it was) until the scope ends.
class HeldOnCore {
 public:
  explicit HeldOnCore(int core) : held_(core >= 0) {
    if (!held_) return;
    pthread_getaffinity_np(pthread_self(), sizeof saved_, &saved_);
    holdOn(core);
  }
  ~HeldOnCore() {
    if (held_) pthread_setaffinity_np(pthread_self(), sizeof saved_, &saved_);
  }
  HeldOnCore(const HeldOnCore&) = delete;
  HeldOnCore& operator=(const HeldOnCore&) = delete;

 private:
  bool held_;
  cpu_set_t saved_{};
};

}  // namespace benchsupport
