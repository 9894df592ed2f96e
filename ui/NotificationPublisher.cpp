/*
 * Adapts the default notification centre to the identity and connect calls of a view's signal
 * source.
 */
#include "ui/NotificationPublisher.h"

#include <map>
#include <memory>
#include <mutex>

namespace yumbora {

// Each distinct name owns one heap byte that is not freed while the program runs, so its address
// stays unique; the lock guards the shared map.
const void* NotificationPublisher::identity() const {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<char>, std::less<>> identities;
  std::lock_guard lock(mutex);
  auto& slot = identities[name_];
  if (!slot) slot = std::make_unique<char>();
  return slot.get();
}

platform::ui::Subscription NotificationPublisher::connect(
    std::function<void(const platform::foundation::Notification&)> callback) const {
  auto& center = platform::foundation::NotificationCenter::defaultCenter();
  auto token = center.addObserver(name_, std::move(callback));
  return platform::ui::Subscription(
      [token] { platform::foundation::NotificationCenter::defaultCenter().removeObserver(token); });
}

}  // namespace yumbora
