// libs: publisher_sdk
// The persisted resend queue, stored on disk as the queue does it (each change flushed).
//
// BM_ResendQueueChange/N: one change (a record added, then the same record removed) with N
// records stored, against a bare append + fdatasync of the same bytes in the same run (goal: a
// change within 2 ms at 1,000 and 10,000 records; ratio = ours / bare). whole_rewrite_us: what
// the rare change that rewrites the file whole costs at N records.
//
// BM_ResendQueueDrain: the storage side of draining a queue (each record removed in queue order,
// as an accepted reply removes it) of 1,000 and of 10,000 records, side by side in alternating
// chunks (each queue with a journal of its own), with a bare append + fdatasync per record
// beside them. Linear draining costs the same per record at both sizes:
// per_record_ratio_10000_vs_1000 is about 1 (with the whole queue rewritten on each change it
// grew with the queue).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Interleaved.h"
#include "ScratchDataDir.h"
#include "foundation/UserDefaults.h"
#include "publisher-sdk/SRequest.h"
#include "publisher-sdk/SRequestCache.h"
#include "publisher-sdk/SRequestCacheManager.h"

namespace {

using Clock = std::chrono::steady_clock;

std::shared_ptr<SRequestCache> record(int n) {
  foundation::Value dictionary = {
      {"reqId", "req-" + std::to_string(n)},
      {"url", "http://127.0.0.1:9/orvantakpw/role/benchkey"},
      {"params", {{"roleid", "10001"}, {"rolelevel", "42"}, {"udid", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},
                  {"timestamp", "1734170000"}}},
      {"httpMode", 1},
      {"retryCount", 0}};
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
  explicit BareAppend(std::string bytes) : bytes_(std::move(bytes)) {
    auto file = foundation::dataDirectory() / "bare.journal";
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

// A stored queue of count records whose journal lives in dir of its own: two queues, each with
// its own file, can then be drained side by side.
struct DrainingQueue {
  DrainingQueue(const std::filesystem::path& dir, int count) {
    std::filesystem::create_directories(dir);
    setenv("ORVANTA_DATA_DIR", dir.c_str(), 1);
    foundation::UserDefaults::resetStandard();
    queue = std::make_shared<SRequestCacheManager>();
    queue->setRequestCaches(records(count));
    queue->updateRequestCaches();  // opens the journal, which stays with the queue
    queue->reloadRequestCaches();
    left = queue->requestCaches();
  }
  bool empty() const { return next == left.size(); }
  // Removes up to count records, oldest first: the seconds spent and how many went.
  std::pair<double, int> drain(int count) {
    int removed = 0;
    auto start = Clock::now();
    for (; removed < count && !empty(); ++removed) queue->removeRequestCache(left[next++]);
    return {std::chrono::duration<double>(Clock::now() - start).count(), removed};
  }

  std::shared_ptr<SRequestCacheManager> queue;
  std::vector<std::shared_ptr<SRequestCache>> left;
  std::size_t next = 0;
};

double bareRemovals(BareAppend& bare, int count) {
  auto start = Clock::now();
  for (int n = 0; n < count; ++n) bare();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ResendQueueDrain(benchmark::State& state) {
  constexpr int kSmall = 1000;
  constexpr int kLarge = 10000;
  constexpr int kChunk = 50;
  const std::filesystem::path home = foundation::dataDirectory();
  BareAppend bare(removalFrame());
  double small = 0, large = 0, base = 0;
  int smallRecords = 0, largeRecords = 0, baseRecords = 0;
  for (auto _ : state) {
    // The large queue drains once while the small one drains ten times, in alternating chunks,
    // so both meet the same load on the disk; refilling the small queue is not timed.
    DrainingQueue largeQueue(home / "large", kLarge);
    std::optional<DrainingQueue> smallQueue;
    bool smallFirst = true;
    while (!largeQueue.empty()) {
      if (!smallQueue || smallQueue->empty()) smallQueue.emplace(home / "small", kSmall);
      auto drainSmall = [&] {
        auto [seconds, removed] = smallQueue->drain(kChunk);
        small += seconds;
        smallRecords += removed;
      };
      if (smallFirst) drainSmall();
      auto [seconds, removed] = largeQueue.drain(kChunk);
      large += seconds;
      largeRecords += removed;
      if (!smallFirst) drainSmall();
      smallFirst = !smallFirst;
      base += bareRemovals(bare, kChunk / 5);
      baseRecords += kChunk / 5;
    }
  }
  setenv("ORVANTA_DATA_DIR", home.c_str(), 1);
  foundation::UserDefaults::resetStandard();
  const double smallUs = small * 1e6 / smallRecords;
  const double largeUs = large * 1e6 / largeRecords;
  const double baseUs = base * 1e6 / baseRecords;
  state.counters["us_per_record_1000"] = smallUs;
  state.counters["us_per_record_10000"] = largeUs;
  state.counters["bare_us_per_record"] = baseUs;
  state.counters["per_record_ratio_10000_vs_1000"] = largeUs / smallUs;
  state.counters["ratio_vs_bare_10000"] = largeUs / baseUs;
}

BENCHMARK(BM_ResendQueueDrain)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::runInScratchDataDir(argc, argv);
}
