#include "platform/notifications/ExtensionHost.h"

namespace platform::notifications {

using platform::foundation::DispatchQueue;
using platform::foundation::RunLoop;

// One push on its way through the extension. Touched on the main queue only.
struct ExtensionHost::Run {
  NotificationRequest original;
  std::function<void(NotificationRequest)> present;
  platform::foundation::DelayedTask deadline;
  bool delivered = false;

  void finish(NotificationContent content) {
    if (delivered) return;
    delivered = true;
    deadline.cancel();
    NotificationRequest shown = original;
    shown.content = std::move(content);
    present(std::move(shown));
  }
};

ExtensionHost::ExtensionHost() : queue_(std::make_unique<DispatchQueue>("NotificationServiceExtension")) {}

ExtensionHost::~ExtensionHost() = default;

void ExtensionHost::setExtension(std::shared_ptr<NotificationServiceExtension> extension) {
  extension_ = std::move(extension);
}

bool ExtensionHost::hasExtension() const { return extension_ != nullptr; }

void ExtensionHost::keepOnlyAttachments(const std::vector<std::string>& inUse) {
  if (extension_) extension_->keepOnlyAttachments(inUse);
}

void ExtensionHost::process(const NotificationRequest& request, std::function<void(NotificationRequest)> present) {
  if (!extension_ || !request.content.mutableContent) {
    present(request);
    return;
  }
  auto run = std::make_shared<Run>();
  run->original = request;
  run->present = std::move(present);
  auto extension = extension_;
  auto deliver = [run](NotificationContent content) {
    DispatchQueue::main().async([run, content = std::move(content)]() mutable { run->finish(std::move(content)); });
  };
  run->deadline = RunLoop::main().postDelayed(kTimeLimit, [run, extension] {
    // The extension may be busy on its own queue (a download), so the notice comes on another thread;
    // what it hands over then is queued before the fallback to the content as it came.
    DispatchQueue::global().async([run, extension] {
      extension->serviceExtensionTimeWillExpire();
      DispatchQueue::main().async([run] { run->finish(run->original.content); });
    });
  });
  queue_->async([extension, request, deliver] { extension->didReceiveNotificationRequest(request, deliver); });
}

}  // namespace platform::notifications
