#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace platform::notifications {

using platform::foundation::Json;

// What a person asks the notification centre to allow (combine with |).
enum AuthorizationOptions : unsigned {
  AuthorizationBadge = 1 << 0,
  AuthorizationSound = 1 << 1,
  AuthorizationAlert = 1 << 2,
};

// How a notification that arrives while the app is in front is shown (combine with |). Badge, sound and
// banner together are 19.
enum PresentationOptions : unsigned {
  PresentationNone = 0,
  PresentationBadge = 1 << 0,
  PresentationSound = 1 << 1,
  PresentationAlert = 1 << 2,
  PresentationList = 1 << 3,
  PresentationBanner = 1 << 4,
};

// A file attached to a notification (a picture), with its type hint.
struct NotificationAttachment {
  std::string identifier;
  std::string fileURL;
  std::string typeHint;
};

// What a notification shows and carries. `userInfo` is the push's payload as it came (normally a JSON
// object; anything else is kept as it is, for the receiver to refuse).
struct NotificationContent {
  std::string title;
  std::string body;
  std::optional<std::int64_t> badge;
  std::string sound;
  Json userInfo;
  std::vector<NotificationAttachment> attachments;
  // The sender allows a service extension to change the content before it is shown.
  bool mutableContent = false;

  // Reads a push payload: "aps" gives the alert (a text, or an object with "title" and "body"), "badge",
  // "sound" and "mutable-content"; the whole payload becomes `userInfo`.
  static NotificationContent fromPushPayload(const Json& payload);
};

struct NotificationRequest {
  std::string identifier;
  NotificationContent content;
};

// A notification as it was delivered.
struct Notification {
  NotificationRequest request;
  // Seconds since 1970 on the system clock.
  double date = 0;
};

inline constexpr const char* kDefaultActionIdentifier = "default";

// The person's answer to a notification: opening it is the default action.
struct NotificationResponse {
  Notification notification;
  std::string actionIdentifier = kDefaultActionIdentifier;
};

// Why a request to the notification layer failed.
struct NotificationError {
  std::string localizedDescription;
};

}  // namespace platform::notifications
