#include "bench/support/ServiceApart.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace yumbora::bench {

namespace {

constexpr const char* kServeFlag = "--serve-stand-in-apart";

}  // namespace

ServiceApart::ServiceApart(const standin::ServiceOptions& options) {
  std::vector<std::string> arguments = {"/proc/self/exe", kServeFlag, options.dataDir.string(),
                                        options.seedDir.string(), std::to_string(options.passwordIterations)};
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0) throw std::runtime_error("no pipe for the stand-in apart");
  if (pipe(fromChild) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    throw std::runtime_error("no pipe for the stand-in apart");
  }
  pid_ = fork();
  if (pid_ == 0) {
    dup2(toChild[0], STDIN_FILENO);
    dup2(fromChild[1], STDOUT_FILENO);
    for (int end : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(end);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  input_ = toChild[1];
  // Its one line: the base address it listens on, once it does.
  char c = 0;
  while (pid_ > 0 && read(fromChild[0], &c, 1) == 1 && c != '\n') baseUrl_ += c;
  close(fromChild[0]);
  if (baseUrl_.empty()) {
    stop();
    throw std::runtime_error("the stand-in apart did not start");
  }
}

ServiceApart::~ServiceApart() { stop(); }

void ServiceApart::stop() {
  if (input_ >= 0) close(input_);
  input_ = -1;
  if (pid_ > 0) waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

bool serveWhenStartedApart(int argc, char** argv) {
  if (argc != 5 || std::string(argv[1]) != kServeFlag) return false;
  standin::ServiceOptions options;
  options.dataDir = argv[2];
  options.seedDir = argv[3];
  options.passwordIterations = std::atoi(argv[4]);
  standin::Service service(std::move(options));
  service.start();
  std::cout << service.baseUrl() << std::endl;
  // Serves until the bench closes its end or goes away.
  char c = 0;
  while (read(STDIN_FILENO, &c, 1) > 0) {
  }
  service.stop();
  return true;
}

}  // namespace yumbora::bench
