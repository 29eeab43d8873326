#include "foundation/RunLoop.h"

#include <utility>

#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <shared_mutex>

#include "foundation/Clock.h"

namespace foundation {

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();
// A repeating timer never fires more often than this (a zero interval would spin the loop).
constexpr double kMinimumInterval = 0.0001;
// runUntil re-reads its predicate at least this often, because what it waits for may be set
// by another thread without posting anything here.
constexpr double kPredicatePollSeconds = 0.005;
// Upper bound of one sleep, so a far deadline never overflows the steady clock's arithmetic.
constexpr double kLongestSleepSeconds = 3600.0;
// How long a loop that runs out of work may keep watching for more before it sleeps. Putting
// a thread to sleep and waking it again costs two trips through the scheduler, on both the
// poster's and the sleeper's side: tens of microseconds when the sleeper's core idles (on a
// virtual machine a sleeping core must be woken by the host first). An answer or the next
// call of a burst often comes sooner than that, and is then picked up without either. Long
// enough to cover one such wake-up and the peer's turn of work; a loop that idles learns to
// stop watching (below), so it costs nothing measurable.
constexpr double kLongestSpinSeconds = 100e-6;
// Each loop learns how long watching pays: the watch halves after each one in vain (the post
// came later, or came from the watcher's own core, where watching only keeps the poster
// waiting: the scheduler tends to wake a thread on its waker's core, and on a machine with
// more threads than cores the awaited thread shares one), down to none below this, and grows
// again after a post from another core came soon enough for a longer watch to catch it.
constexpr double kShortestSpinSeconds = 2e-6;
// A gap this long between two looks means the watcher's core was taken from it: it stops.
constexpr double kPreemptedSeconds = 20e-6;

// On one CPU the poster cannot run while the waiter spins. Decided from the CPUs the process
// may use when it starts, before any thread narrows its own.
const bool kCanSpin = [] {
  cpu_set_t cpus;
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) return CPU_COUNT(&cpus) > 1;
  return std::thread::hardware_concurrency() > 1;
}();

inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

thread_local std::shared_ptr<RunLoop> tlsLoop;

// Every live loop, for clock changes and manual time steps. Never destroyed: loops of threads
// still running while the process exits unregister themselves here.
struct Registry {
  std::mutex mutex;
  std::vector<RunLoop*> loops;
};

Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

double sanitizedDelay(double seconds) { return seconds > 0 ? seconds : 0; }  // NaN too

}  // namespace

RunLoop::RunLoop() : spinSeconds_(kLongestSpinSeconds) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.loops.push_back(this);
}

RunLoop::~RunLoop() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.loops.erase(std::remove(r.loops.begin(), r.loops.end(), this), r.loops.end());
}

std::vector<std::shared_ptr<RunLoop>> RunLoop::liveLoops() {
  std::vector<std::shared_ptr<RunLoop>> live;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  live.reserve(r.loops.size());
  // A loop whose last owner is going away is still listed until its destructor runs; lock()
  // answers nothing for it.
  for (RunLoop* loop : r.loops) {
    if (auto strong = loop->weak_from_this().lock()) live.push_back(std::move(strong));
  }
  return live;
}

bool RunLoop::isMainThread() {
  thread_local const bool isMain = syscall(SYS_gettid) == getpid();
  return isMain;
}

std::shared_ptr<RunLoop> RunLoop::main() {
  // Never destroyed: other threads may still post to it while the process exits.
  static auto* loop = new std::shared_ptr<RunLoop>(std::make_shared<RunLoop>());
  return *loop;
}

std::shared_ptr<RunLoop> RunLoop::current() {
  if (!tlsLoop) tlsLoop = isMainThread() ? main() : std::make_shared<RunLoop>();
  return tlsLoop;
}

RunLoop* RunLoop::currentIfAny() {
  if (tlsLoop) return tlsLoop.get();
  return isMainThread() ? main().get() : nullptr;
}

void RunLoop::bindToCurrentThread(const std::shared_ptr<RunLoop>& loop) { tlsLoop = loop; }

void RunLoop::post(Task task) {
  std::shared_ptr<std::function<void()>> handler;
  {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(task));
    handler = markWokenLocked();
  }
  signalWake(handler);
}

RunLoop::TimerId RunLoop::postAfter(double seconds, Task task) {
  return addTimerAt(seconds, 0, false, std::move(task));
}

RunLoop::TimerId RunLoop::addTimer(double interval, bool repeats, Task task) {
  return addTimerAt(interval, interval, repeats, std::move(task));
}

RunLoop::TimerId RunLoop::addRepeatingTimer(double startDelay, double interval, Task task) {
  return addTimerAt(startDelay, interval, true, std::move(task));
}

RunLoop::TimerId RunLoop::addTimerAt(double firstDelay, double interval, bool repeats, Task task) {
  firstDelay = sanitizedDelay(firstDelay);
  if (repeats) interval = std::max(sanitizedDelay(interval), kMinimumInterval);
  TimerId id;
  {
    std::shared_lock switching(Clock::switchMutex());
    std::lock_guard lock(mutex_);
    const double deadline = Clock::current()->now() + firstDelay;
    id = nextId_++;
    const std::uint64_t order = nextOrder_++;
    timers_.emplace(id, Timer{deadline, interval, repeats, order, std::make_shared<Task>(std::move(task))});
    dueOrder_.emplace(deadline, order, id);
  }
  notify();
  return id;
}

void RunLoop::cancel(TimerId id) {
  std::lock_guard lock(mutex_);
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  dueOrder_.erase(DueKey{it->second.deadline, it->second.order, id});
  timers_.erase(it);
}

void RunLoop::sync(const std::function<void()>& task) {
  if (currentIfAny() == this) {
    task();
    return;
  }
  auto work = std::make_shared<std::packaged_task<void()>>(task);
  std::future<void> done = work->get_future();
  post([work] { (*work)(); });
  done.get();
}

bool RunLoop::runOnePosted() {
  Task task;
  {
    std::lock_guard lock(mutex_);
    if (posted_.empty()) return false;
    task = std::move(posted_.front());
    posted_.pop_front();
  }
  task();
  return true;
}

bool RunLoop::runOneDueTimer(std::uint64_t beforeOrder) {
  std::shared_ptr<Task> task;
  {
    std::shared_lock switching(Clock::switchMutex());
    std::lock_guard lock(mutex_);
    const std::shared_ptr<Clock> clock = Clock::current();
    const double now = clock->now();
    auto key = dueOrder_.begin();
    while (key != dueOrder_.end() && std::get<0>(*key) <= now && std::get<1>(*key) >= beforeOrder) ++key;
    if (key == dueOrder_.end() || std::get<0>(*key) > now) return false;
    const TimerId id = std::get<2>(*key);
    dueOrder_.erase(key);
    auto it = timers_.find(id);
    Timer& timer = it->second;
    task = timer.task;
    if (timer.repeats) {
      double next = timer.deadline + timer.interval;
      // On real time a late loop skips the beats it missed instead of firing them in a burst;
      // manual time fires every beat, as each one was stepped over.
      if (!clock->isManual() && next <= now) next += timer.interval * (std::floor((now - next) / timer.interval) + 1);
      timer.deadline = next;
      timer.order = nextOrder_++;
      dueOrder_.emplace(timer.deadline, timer.order, id);
    } else {
      timers_.erase(it);
    }
  }
  (*task)();
  return true;
}

bool RunLoop::runPending() {
  std::size_t postedBefore;
  std::uint64_t timersBefore;
  bool hadTimers;
  {
    std::lock_guard lock(mutex_);
    postedBefore = posted_.size();
    timersBefore = nextOrder_;
    hadTimers = !dueOrder_.empty();
  }
  bool ran = false;
  for (std::size_t i = 0; i < postedBefore && runOnePosted(); ++i) ran = true;
  // Timers added or re-armed from now on wait for the next pass, so with none now there is
  // nothing to look up on the process-wide clock.
  if (hadTimers) {
    while (runOneDueTimer(timersBefore)) ran = true;
  }
  return ran;
}

void RunLoop::waitForWork(double maxSeconds) {
  double wait = maxSeconds;
  std::uint64_t seen;
  {
    std::lock_guard lock(mutex_);
    if (!posted_.empty() || stopped_) return;
    if (!dueOrder_.empty()) {
      const std::shared_ptr<Clock> clock = Clock::current();
      const double untilTimer = std::get<0>(*dueOrder_.begin()) - clock->now();
      if (untilTimer <= 0) return;
      // Manual time moves only through advance(), which wakes this loop.
      if (!clock->isManual()) wait = wait < 0 ? untilTimer : std::min(wait, untilTimer);
    }
    seen = wakeCount_.load(std::memory_order_relaxed);
  }
  using Steady = std::chrono::steady_clock;
  const auto start = Steady::now();
  const double budget = spinSeconds_.load(std::memory_order_relaxed);
  const bool fullWatch = wait < 0 || wait >= budget;
  if (spinForWake(seen, fullWatch ? budget : wait)) {
    if (fullWatch) spinSeconds_.store(std::min(budget * 2, kLongestSpinSeconds), std::memory_order_relaxed);
    return;
  }
  std::unique_lock lock(mutex_);
  auto woken = [&] { return wakeCount_.load(std::memory_order_relaxed) != seen; };
  if (wait < 0) {
    cv_.wait(lock, woken);
  } else {
    const auto end = start + std::chrono::duration_cast<Steady::duration>(
                                 std::chrono::duration<double>(std::min(wait, kLongestSleepSeconds)));
    cv_.wait_until(lock, end, woken);
  }
  if (!fullWatch) return;
  const double waited = std::chrono::duration<double>(Steady::now() - start).count();
  const bool fromElsewhere = woken() && wakerCpu_ != sched_getcpu();
  spinSeconds_.store(fromElsewhere && waited <= kLongestSpinSeconds
                         ? std::min(std::max(budget, waited) * 2, kLongestSpinSeconds)
                         : (budget / 2 < kShortestSpinSeconds ? 0 : budget / 2),
                     std::memory_order_relaxed);
}

bool RunLoop::spinForWake(std::uint64_t seen, double seconds) const {
  if (!(seconds > 0) || !kCanSpin) return false;
  using Steady = std::chrono::steady_clock;
  auto span = [](double s) { return std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(s)); };
  const auto preempted = span(kPreemptedSeconds);
  auto last = Steady::now();
  const auto end = last + span(seconds);
  for (unsigned i = 1;; ++i) {
    if (wakeCount_.load(std::memory_order_acquire) != seen) return true;
    cpuRelax();
    // The clock is read now and then only: a read costs more than a look at the counter.
    if (i % 16 != 0) continue;
    const auto now = Steady::now();
    if (now >= end || now - last > preempted) return false;
    last = now;
  }
}

bool RunLoop::runUntil(const std::function<bool()>& pred, double timeoutSeconds) {
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double>(std::min(sanitizedDelay(timeoutSeconds), 1e9)));
  for (;;) {
    if (pred()) return true;
    const bool ran = runPending();
    if (pred()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= end) return false;
    if (!ran) waitForWork(std::min(std::chrono::duration<double>(end - now).count(), kPredicatePollSeconds));
  }
}

void RunLoop::run() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopped_) {
        stopped_ = false;
        return;
      }
    }
    if (!runPending()) waitForWork(-1);
  }
}

void RunLoop::stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  notify();
}

bool RunLoop::takeStopRequest() {
  std::lock_guard lock(mutex_);
  return std::exchange(stopped_, false);
}

double RunLoop::secondsUntilNextTimer() const {
  std::lock_guard lock(mutex_);
  if (dueOrder_.empty()) return -1;
  const std::shared_ptr<Clock> clock = Clock::current();
  const double until = std::get<0>(*dueOrder_.begin()) - clock->now();
  if (until <= 0) return 0;
  return clock->isManual() ? -1 : until;
}

bool RunLoop::hasPendingWork() const {
  std::lock_guard lock(mutex_);
  if (!posted_.empty()) return true;
  return !dueOrder_.empty() && std::get<0>(*dueOrder_.begin()) <= Clock::current()->now();
}

void RunLoop::setWakeHandler(std::function<void()> handler) {
  std::lock_guard lock(mutex_);
  wakeHandler_ = handler ? std::make_shared<std::function<void()>>(std::move(handler)) : nullptr;
}

double RunLoop::nextDeadline() const {
  std::lock_guard lock(mutex_);
  return dueOrder_.empty() ? kNever : std::get<0>(*dueOrder_.begin());
}

void RunLoop::wake() { notify(); }

void RunLoop::notify() {
  std::shared_ptr<std::function<void()>> handler;
  {
    std::lock_guard lock(mutex_);
    handler = markWokenLocked();
  }
  signalWake(handler);
}

std::shared_ptr<std::function<void()>> RunLoop::markWokenLocked() {
  wakeCount_.fetch_add(1, std::memory_order_release);
  wakerCpu_ = sched_getcpu();
  return wakeHandler_;
}

void RunLoop::signalWake(const std::shared_ptr<std::function<void()>>& handler) {
  cv_.notify_all();
  if (handler) (*handler)();
}

void RunLoop::shiftDeadlines(double delta) {
  std::lock_guard lock(mutex_);
  dueOrder_.clear();
  for (auto& [id, timer] : timers_) {
    timer.deadline += delta;
    dueOrder_.emplace(timer.deadline, timer.order, id);
  }
}

void RunLoop::advanceManualClock(ManualClock& clock, double target) {
  // Stepping another clock's time line through these loops' deadlines would mean nothing.
  if (Clock::current().get() != &clock) {
    clock.setNow(target);
    return;
  }
  const std::shared_ptr<RunLoop> mine = currentIfAny() ? currentIfAny()->shared_from_this() : nullptr;
  auto runMine = [&] {
    if (mine) {
      while (mine->runPending()) {
      }
    }
  };
  auto wakeDueOthers = [&](const std::vector<std::shared_ptr<RunLoop>>& loops, double now) {
    for (const auto& loop : loops) {
      if (loop != mine && loop->nextDeadline() <= now) loop->wake();
    }
  };
  for (;;) {
    const double now = clock.now();
    const auto loops = liveLoops();
    // The next step: this thread's own earliest timer, or the earliest one of another loop
    // that is not due yet (those already due were woken and run on their own threads).
    double next = kNever;
    for (const auto& loop : loops) {
      const double deadline = loop->nextDeadline();
      if (loop == mine || deadline > now) next = std::min(next, deadline);
    }
    if (next > target) break;
    clock.setNow(next);
    wakeDueOthers(loops, clock.now());
    runMine();
  }
  clock.setNow(target);
  wakeDueOthers(liveLoops(), clock.now());
  runMine();
}

RunLoopThread::RunLoopThread(std::string name)
    : name_(std::move(name)), loop_(std::make_shared<RunLoop>()), thread_([loop = loop_, name = name_] {
        // The kernel keeps at most 15 characters of a thread's name.
        pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
        RunLoop::bindToCurrentThread(loop);
        loop->run();
      }) {
  id_ = thread_.get_id();
}

RunLoopThread::~RunLoopThread() {
  loop_->stop();
  thread_.join();
}

void RunLoopThread::sync(const std::function<void()>& task) { loop_->sync(task); }

}  // namespace foundation
