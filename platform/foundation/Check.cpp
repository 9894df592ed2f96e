/*
 * Reports a failed check on stderr and aborts; the message is printed by length because a
 * string_view need not end in a null.
 */
#include "platform/foundation/Check.h"

#include <cstdio>
#include <cstdlib>

namespace platform::foundation {

void checkFailed(const char* condition, std::string_view message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s: %.*s\n", file, line, condition, int(message.size()), message.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace platform::foundation
