#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/notifications/NotificationServiceExtension.h"

namespace platform::notifications {

// Where a push whose sender allows changes (mutable content) meets the service extension before it is
// shown. Without an extension the content is shown as it came. The host lets only the first delivery of
// each push through; when the extension has not answered within the time limit it is told its time runs
// out, and the content is shown as it came unless the extension answers at that moment. The result is
// handed on on the main queue.
class ExtensionHost {
public:
  static constexpr std::chrono::seconds kTimeLimit{30};

  ExtensionHost();
  ~ExtensionHost();
  ExtensionHost(const ExtensionHost&) = delete;
  ExtensionHost& operator=(const ExtensionHost&) = delete;

  // Installs (or, with null, removes) the extension: the app installs Lumipush, run by a
  // ProcessServiceExtension.
  void setExtension(std::shared_ptr<NotificationServiceExtension> extension);
  bool hasExtension() const;

  // Hands the request to the extension when there is one and the content is mutable; `present` then
  // receives the content to show, once, on the main queue.
  void process(const NotificationRequest& request, std::function<void(NotificationRequest)> present);
  // Tells the extension which of its attachments the shown notifications still need.
  void keepOnlyAttachments(const std::vector<std::string>& inUse);

private:
  struct Run;
  std::shared_ptr<NotificationServiceExtension> extension_;
  std::unique_ptr<platform::foundation::DispatchQueue> queue_;
};

}  // namespace platform::notifications
