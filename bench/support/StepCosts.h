#pragma once

// What a piece of work in another process cost, as wall time and as the CPU time of that process's main thread, and
// the spread of many such costs (a scroll's steps).

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/ProcessTime.h"

namespace yumbora::bench {

struct Cost {
  double wallSeconds = 0;
  double cpuSeconds = 0;  // of the main thread
};

// Started when made; `cost()` is what went by since.
class CostMeter {
public:
  explicit CostMeter(pid_t pid) : pid_(pid), wall_(std::chrono::steady_clock::now()), cpu_(mainThreadCpuSeconds(pid)) {}
  Cost cost() const {
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count(),
            mainThreadCpuSeconds(pid_) - cpu_};
  }

private:
  pid_t pid_;
  std::chrono::steady_clock::time_point wall_;
  double cpu_;
};

// Seconds, sorted when read.
class Spread {
public:
  void add(double seconds) { values_.push_back(seconds); }
  std::size_t count() const { return values_.size(); }
  // The nearest-rank percentile (0 to 100), 0 when empty.
  double percentile(double p) const {
    if (values_.empty()) return 0;
    std::vector<double> sorted = values_;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = std::size_t(std::max(1.0, p / 100.0 * double(sorted.size()) + 0.999999));
    return sorted[std::min(rank, sorted.size()) - 1];
  }
  double max() const { return values_.empty() ? 0 : *std::max_element(values_.begin(), values_.end()); }
  double mean() const {
    double sum = 0;
    for (double v : values_) sum += v;
    return values_.empty() ? 0 : sum / double(values_.size());
  }
  double shareOver(double seconds) const {
    if (values_.empty()) return 0;
    return double(std::count_if(values_.begin(), values_.end(), [seconds](double v) { return v > seconds; })) /
           double(values_.size());
  }

private:
  std::vector<double> values_;
};

// The steps of a scroll: each one's wall and main-thread CPU time.
struct StepSpread {
  Spread wall, cpu;
  void add(const Cost& cost) {
    wall.add(cost.wallSeconds);
    cpu.add(cost.cpuSeconds);
  }
};

// One frame of a 120 Hz display.
inline constexpr double kFrameBudgetSeconds = 1.0 / 120;

// The counters `prefix`_cpu_{median,p99,max}_ms, `prefix`_wall_{p99,max}_ms, the share of steps whose CPU time is
// over a frame's budget, and their count.
inline void reportSteps(benchmark::State& state, const std::string& prefix, const StepSpread& steps) {
  state.counters[prefix + "_cpu_median_ms"] = steps.cpu.percentile(50) * 1e3;
  state.counters[prefix + "_cpu_p99_ms"] = steps.cpu.percentile(99) * 1e3;
  state.counters[prefix + "_cpu_max_ms"] = steps.cpu.max() * 1e3;
  state.counters[prefix + "_wall_p99_ms"] = steps.wall.percentile(99) * 1e3;
  state.counters[prefix + "_wall_max_ms"] = steps.wall.max() * 1e3;
  state.counters[prefix + "_over_budget_pct"] = steps.cpu.shareOver(kFrameBudgetSeconds) * 100;
  state.counters[prefix + "s"] = double(steps.cpu.count());
}

inline void reportCost(benchmark::State& state, const std::string& prefix, const Cost& cost) {
  state.counters[prefix + "_cpu_ms"] = cost.cpuSeconds * 1e3;
  state.counters[prefix + "_wall_ms"] = cost.wallSeconds * 1e3;
}

}  // namespace yumbora::bench
