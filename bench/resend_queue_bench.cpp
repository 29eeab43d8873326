// libs: publisher_sdk
// The persisted resend queue holding range(0) records: one change (a record added, then the
// same record removed) written to the defaults file and flushed, as the queue does it, and the
// cost per stored record, which shows how the change grows with the queue (goal: a change at
// 1,000 records within 2 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/UserDefaults.h"
#include "publisher-sdk/SRequest.h"
#include "publisher-sdk/SRequestCache.h"
#include "publisher-sdk/SRequestCacheManager.h"

namespace {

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

void BM_ResendQueueChange(benchmark::State& state) {
  SRequestCacheManager::resetInstanceForTests();
  foundation::UserDefaults::resetStandard();
  auto queue = SRequestCacheManager::getInstance();
  const auto records = static_cast<int>(state.range(0));
  // Stored at once and read back, as a queue left by an earlier run.
  foundation::Value stored = foundation::Value::array();
  for (int n = 0; n < records; ++n) stored.push_back(record(n)->dictionaryValue());
  foundation::UserDefaults::standard()->setObject("SRequestCache", std::move(stored));
  queue->reloadRequestCaches();
  auto extra = record(records);
  std::chrono::steady_clock::duration spent{};
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    queue->addRequestCache(extra);
    queue->removeRequestCache(extra);
    spent += std::chrono::steady_clock::now() - start;
  }
  const double changeUs = std::chrono::duration<double, std::micro>(spent).count() / (2.0 * state.iterations());
  state.counters["change_us"] = changeUs;
  state.counters["us_per_1000_records"] = changeUs * 1000.0 / records;
  queue->clear();
}

BENCHMARK(BM_ResendQueueChange)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The defaults go to a scratch directory, not the user's own.
  std::string dir = (std::filesystem::temp_directory_path() / "orvanta-bench-XXXXXX").string();
  if (mkdtemp(dir.data())) setenv("ORVANTA_DATA_DIR", dir.c_str(), 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
