#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/notifications/NotificationContent.h"

namespace platform::notifications {

using ContentHandler = std::function<void(NotificationContent content)>;

// A service extension that may change a push's content (attach its picture) before it is shown. The host
// calls didReceive on a thread of its own; the extension calls the handler with the content to show. When
// its time runs out the host calls serviceExtensionTimeWillExpire on that same thread.
class NotificationServiceExtension {
public:
  virtual ~NotificationServiceExtension() = default;
  virtual void didReceiveNotificationRequest(const NotificationRequest& request, ContentHandler handler) = 0;
  virtual void serviceExtensionTimeWillExpire() = 0;
  // The pictures of the shown notifications (their file addresses): the extension may remove any other
  // attachment it wrote. Called on the main queue whenever the shown notifications change.
  virtual void keepOnlyAttachments(const std::vector<std::string>& inUse) { (void)inUse; }
};

}  // namespace platform::notifications
