#pragma once

// The CPU time another process has run, read from /proc, in seconds: its main thread alone (where the app lays out,
// paints and presents, so a loaded machine cannot hide a gap there behind wall time), and all its threads.

#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace yumbora::bench {

// The scheduler's count of nanoseconds the thread ran, finer than the clock ticks of its stat line.
inline double mainThreadCpuSeconds(pid_t pid) {
  const std::string id = std::to_string(pid);
  std::ifstream schedstat("/proc/" + id + "/task/" + id + "/schedstat");
  double nanoseconds = 0;
  schedstat >> nanoseconds;
  return nanoseconds / 1e9;
}

inline double processCpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The program's name, in parentheses, may hold spaces: the fields are counted after its closing one.
  const auto named = line.rfind(')');
  if (named == std::string::npos) return 0;
  std::istringstream fields(line.substr(named + 2));
  std::string field;
  // The state and ten more fields come before the user and system times.
  for (int skipped = 0; skipped < 11 && fields >> field; ++skipped) {
  }
  double user = 0, system = 0;
  fields >> user >> system;
  return (user + system) / double(sysconf(_SC_CLK_TCK));
}

}  // namespace yumbora::bench
