/*
 * Turns notification content into the JSON a service extension receives, and turns the extension's
 * answer back into content. The way back starts from the content that was sent and takes only the
 * attachment list from the answer. One attachment that fails its checks refuses the whole answer.
 */
#include "platform/notifications/ExtensionWire.h"

#include <sys/stat.h>

#include <filesystem>

namespace platform::notifications {

namespace {

constexpr std::string_view kWireFileScheme = "file://";

bool isPictureType(const std::string& type) {
  return type == "public.jpeg" || type == "public.png" || type == "com.compuserve.gif";
}

// The path of a file URL naming a regular file directly inside `folder`.
std::optional<std::string> fileInside(const std::string& url, const std::string& folder) {
  if (!url.starts_with(kWireFileScheme) || folder.empty()) return std::nullopt;
  std::filesystem::path path(url.substr(kWireFileScheme.size()));
  // The added "x" makes a folder with or without a trailing slash compare alike. With the folder
  // "/data/push/", "/data/push/a.png" passes, while "/data/push/sub/a.png" and
  // "/data/push/../a.png" are refused.
  if (!path.is_absolute() || path.lexically_normal() != path ||
      path.parent_path() != (std::filesystem::path(folder) / "x").lexically_normal().parent_path())
    return std::nullopt;
  struct stat info;
  // lstat does not follow a symbolic link, so a link counts as a link here and is refused even
  // when it points to a regular file.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return path.string();
}

}  // namespace

Json contentToWire(const NotificationContent& content) {
  Json attachments = Json::array();
  for (const auto& attachment : content.attachments)
    attachments.push_back(
        Json{{"identifier", attachment.identifier}, {"url", attachment.fileURL}, {"type", attachment.typeHint}});
  Json wire{{"title", content.title},       {"body", content.body},       {"sound", content.sound},
            {"userInfo", content.userInfo}, {"attachments", attachments}, {"mutableContent", content.mutableContent}};
  // Without a badge the key is left out, so zero stays distinct from no badge.
  if (content.badge) wire["badge"] = *content.badge;
  return wire;
}

std::optional<NotificationContent> contentFromWire(const Json& wire, const NotificationContent& sent,
                                                   const std::string& attachmentsDir) {
  if (!wire.is_object()) return std::nullopt;
  auto attachments = wire.find("attachments");
  // A missing list refuses the answer, but an empty one is valid and removes the attachments.
  if (attachments == wire.end() || !attachments->is_array()) return std::nullopt;
  // Changes the extension made to title, body, sound or userInfo are dropped by starting from this
  // copy.
  NotificationContent content = sent;
  content.attachments.clear();
  for (const auto& attachment : *attachments) {
    if (!attachment.is_object()) return std::nullopt;
    auto text = [&](const char* key) {
      auto found = attachment.find(key);
      return found != attachment.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    auto url = text("url");
    // What was attached before stays as it was; a new file must be the extension's own.
    bool kept = false;
    for (const auto& before : sent.attachments) kept = kept || before.fileURL == url;
    if (!kept && (!fileInside(url, attachmentsDir) || !isPictureType(text("type")))) return std::nullopt;
    content.attachments.push_back({text("identifier"), url, text("type")});
  }
  return content;
}

}  // namespace platform::notifications
