#pragma once

// The resident memory of this process (or of another one, by its id), read from /proc, in megabytes.

#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace yumbora::bench {

struct StatmPages {
  long resident = 0;
  long shared = 0;  // of them, pages of files mapped from disk (code, fonts) and shared memory
};

inline StatmPages statmOf(pid_t pid) {
  std::ifstream statm(pid ? "/proc/" + std::to_string(pid) + "/statm" : std::string("/proc/self/statm"));
  long pages = 0;
  StatmPages read;
  statm >> pages >> read.resident >> read.shared;
  return read;
}

inline double pagesInMB(long pages) { return double(pages) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0); }

inline double residentMB(pid_t pid = 0) { return pagesInMB(statmOf(pid).resident); }

// Of the resident memory, the megabytes that are file pages (code and fonts mapped from disk).
inline double residentFileMB(pid_t pid = 0) { return pagesInMB(statmOf(pid).shared); }

}  // namespace yumbora::bench
