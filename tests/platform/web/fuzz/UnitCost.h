#pragma once

// What one fuzz input costs this process, and the budget it is held to: a small multiple of what normal inputs
// cost, measured when the target starts, so an input whose cost inside a library grows out of proportion to its
// size is a finding like a crash is.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace yumbora::testing::fuzz {

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
inline double processStatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::strtod(line.c_str() + prefix.size(), nullptr) * 1024;
  return 0;
}

struct UnitCost {
  // The process's CPU time, its threads' together: what the input cost this process however busy the machine is
  // with others (a process the unit waits for counts nothing here).
  double seconds = 0;
  // How far the resident memory rose above where it stood when the unit began.
  double growthBytes = 0;
};

class UnitCostMeter {
public:
  UnitCostMeter() {
    // The kernel's peak is set back to what is resident now, so the unit's own peak is read at the end.
    std::ofstream("/proc/self/clear_refs") << "5";
    startBytes_ = processStatusBytes("VmRSS");
    startSeconds_ = processSeconds();
  }
  UnitCost stop() const {
    return {processSeconds() - startSeconds_, std::max(0.0, processStatusBytes("VmHWM") - startBytes_)};
  }

private:
  static double processSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
  }

  double startBytes_ = 0;
  double startSeconds_ = 0;
};

struct CostBudget {
  double seconds = 0;
  double growthBytes = 0;

  // `multiple` times the costliest of the normal inputs, with room for the allocator and the machine's noise.
  static CostBudget over(const UnitCost& normal, double multiple) {
    return {multiple * normal.seconds + 0.25, multiple * normal.growthBytes + 32.0 * (1 << 20)};
  }
  // Ends the run with a finding when `cost` is past the budget.
  void check(const UnitCost& cost, const char* what) const {
    if (cost.seconds <= seconds && cost.growthBytes <= growthBytes) return;
    std::fprintf(stderr, "==%s== cost past the budget: %.3f s (budget %.3f s), %.1f MB grown (budget %.1f MB)\n", what,
                 cost.seconds, seconds, cost.growthBytes / (1 << 20), growthBytes / (1 << 20));
    std::abort();
  }
};

// The budget over `normal` inputs: each shown once to start what a first input starts (fonts, a process), then
// measured, the costliest setting the budget.
template <class Input, class Cost>
CostBudget budgetOver(const std::vector<Input>& normal, Cost costOf, double multiple) {
  UnitCost costliest;
  for (const auto& input : normal) {
    costOf(input);
    const UnitCost cost = costOf(input);
    costliest.seconds = std::max(costliest.seconds, cost.seconds);
    costliest.growthBytes = std::max(costliest.growthBytes, cost.growthBytes);
  }
  return CostBudget::over(costliest, multiple);
}

}  // namespace yumbora::testing::fuzz
