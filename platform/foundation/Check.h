#pragma once

#include <string_view>

namespace platform::foundation {

// Prints where and what failed, then aborts: a broken invariant is a bug, and going on would hide it.
[[noreturn]] void checkFailed(const char* condition, std::string_view message, const char* file, int line);

}  // namespace platform::foundation

// YUMBORA_CHECK holds in every build: for cheap checks whose failure would otherwise corrupt state (a run-once
// function run twice).
#define YUMBORA_CHECK(condition, message)                                             \
  do {                                                                                \
    if (!(condition)) [[unlikely]]                                                    \
      ::platform::foundation::checkFailed(#condition, (message), __FILE__, __LINE__); \
  } while (false)

// YUMBORA_DCHECK holds in the sanitizer build (YUMBORA_CHECKS) and compiles to nothing elsewhere: for
// invariants that cost time to test on every frame (node transitions, thread affinity, child indexing).
#if defined(YUMBORA_CHECKS)
#define YUMBORA_DCHECK_IS_ON() 1
#define YUMBORA_DCHECK(condition, message) YUMBORA_CHECK(condition, message)
#else
#define YUMBORA_DCHECK_IS_ON() 0
#define YUMBORA_DCHECK(condition, message) \
  do {                                     \
    if (false) (void)(condition);          \
  } while (false)
#endif
