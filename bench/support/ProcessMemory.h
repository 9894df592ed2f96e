#pragma once

// The resident memory of this process (or of another one, by its id), read from /proc, in megabytes.

#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace yumbora::bench {

inline double residentMB(pid_t pid = 0) {
  std::ifstream statm(pid ? "/proc/" + std::to_string(pid) + "/statm" : std::string("/proc/self/statm"));
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace yumbora::bench
