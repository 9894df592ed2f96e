#pragma once

// What one call costs the process: its wall time, and how far the resident memory rose above where it stood
// when the call began (the kernel's high-water mark of the process, reset to the present before the call).
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace yumbora::testing {

struct CallCost {
  double seconds = 0;
  std::int64_t peakGrowthBytes = 0;

  std::string text() const {
    std::ostringstream out;
    out << static_cast<long long>(seconds * 1000) << " ms, peak +" << peakGrowthBytes / (1024 * 1024) << " MB";
    return out.str();
  }
};

// A line "<key>: <n> kB" of /proc/self/status, in bytes.
inline std::int64_t processStatusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key + ":", 0) == 0) return std::stoll(line.substr(key.size() + 1)) * 1024;
  return 0;
}

// The CPU time of this process, its threads' together: other processes on a busy machine cannot lengthen it, as
// they lengthen the time on the wall.
inline double processCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

template <typename Call>
CallCost measureCall(Call&& call) {
  // "5" resets the peak resident size to the present one (Linux 4.0 and later).
  std::ofstream("/proc/self/clear_refs") << "5";
  const auto before = processStatusBytes("VmRSS");
  const auto started = std::chrono::steady_clock::now();
  std::forward<Call>(call)();
  CallCost cost;
  cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  cost.peakGrowthBytes = processStatusBytes("VmHWM") - before;
  return cost;
}

}  // namespace yumbora::testing
