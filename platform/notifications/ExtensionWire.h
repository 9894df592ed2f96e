#pragma once

#include <optional>

#include "platform/notifications/NotificationContent.h"

namespace platform::notifications {

// A notification's content as it crosses to a service extension and back (ExtensionInterface.h).
Json contentToWire(const NotificationContent& content);
// The content an extension handed back, on top of what was sent: only the attachments may change, and
// each one must be a regular file inside `attachmentsDir` (no link) with a picture type; otherwise nothing.
std::optional<NotificationContent> contentFromWire(const Json& wire, const NotificationContent& sent,
                                                   const std::string& attachmentsDir);

}  // namespace platform::notifications
