#pragma once

#include <cstdint>
#include <functional>

namespace platform::ui {

// What the caches of pictures, shadows and text layouts give back once a screen was left: each registered
// cache drops what nothing on screen holds any more, then the allocator returns its free pages to the system.
// Without it a screen's pictures and layouts would stay until the caches' budgets pushed them out, and the
// freed pages of its views would stay mapped.
//
// Threading: run and runWhenIdle on the main thread; a cache's trim takes the cache's own lock.
class MemoryTrim {
public:
  using Registration = std::uint64_t;
  // Adds `trim` to what run() calls, until remove() is called with what this returns. A trim adds and removes
  // none itself.
  static Registration add(std::function<void()> trim);
  static void remove(Registration registration);
  // Every registered trim, then the allocator's trim.
  static void run();
  // run() once the main run loop has nothing else to do and nothing is under way off the main thread: what a
  // screen left still frees in the tasks after it went (its answers, pictures and layouts on their way) is then
  // given back too. Waits a second at most; requests made while one waits are one trim.
  static void runWhenIdle();
};

}  // namespace platform::ui
