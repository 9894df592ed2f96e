/*
 * Turns a push's content into the content to show, with its picture attached when each step
 * succeeds. The request thread stores the plain content, then finds, fetches, checks and saves the
 * picture with no lock held. The time-out thread can thus cancel the download and deliver the
 * stored content meanwhile. Both end in deliverOnce, where the shared flag lets one of them
 * through.
 */
#include "extension/NotificationService.h"

#include "extension/AttachmentStore.h"
#include "extension/ImageAddress.h"
#include "extension/ImageDownload.h"
#include "extension/PictureCheck.h"

namespace lumipush {

namespace {

// The image address a payload names, when it names one as the extension reads it.
std::optional<std::string> namedImage(const Json& content) {
  auto info = content.find("userInfo");
  if (info == content.end() || !info->is_object()) return std::nullopt;
  auto options = info->find("fcm_options");
  if (options == info->end() || !options->is_object()) return std::nullopt;
  auto image = options->find("image");
  if (image == options->end() || !image->is_string()) return std::nullopt;
  return image->get<std::string>();
}

}  // namespace

bool NotificationService::didReceiveNotificationRequest(const Json& request, ContentHandler handler) {
  auto found = request.is_object() ? request.find("content") : request.end();
  if (found == request.end() || !found->is_object()) return false;
  const Json content = *found;
  {
    // Stored before the download starts, so a time-out has something to deliver, and released
    // before it, so that thread need not wait.
    std::lock_guard lock(mutex_);
    contentHandler_ = std::move(handler);
    content_ = content;
    delivered_ = false;
  }
  auto attached = withPicture(content);
  deliverOnce(attached ? *attached : content);
  return true;
}

void NotificationService::serviceExtensionTimeWillExpire() {
  // Set first so the download stops early; the request thread then fails its own picture step and
  // finds the delivery taken.
  cancelled_ = true;
  std::optional<Json> prepared;
  {
    std::lock_guard lock(mutex_);
    prepared = content_;
  }
  if (prepared) deliverOnce(*prepared);
}

std::optional<Json> NotificationService::withPicture(const Json& content) {
  auto named = namedImage(content);
  if (!named) return std::nullopt;
  auto address = acceptedImageAddress(*named, AddressPolicy{settings_.testOrigin});
  if (!address) return std::nullopt;
  // The flag is watched only during the download; the check and the save after it run to their
  // end.
  auto bytes = downloadImage(*address, DownloadLimits{.deadline = settings_.deadline}, cancelled_);
  if (!bytes) return std::nullopt;
  auto picture = checkPicture(*bytes);
  if (!picture) return std::nullopt;
  // The file's ending comes from what the bytes decode as, not from the address.
  auto path = AttachmentStore(settings_.attachmentsDir).write(*bytes, picture->extension);
  if (!path) return std::nullopt;
  Json attached = content;
  attached["attachments"] = Json::array(
      {Json{{"identifier", kAttachmentIdentifier}, {"url", "file://" + *path}, {"type", picture->typeHint}}});
  return attached;
}

bool NotificationService::deliverOnce(const Json& content) {
  ContentHandler handler;
  {
    std::lock_guard lock(mutex_);
    if (delivered_ || !contentHandler_) return false;
    // Claimed under the lock but called outside it, so a handler that calls back into the service
    // does not deadlock.
    delivered_ = true;
    handler = contentHandler_;
  }
  handler(content);
  return true;
}

}  // namespace lumipush
