#pragma once
// Ours against the base in one run: each iteration times a batch of each, alternating which
// goes first, so drift and neighbours on a shared machine load both sides alike. The figures
// are counters: ns per call of each side, their difference and their ratio (ours / base).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace benchsupport {

template <typename Ours, typename Base>
void interleaved(benchmark::State& state, std::int64_t batch, Ours&& ours, Base&& base) {
  using Clock = std::chrono::steady_clock;
  Clock::duration oursTime{}, baseTime{};
  bool oursFirst = true;
  auto timeBatch = [&](auto& call) {
    auto start = Clock::now();
    for (std::int64_t i = 0; i < batch; ++i) call();
    return Clock::now() - start;
  };
  for (auto _ : state) {
    if (oursFirst) {
      oursTime += timeBatch(ours);
      baseTime += timeBatch(base);
    } else {
      baseTime += timeBatch(base);
      oursTime += timeBatch(ours);
    }
    oursFirst = !oursFirst;
  }
  const double calls = static_cast<double>(state.iterations() * batch);
  if (calls == 0) return;
  const double oursNs = std::chrono::duration<double, std::nano>(oursTime).count() / calls;
  const double baseNs = std::chrono::duration<double, std::nano>(baseTime).count() / calls;
  state.counters["ours_ns"] = benchmark::Counter(oursNs, benchmark::Counter::kAvgThreads);
  state.counters["base_ns"] = benchmark::Counter(baseNs, benchmark::Counter::kAvgThreads);
  state.counters["diff_ns"] = benchmark::Counter(oursNs - baseNs, benchmark::Counter::kAvgThreads);
  state.counters["ratio"] = benchmark::Counter(baseNs > 0 ? oursNs / baseNs : 0, benchmark::Counter::kAvgThreads);
}

}  // namespace benchsupport
