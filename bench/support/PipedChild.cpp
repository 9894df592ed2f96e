/*
 * Starts a program by fork and execv with a pipe on its input and another on its output, and hands
 * the bench the other end of each.
 */
#include "bench/support/PipedChild.h"

#include <fcntl.h>
#include <unistd.h>

namespace yumbora::bench {

PipedChild startPiped(std::vector<std::string> arguments, bool quietErrors) {
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0) return {};
  if (pipe(fromChild) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    return {};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(toChild[0], STDIN_FILENO);
    dup2(fromChild[1], STDOUT_FILENO);
    if (const int quiet = quietErrors ? open("/dev/null", O_WRONLY) : -1; quiet >= 0) {
      dup2(quiet, STDERR_FILENO);
      close(quiet);
    }
    for (int end : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(end);
    execv(argv[0], argv.data());
    // Reached only when execv failed. The bench already holds a valid pid by then, so it learns of
    // this from the output ending.
    _exit(127);
  }
  // Were the write end kept open here, reading the child's output would never meet its end.
  close(toChild[0]);
  close(fromChild[1]);
  if (pid < 0) {
    close(toChild[1]);
    close(fromChild[0]);
    return {};
  }
  return {pid, toChild[1], fromChild[0]};
}

}  // namespace yumbora::bench
