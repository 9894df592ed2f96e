#pragma once

// What one fuzz input costs this process, and the budget it is held to: a small multiple of what normal inputs
// cost, measured when the target starts, so an input whose cost inside a library grows out of proportion to its
// size is a finding like a crash is.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "tests/support/CallCost.h"

namespace yumbora::testing::fuzz {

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
    startBytes_ = double(processStatusBytes("VmRSS"));
    startSeconds_ = processCpuSeconds();
  }
  UnitCost stop() const {
    return {processCpuSeconds() - startSeconds_, std::max(0.0, double(processStatusBytes("VmHWM")) - startBytes_)};
  }

private:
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
