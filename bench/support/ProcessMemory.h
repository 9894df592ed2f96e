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

// The resident memory of a process now and at its peak so far, in megabytes.
struct Resident {
  double now = 0;
  double peak = 0;
  // Of `now`, the private pages (the heap, pixels) and the pages of mapped files (code, fonts) it has touched.
  double anonymous = 0;
  double files = 0;
};

inline Resident residentOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  Resident resident;
  auto megabytes = [](const std::string& line, std::size_t from) { return std::stod(line.substr(from)) / 1024; };
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) resident.now = megabytes(line, 6);
    if (line.rfind("VmHWM:", 0) == 0) resident.peak = megabytes(line, 6);
    if (line.rfind("RssAnon:", 0) == 0) resident.anonymous = megabytes(line, 8);
    if (line.rfind("RssFile:", 0) == 0) resident.files = megabytes(line, 8);
  }
  return resident;
}

}  // namespace yumbora::bench
