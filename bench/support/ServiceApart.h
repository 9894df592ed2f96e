#pragma once

// The stand-in in a process of its own, as a diner's app meets its service: this same program started again
// with the stand-in's arguments, so the bench's resident memory is the app's alone (no SQLite caches, answer
// building or service threads of the stand-in's in it). The program's main first hands its arguments to
// `serveWhenStartedApart`, which serves in the process started apart until the bench closes its input.

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "service/Service.h"

namespace yumbora::bench {

class ServiceApart {
public:
  // Starts the stand-in on a free port with these options' data, seed and password work factor, and waits until it
  // listens. Throws when it does not start.
  explicit ServiceApart(const standin::ServiceOptions& options);
  ~ServiceApart();
  ServiceApart(const ServiceApart&) = delete;
  ServiceApart& operator=(const ServiceApart&) = delete;

  const std::string& baseUrl() const { return baseUrl_; }
  pid_t pid() const { return pid_; }

private:
  // Closes its input, on which it stops, and waits for it to end.
  void stop();

  pid_t pid_ = -1;
  int input_ = -1;
  std::string baseUrl_;
};

// True when this process was started as a stand-in apart: it then served until its input closed.
bool serveWhenStartedApart(int argc, char** argv);

}  // namespace yumbora::bench
