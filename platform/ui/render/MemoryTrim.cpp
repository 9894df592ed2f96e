#include "platform/ui/render/MemoryTrim.h"

#include <malloc.h>

#include <map>
#include <mutex>
#include <utility>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"

namespace platform::ui {

namespace {
struct Registry {
  std::mutex mutex;
  MemoryTrim::Registration next = 1;
  std::map<MemoryTrim::Registration, std::function<void()>> trims;
};
Registry& registry() {
  static Registry* kept = new Registry;  // never destroyed: caches that outlive main still remove themselves
  return *kept;
}
// How often a trim waiting for the app to go idle looks again, and how many times before it trims anyway.
constexpr auto kIdleCheck = std::chrono::milliseconds(50);
constexpr int kIdleChecks = 20;

bool waiting = false;

void trimOnceIdle(int checksLeft) {
  auto& loop = platform::foundation::RunLoop::main();
  // This check itself is the one task under way on the main thread.
  const bool idle = loop.pendingWork() == 0 && platform::foundation::DispatchQueue::backgroundWork() == 0;
  if (!idle && checksLeft > 0) {
    loop.postDelayed(kIdleCheck, [checksLeft] { trimOnceIdle(checksLeft - 1); });
    return;
  }
  waiting = false;
  MemoryTrim::run();
}
}  // namespace

MemoryTrim::Registration MemoryTrim::add(std::function<void()> trim) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  const Registration id = r.next++;
  r.trims.emplace(id, std::move(trim));
  return id;
}

void MemoryTrim::remove(Registration registration) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.trims.erase(registration);
}

void MemoryTrim::run() {
  {
    // Held throughout, so a cache that removes itself meanwhile waits until its trim is done.
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    for (const auto& [id, trim] : r.trims) trim();
  }
  malloc_trim(0);
}

void MemoryTrim::runWhenIdle() {
  if (waiting) return;
  waiting = true;
  platform::foundation::RunLoop::main().post([] { trimOnceIdle(kIdleChecks); });
}

}  // namespace platform::ui
