#pragma once

// A program the bench starts with its standard input and output on pipes to the bench.

#include <sys/types.h>

#include <string>
#include <vector>

namespace yumbora::bench {

struct PipedChild {
  pid_t pid = -1;
  int input = -1;   // the bench writes here
  int output = -1;  // and reads here
};

// Runs `arguments` (the program first) with its input and output piped; its errors go to /dev/null when
// `quietErrors`. A child with pid -1 when no pipe or process could be made.
PipedChild startPiped(std::vector<std::string> arguments, bool quietErrors = false);

}  // namespace yumbora::bench
