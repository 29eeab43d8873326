#pragma once
// Ours against the base in one run: each iteration times a batch of each, alternating which
// goes first, so drift and neighbours on a shared machine load both sides alike. The figures
// are counters: ns per call of each side, their difference and their ratio (ours / base).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace benchsupport {

using Clock = std::chrono::steady_clock;

// The paired figures of calls calls of each side.
inline void reportPaired(benchmark::State& state, double calls, Clock::duration oursTime, Clock::duration baseTime) {
  if (calls == 0) return;
  const double oursNs = std::chrono::duration<double, std::nano>(oursTime).count() / calls;
  const double baseNs = std::chrono::duration<double, std::nano>(baseTime).count() / calls;
  state.counters["ours_ns"] = benchmark::Counter(oursNs, benchmark::Counter::kAvgThreads);
  state.counters["base_ns"] = benchmark::Counter(baseNs, benchmark::Counter::kAvgThreads);
  state.counters["diff_ns"] = benchmark::Counter(oursNs - baseNs, benchmark::Counter::kAvgThreads);
  state.counters["ratio"] = benchmark::Counter(baseNs > 0 ? oursNs / baseNs : 0, benchmark::Counter::kAvgThreads);
}

// Runs first then second, or second then first, alternating over the iterations.
template <typename First, typename Second>
void alternate(benchmark::State& state, First&& first, Second&& second) {
  bool firstFirst = true;
  for (auto _ : state) {
    if (firstFirst) {
      first();
      second();
    } else {
      second();
      first();
    }
    firstFirst = !firstFirst;
  }
}

template <typename Ours, typename Base>
void interleaved(benchmark::State& state, std::int64_t batch, Ours&& ours, Base&& base) {
  Clock::duration oursTime{}, baseTime{};
  auto timeBatch = [&](auto& call, Clock::duration& total) {
    auto start = Clock::now();
    for (std::int64_t i = 0; i < batch; ++i) call();
    total += Clock::now() - start;
  };
  alternate(state, [&] { timeBatch(ours, oursTime); }, [&] { timeBatch(base, baseTime); });
  reportPaired(state, static_cast<double>(state.iterations() * batch), oursTime, baseTime);
}

// For sides that set up or tear down around the part that counts: each call does one piece of
// work and answers the time of that part.
template <typename Ours, typename Base>
void interleavedSelfTimed(benchmark::State& state, Ours&& ours, Base&& base) {
  Clock::duration oursTime{}, baseTime{};
  alternate(state, [&] { oursTime += ours(); }, [&] { baseTime += base(); });
  reportPaired(state, static_cast<double>(state.iterations()), oursTime, baseTime);
}

}  // namespace benchsupport
