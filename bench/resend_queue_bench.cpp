// libs: publisher_sdk sandbox_servers
// The persisted resend queue, stored on disk as the queue does it (each change flushed).
//
// BM_ResendQueueChange/N: one change (a record added, then the same record removed) with N
// records stored, against a bare append + fdatasync of the same bytes in the same run (goal: a
// change within 2 ms at 1,000 and 10,000 records; ratio = ours / bare). The base writes and
// flushes what the queue writes for the change, so it is the disk's share of the change and
// ours can only be slower by the queue's own work. whole_rewrite_us: what the rare change that
// rewrites the file whole costs at N records.
//
// BM_ResendQueueGrowth: whether a change costs more as the queue grows. Three queues of 1,000,
// 10,000 and 100,000 records take the same changes in alternating chunks (the order rotating):
// fresh records added at the end, and the oldest removed as draining removes them, adds and
// removals timed apart (add_us_N, remove_us_N: medians over the chunks). The base of each
// figure is the same change on the 1,000-record queue, so add_growth_N and remove_growth_N (the
// median over the rounds of the per-record cost at N over that at 1,000) are about 1 for work
// that does not grow (goal: each at most kTolerance = 2, and within_tolerance 1; a queue 100
// times larger may cost somewhat more per change through caches and tree depths, never 2x). The files live on
// a memory-backed file system where a flush costs next to nothing: on a disk one flush (0.2 to
// several ms) would hide growth of several µs per change. detectable_ns_per_record says how
// fine the judgement is: a change that did this much more work for each stored record (a scan
// through the queue, say) would break the tolerance at 100,000. The changes stay below the
// count at which the 1,000-record journal is rewritten whole, which only the smallest queue
// would reach in the run (the rewrite is paid back over as many changes as it writes records,
// and BM_ResendQueueChange reports its cost).
//
// BM_ResendQueueDrain: whether sending the queue costs more per record as it grows. Three
// loaded queues of 1,000, 10,000 and 100,000 records drain at the same time, so one machine's
// load falls on all three alike, each from a thread of its own: a record's reply comes back to
// the thread that sent it, which stores what it changed and sends the next record, so that
// thread's CPU time is the queue's own work per record (the exchange on loopback, which does not
// depend on the queue, runs on the network thread and the stand-in's). The publisher API
// stand-in answers each record by its route, in turn: accepted (it goes), refused (it stays as
// it is), failed (counted, it stays) and failed a fifth time (it goes), so records kept pile up
// in front of those still to send as they do in a real pass. Every span of kSpan the threads'
// CPU times and the records each queue sent are read: cpu_us_N is the median over the spans of
// the thread's CPU time per record, wall_us_N the queue's wall time per record, and
// drain_growth_N the median of the spans' ratios of cpu_us_N to the 1,000-record queue's (goal:
// at most kTolerance = 2, and within_tolerance 1). drain_detectable_ns_per_record says how fine
// that is: the work per record and per queued record (a scan through the queue for each reply)
// that would break the tolerance at 100,000. The spans end when the smallest queue has sent most
// of its records.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Interleaved.h"
#include "PublisherStandIn.h"
#include "ScratchDataDir.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "publisher-sdk/SRequest.h"
#include "publisher-sdk/SRequestCache.h"
#include "publisher-sdk/SRequestCacheManager.h"

namespace {

using Clock = std::chrono::steady_clock;

std::shared_ptr<SRequestCache> record(int n, const std::string& url = "http://127.0.0.1:9/orvantakpw/role/benchkey",
                                      int retries = 0) {
  foundation::Value dictionary = {
      {"reqId", "req-" + std::to_string(n)},
      {"url", url},
      {"params", {{"roleid", "10001"}, {"rolelevel", "42"}, {"udid", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},
                  {"timestamp", "1734170000"}}},
      {"httpMode", 1},
      {"retryCount", retries}};
  return SRequestCache::requestWithDictionary(dictionary);
}

std::vector<std::shared_ptr<SRequestCache>> records(int count) {
  std::vector<std::shared_ptr<SRequestCache>> list;
  for (int n = 0; n < count; ++n) list.push_back(record(n));
  return list;
}

// A queue of count records, stored.
std::shared_ptr<SRequestCacheManager> storedQueue(int count) {
  SRequestCacheManager::resetInstanceForTests();
  auto queue = SRequestCacheManager::getInstance();
  queue->setRequestCaches(records(count));
  queue->updateRequestCaches();
  queue->reloadRequestCaches();
  return queue;
}

// The base: bytes appended to a file of their own and flushed, nothing else.
class BareAppend {
 public:
  explicit BareAppend(std::string bytes, const std::filesystem::path& dir = foundation::dataDirectory())
      : bytes_(std::move(bytes)) {
    auto file = dir / "bare.journal";
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
  }
  ~BareAppend() { ::close(fd_); }
  void operator()() {
    if (::write(fd_, bytes_.data(), bytes_.size()) != static_cast<ssize_t>(bytes_.size()) || ::fdatasync(fd_) != 0)
      std::abort();
  }

 private:
  std::string bytes_;
  int fd_ = -1;
};

// About what the queue writes for one change: the record (an addition), or a removal.
std::string recordFrame() { return "210 0123abcd {\"set\":[[1000," + record(0)->dictionaryValue().dump() + "]]}\n"; }
std::string removalFrame() { return "16 0123abcd {\"drop\":[1000]}\n"; }

void BM_ResendQueueChange(benchmark::State& state) {
  auto queue = storedQueue(static_cast<int>(state.range(0)));
  auto extra = record(static_cast<int>(state.range(0)));
  bool add = true;
  BareAppend bare(recordFrame());
  bool bareAdd = true;
  BareAppend bareRemoval(removalFrame());
  benchsupport::interleaved(
      state, 20,
      [&] {
        if (add) queue->addRequestCache(extra);
        else queue->removeRequestCache(extra);
        add = !add;
      },
      [&] {
        if (bareAdd) bare();
        else bareRemoval();
        bareAdd = !bareAdd;
      });
  state.counters["change_us"] = state.counters["ours_ns"].value / 1000.0;
  // The change that finds more gone than live in the file writes the queue whole instead: once
  // per N changes or more, at this cost.
  auto start = Clock::now();
  queue->updateRequestCaches();
  state.counters["whole_rewrite_us"] = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  queue->clear();
}

BENCHMARK(BM_ResendQueueChange)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A stored queue of count records whose journal lives in dir of its own, so several queues,
// each with its own file, can take changes side by side.
struct OwnQueue {
  OwnQueue(const std::filesystem::path& dir, int count) : OwnQueue(dir, records(count)) {}
  OwnQueue(const std::filesystem::path& dir, const std::vector<std::shared_ptr<SRequestCache>>& stored) {
    const int count = static_cast<int>(stored.size());
    std::filesystem::create_directories(dir);
    setenv("ORVANTA_DATA_DIR", dir.c_str(), 1);
    foundation::UserDefaults::resetStandard();
    queue = std::make_shared<SRequestCacheManager>();
    queue->setRequestCaches(stored);
    queue->updateRequestCaches();  // opens the journal, which stays with the queue
    queue->reloadRequestCaches();
    waiting.assign(stored.begin(), stored.end());
    nextNumber = count;
  }
  // Adds count fresh records at the end: the seconds it took.
  double add(int count) {
    std::vector<std::shared_ptr<SRequestCache>> fresh;
    for (int n = 0; n < count; ++n) fresh.push_back(record(nextNumber++));
    auto start = Clock::now();
    for (const auto& one : fresh) queue->addRequestCache(one);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    waiting.insert(waiting.end(), fresh.begin(), fresh.end());
    return seconds;
  }
  // Removes the count oldest records: the seconds it took.
  double removeOldest(int count) {
    auto start = Clock::now();
    for (int n = 0; n < count; ++n) queue->removeRequestCache(waiting[static_cast<std::size_t>(n)]);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    waiting.erase(waiting.begin(), waiting.begin() + count);
    return seconds;
  }

  std::shared_ptr<SRequestCacheManager> queue;
  std::deque<std::shared_ptr<SRequestCache>> waiting;  // in queue order
  int nextNumber = 0;
};

// A directory on a memory-backed file system, removed at the end; the data directory where
// there is none.
class MemoryDir {
 public:
  MemoryDir() {
    std::string pattern = "/dev/shm/orvanta-bench-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~MemoryDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  bool inMemory() const { return !path_.empty(); }
  std::filesystem::path path() const { return inMemory() ? path_ : foundation::dataDirectory(); }

 private:
  std::filesystem::path path_;
};

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

void BM_ResendQueueGrowth(benchmark::State& state) {
  constexpr std::array<int, 3> kSizes = {1000, 10000, 100000};
  constexpr double kTolerance = 2;
  constexpr int kChunk = 10;
  // 500 removals: the 1,000-record journal is rewritten whole after about 530.
  constexpr int kRounds = 50;
  const std::filesystem::path home = foundation::dataDirectory();
  MemoryDir memory;
  // Per round and queue, the µs per record; per round, the bare append's.
  std::array<std::vector<double>, 3> addUs, removeUs;
  std::vector<double> bareUs;
  for (auto _ : state) {
    std::vector<std::unique_ptr<OwnQueue>> queues;
    for (int size : kSizes) {
      queues.push_back(std::make_unique<OwnQueue>(memory.path() / ("queue-" + std::to_string(size)), size));
    }
    BareAppend bareAdd(recordFrame(), memory.path()), bareRemoval(removalFrame(), memory.path());
    for (int round = 0; round < kRounds; ++round) {
      for (std::size_t k = 0; k < kSizes.size(); ++k) {
        const std::size_t i = (static_cast<std::size_t>(round) + k) % kSizes.size();
        addUs[i].push_back(queues[i]->add(kChunk) * 1e6 / kChunk);
        removeUs[i].push_back(queues[i]->removeOldest(kChunk) * 1e6 / kChunk);
      }
      auto start = Clock::now();
      for (int n = 0; n < kChunk; ++n) {
        bareAdd();
        bareRemoval();
      }
      bareUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kChunk);
    }
  }
  setenv("ORVANTA_DATA_DIR", home.c_str(), 1);
  foundation::UserDefaults::resetStandard();
  if (bareUs.empty()) return;
  // Growth is the median of the rounds' own ratios: a neighbour's burst in one chunk moves it
  // little.
  auto growth = [](const std::vector<double>& at, const std::vector<double>& base) {
    std::vector<double> ratios;
    for (std::size_t r = 0; r < at.size() && r < base.size(); ++r) ratios.push_back(at[r] / base[r]);
    return median(ratios);
  };
  bool within = true;
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    const std::string n = std::to_string(kSizes[i]);
    state.counters["add_us_" + n] = median(addUs[i]);
    state.counters["remove_us_" + n] = median(removeUs[i]);
    if (i == 0) continue;
    const double addGrowth = growth(addUs[i], addUs[0]), removeGrowth = growth(removeUs[i], removeUs[0]);
    state.counters["add_growth_" + n] = addGrowth;
    state.counters["remove_growth_" + n] = removeGrowth;
    within = within && addGrowth <= kTolerance && removeGrowth <= kTolerance;
  }
  state.counters["within_tolerance"] = within ? 1 : 0;
  state.counters["bare_add_and_removal_us"] = median(bareUs);
  const double cheapestNs = std::min(median(addUs[0]), median(removeUs[0])) * 1000;
  state.counters["detectable_ns_per_record"] = (kTolerance - 1) * cheapestNs / (kSizes.back() - kSizes.front());
  state.SetLabel(memory.inMemory() ? "files in memory" : "files on disk: a flush may hide growth");
}

BENCHMARK(BM_ResendQueueGrowth)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU time the calling thread has used, in seconds.
double threadCpuSeconds() {
  timespec used{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
  return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

// A loaded queue of size records that drains from a thread of its own. Its records' routes
// give, in turn: accepted, refused, failed, and failed a fifth time.
class Drain {
 public:
  Drain(sandbox::PublisherApiServer& server, const std::filesystem::path& dir, int size) : server_(server) {
    const std::string n = std::to_string(size);
    routes_ = {"accepted-" + n, "refused-" + n, "failed-" + n};
    server.setDefaultReply(routes_[0], sandbox::Reply::json({{"errno", 0}}));
    server.setDefaultReply(routes_[1], sandbox::Reply::json({{"errno", 30001}, {"errmsg", "no"}}));
    server.setDefaultReply(routes_[2], sandbox::Reply::closed());
    std::vector<std::shared_ptr<SRequestCache>> stored;
    for (int n = 0; n < size; ++n) {
      const int kind = n % 4;
      const std::string url = server.baseURL() + "orvantakpw/" + routes_[static_cast<std::size_t>(std::min(kind, 2))] + "/benchkey";
      stored.push_back(record(n, url, kind == 3 ? 4 : 0));
    }
    queue_ = std::make_unique<OwnQueue>(dir, stored);
  }
  // The queue goes first: a reply that comes later finds no queue and sends nothing more.
  ~Drain() { queue_.reset(); }

  void start() {
    thread_.loop()->post([queue = queue_->queue] { queue->sendCacheRequest(); });
  }
  std::size_t sent() const {
    std::size_t count = 0;
    for (const auto& route : routes_) count += server_.requestCount(route);
    return count;
  }
  double cpuSeconds() {
    double used = 0;
    thread_.sync([&] { used = threadCpuSeconds(); });
    return used;
  }

 private:
  sandbox::PublisherApiServer& server_;
  std::array<std::string, 3> routes_;
  foundation::RunLoopThread thread_{"bench-drain"};
  std::unique_ptr<OwnQueue> queue_;
};

void BM_ResendQueueDrain(benchmark::State& state) {
  constexpr std::array<int, 3> kSizes = {1000, 10000, 100000};
  constexpr double kTolerance = 2;
  constexpr auto kSpan = std::chrono::milliseconds(50);
  // A span in which a queue sent fewer records than this says little about it and is left out.
  constexpr std::size_t kFewestInSpan = 5;
  auto& server = benchsupport::publisherStandIn();
  const std::filesystem::path home = foundation::dataDirectory();
  MemoryDir memory;
  // Per span: each queue's CPU µs per record; apart, each queue's wall µs per record.
  std::vector<std::array<double, 3>> cpuUs;
  std::array<std::vector<double>, 3> wallUs;
  for (auto _ : state) {
    std::vector<std::unique_ptr<Drain>> drains;
    for (int size : kSizes) {
      drains.push_back(std::make_unique<Drain>(server, memory.path() / ("drain-" + std::to_string(size)), size));
    }
    std::array<double, 3> cpu{};
    std::array<std::size_t, 3> sent{};
    for (std::size_t i = 0; i < drains.size(); ++i) {
      cpu[i] = drains[i]->cpuSeconds();
      sent[i] = drains[i]->sent();
    }
    for (auto& drain : drains) drain->start();
    auto spanStart = Clock::now();
    const auto giveUp = spanStart + std::chrono::seconds(120);
    const std::size_t smallestDone = sent[0] + static_cast<std::size_t>(kSizes[0]) * 8 / 10;
    while (sent[0] < smallestDone && Clock::now() < giveUp) {
      std::this_thread::sleep_for(kSpan);
      const auto now = Clock::now();
      const double spanUs = std::chrono::duration<double, std::micro>(now - spanStart).count();
      spanStart = now;
      std::array<double, 3> perRecord{};
      bool every = true;
      for (std::size_t i = 0; i < drains.size(); ++i) {
        const double used = drains[i]->cpuSeconds();
        const std::size_t count = drains[i]->sent();
        const std::size_t records = count - sent[i];
        if (records >= kFewestInSpan) {
          perRecord[i] = (used - cpu[i]) * 1e6 / static_cast<double>(records);
          wallUs[i].push_back(spanUs / static_cast<double>(records));
        } else {
          every = false;
        }
        cpu[i] = used;
        sent[i] = count;
      }
      if (every) cpuUs.push_back(perRecord);
    }
  }
  setenv("ORVANTA_DATA_DIR", home.c_str(), 1);
  foundation::UserDefaults::resetStandard();
  if (cpuUs.empty()) return state.SkipWithError("no span in which every queue sent records");
  bool within = true;
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    const std::string n = std::to_string(kSizes[i]);
    std::vector<double> own, growth;
    for (const auto& span : cpuUs) {
      own.push_back(span[i]);
      growth.push_back(span[i] / span[0]);
    }
    state.counters["cpu_us_" + n] = median(own);
    state.counters["wall_us_" + n] = median(wallUs[i]);
    if (i == 0) continue;
    state.counters["drain_growth_" + n] = median(growth);
    within = within && median(growth) <= kTolerance;
  }
  state.counters["within_tolerance"] = within ? 1 : 0;
  state.counters["spans"] = static_cast<double>(cpuUs.size());
  state.counters["drain_detectable_ns_per_record"] =
      (kTolerance - 1) * state.counters["cpu_us_1000"].value * 1000 / (kSizes.back() - kSizes.front());
  state.SetLabel(memory.inMemory() ? "files in memory" : "files on disk");
}

BENCHMARK(BM_ResendQueueDrain)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::runInScratchDataDir(argc, argv);
}
