#pragma once
// Ours against the base in one run: each iteration times a batch of each, alternating which
// goes first, so drift and neighbours on a shared machine load both sides alike. The figures
// are counters: ns per call of each side, their difference and their ratio (ours / base), and
// the median of the iterations' own ratios, which a neighbour's burst on one side moves little.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace benchsupport {

using Clock = std::chrono::steady_clock;

// The median of the iterations' own ratios a[i] / b[i].
inline double medianRatio(const std::vector<Clock::duration>& a, const std::vector<Clock::duration>& b) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (b[i].count() > 0) ratios.push_back(static_cast<double>(a[i].count()) / static_cast<double>(b[i].count()));
  }
  if (ratios.empty()) return 0;
  auto middle = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
  std::nth_element(ratios.begin(), middle, ratios.end());
  return *middle;
}

// The times of each side, iteration by iteration.
struct PairedTimes {
  explicit PairedTimes(const benchmark::State& state) {
    // Room made before the timing starts, up to a bound for benchmarks of millions of iterations.
    const auto room = static_cast<std::size_t>(std::min<benchmark::IterationCount>(state.max_iterations, 1 << 20));
    ours.reserve(room);
    base.reserve(room);
  }
  std::vector<Clock::duration> ours, base;
  Clock::duration oursTotal() const { return total(ours); }
  Clock::duration baseTotal() const { return total(base); }
  double medianRatio() const { return benchsupport::medianRatio(ours, base); }

  static Clock::duration total(const std::vector<Clock::duration>& times) {
    Clock::duration sum{};
    for (auto t : times) sum += t;
    return sum;
  }
};

// The paired figures of calls calls of each side.
inline void reportPaired(benchmark::State& state, double calls, const PairedTimes& times) {
  if (calls == 0) return;
  const Clock::duration oursTime = times.oursTotal(), baseTime = times.baseTotal();
  const double oursNs = std::chrono::duration<double, std::nano>(oursTime).count() / calls;
  const double baseNs = std::chrono::duration<double, std::nano>(baseTime).count() / calls;
  state.counters["ours_ns"] = benchmark::Counter(oursNs, benchmark::Counter::kAvgThreads);
  state.counters["base_ns"] = benchmark::Counter(baseNs, benchmark::Counter::kAvgThreads);
  state.counters["diff_ns"] = benchmark::Counter(oursNs - baseNs, benchmark::Counter::kAvgThreads);
  state.counters["ratio"] = benchmark::Counter(baseNs > 0 ? oursNs / baseNs : 0, benchmark::Counter::kAvgThreads);
  state.counters["median_ratio"] = benchmark::Counter(times.medianRatio(), benchmark::Counter::kAvgThreads);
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
  PairedTimes times(state);
  auto timeBatch = [&](auto& call, std::vector<Clock::duration>& into) {
    auto start = Clock::now();
    for (std::int64_t i = 0; i < batch; ++i) call();
    into.push_back(Clock::now() - start);
  };
  alternate(state, [&] { timeBatch(ours, times.ours); }, [&] { timeBatch(base, times.base); });
  reportPaired(state, static_cast<double>(state.iterations() * batch), times);
}

// For sides that set up or tear down around the part that counts: each call does one piece of
// work and answers the time of that part.
template <typename Ours, typename Base>
void interleavedSelfTimed(benchmark::State& state, Ours&& ours, Base&& base) {
  PairedTimes times(state);
  alternate(state, [&] { times.ours.push_back(ours()); }, [&] { times.base.push_back(base()); });
  reportPaired(state, static_cast<double>(state.iterations()), times);
}

// For a design that asks ours for work the base does not do (a hop to another thread, say): a
// third side, the floor, is the base plus that work and nothing else. The three run in turn,
// the one going first rotating over the iterations. Besides the pair's figures: floor_ns,
// floor_ratio (floor / base: what the design's work costs by itself) and ours_vs_floor (ours /
// floor: what our layers add beyond it), both medians of the iterations' own ratios.
template <typename Ours, typename Base, typename Floor>
void interleavedWithFloor(benchmark::State& state, std::int64_t batch, Ours&& ours, Base&& base, Floor&& floor) {
  PairedTimes times(state);
  std::vector<Clock::duration> floorTimes;
  floorTimes.reserve(times.ours.capacity());
  auto timed = [batch](auto& call, std::vector<Clock::duration>& into) {
    return [&call, &into, batch] {
      auto start = Clock::now();
      for (std::int64_t i = 0; i < batch; ++i) call();
      into.push_back(Clock::now() - start);
    };
  };
  const std::array<std::function<void()>, 3> sides{timed(ours, times.ours), timed(base, times.base),
                                                   timed(floor, floorTimes)};
  std::size_t first = 0;
  for (auto _ : state) {
    for (std::size_t k = 0; k < sides.size(); ++k) sides[(first + k) % sides.size()]();
    first = (first + 1) % sides.size();
  }
  const double calls = static_cast<double>(state.iterations() * batch);
  reportPaired(state, calls, times);
  if (calls == 0) return;
  state.counters["floor_ns"] = benchmark::Counter(
      std::chrono::duration<double, std::nano>(PairedTimes::total(floorTimes)).count() / calls,
      benchmark::Counter::kAvgThreads);
  state.counters["floor_ratio"] = benchmark::Counter(medianRatio(floorTimes, times.base), benchmark::Counter::kAvgThreads);
  state.counters["ours_vs_floor"] = benchmark::Counter(medianRatio(times.ours, floorTimes), benchmark::Counter::kAvgThreads);
}

}  // namespace benchsupport
