#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace lumipush {

using Json = nlohmann::ordered_json;
using ContentHandler = std::function<void(const Json& content)>;

struct ServiceSettings {
  std::string attachmentsDir;
  // The time this push has; the download ends before it.
  std::chrono::milliseconds deadline{20'000};
  // The one plain-http origin readable in test mode; empty otherwise.
  std::string testOrigin;
};

// Attaches the picture a push names in "fcm_options" "image" to its content. The request comes on one
// thread and the time-out notice may come on another while the download runs: whichever comes first
// delivers, once; the other then does nothing. On any failure the content goes back unchanged.
class NotificationService {
public:
  static constexpr const char* kAttachmentIdentifier = "attachment";

  explicit NotificationService(ServiceSettings settings) : settings_(std::move(settings)) {}

  // `request` holds the push's "content" (an object); without one nothing is delivered (false).
  bool didReceiveNotificationRequest(const Json& request, ContentHandler handler);
  void serviceExtensionTimeWillExpire();

private:
  // The content with the picture attached, or nothing when there is no usable picture.
  std::optional<Json> withPicture(const Json& content);
  // Hands `content` to the handler unless a delivery has happened; true when this one went.
  bool deliverOnce(const Json& content);

  ServiceSettings settings_;
  std::mutex mutex_;
  ContentHandler contentHandler_;
  std::optional<Json> content_;
  bool delivered_ = false;
  std::atomic<bool> cancelled_{false};
};

}  // namespace lumipush
