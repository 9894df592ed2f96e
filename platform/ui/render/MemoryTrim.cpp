#include "platform/ui/render/MemoryTrim.h"

#include <malloc.h>

#include <map>
#include <mutex>
#include <utility>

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

}  // namespace platform::ui
