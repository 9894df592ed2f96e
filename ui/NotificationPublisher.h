#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/state/Signal.h"

namespace yumbora {

// A publisher of one notification name on the default centre, for a view's onReceive. Notifications are
// delivered on the posting thread, as the centre delivers them.
class NotificationPublisher {
public:
  explicit NotificationPublisher(std::string_view name) : name_(name) {}

  // Publishers of the same name are one source.
  const void* identity() const;
  platform::ui::Subscription connect(std::function<void(const platform::foundation::Notification&)> callback) const;
  const std::string& name() const { return name_; }

private:
  std::string name_;
};

}  // namespace yumbora
