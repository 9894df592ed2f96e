#include "bench/support/ServiceApart.h"

#include "bench/support/PipedChild.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace yumbora::bench {

namespace {

constexpr const char* kServeFlag = "--serve-stand-in-apart";

}  // namespace

ServiceApart::ServiceApart(const standin::ServiceOptions& options) {
  const PipedChild child = startPiped({"/proc/self/exe", kServeFlag, options.dataDir.string(), options.seedDir.string(),
                                       std::to_string(options.passwordIterations)});
  if (child.pid < 0) throw std::runtime_error("the stand-in apart could not be started");
  pid_ = child.pid;
  input_ = child.input;
  // Its one line: the base address it listens on, once it does.
  char c = 0;
  while (read(child.output, &c, 1) == 1 && c != '\n') baseUrl_ += c;
  close(child.output);
  if (baseUrl_.empty()) {
    // No destructor runs when a constructor throws, so the child is ended here.
    stop();
    throw std::runtime_error("the stand-in apart did not start");
  }
}

ServiceApart::~ServiceApart() { stop(); }

void ServiceApart::stop() {
  // Closed before the wait: the child serves until its input ends, so waiting first would block
  // for good.
  if (input_ >= 0) close(input_);
  input_ = -1;
  if (pid_ > 0) waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

bool serveWhenStartedApart(int argc, char** argv) {
  // The count and order mirror the list the constructor passes: program, flag, data folder, seed
  // folder, iterations.
  if (argc != 5 || std::string(argv[1]) != kServeFlag) return false;
  standin::ServiceOptions options;
  options.dataDir = argv[2];
  options.seedDir = argv[3];
  options.passwordIterations = std::atoi(argv[4]);
  standin::Service service(std::move(options));
  service.start();
  // std::endl flushes, which a pipe needs: the constructor blocks until this line arrives.
  std::cout << service.baseUrl() << std::endl;
  // Serves until the bench closes its end or goes away.
  char c = 0;
  while (read(STDIN_FILENO, &c, 1) > 0) {
  }
  service.stop();
  return true;
}

}  // namespace yumbora::bench
