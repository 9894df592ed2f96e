// A notification's content on its way to a service extension and back. Input: the push payload, a zero
// byte, then what the extension answered (JSON). The content sent must come back whole when the extension
// hands it back unchanged; an answer that is taken may only add files that are regular files right inside
// the attachment folder with a picture type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/notifications/ExtensionWire.h"

namespace extension_wire_fuzz {

using platform::notifications::Json;

// The attachment folder: one picture, a link to one and a folder, as an extension could leave them.
const std::string& attachmentsFolder() {
  static const std::string folder = [] {
    // One name for every run, so the seeds can name its files.
    auto path = std::filesystem::temp_directory_path() / "yumbora-extension-wire-fuzz";
    std::filesystem::create_directories(path / "inner");
    if (!std::filesystem::exists(path / "picture.png")) std::ofstream(path / "picture.png") << "png";
    std::error_code ignored;
    std::filesystem::create_symlink(path / "picture.png", path / "link.png", ignored);
    return path.string();
  }();
  return folder;
}

bool isPictureType(const std::string& type) {
  return type == "public.jpeg" || type == "public.png" || type == "com.compuserve.gif";
}

}  // namespace extension_wire_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace extension_wire_fuzz;
  namespace notifications = platform::notifications;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto split = input.find('\0');
  auto payload = Json::parse(input.substr(0, split), nullptr, false);
  if (payload.is_discarded()) payload = Json::object();
  auto sent = notifications::NotificationContent::fromPushPayload(payload);
  sent.attachments.push_back({"before", "file:///var/cache/pushes/earlier.jpg", "public.jpeg"});

  const auto& folder = attachmentsFolder();
  auto unchanged = notifications::contentFromWire(Json::parse(notifications::contentToWire(sent).dump()), sent, folder);
  if (!unchanged || unchanged->attachments.size() != sent.attachments.size() || unchanged->title != sent.title ||
      unchanged->body != sent.body || unchanged->userInfo != sent.userInfo)
    std::abort();

  if (split == std::string_view::npos) return 0;
  auto answer = Json::parse(input.substr(split + 1), nullptr, false);
  if (answer.is_discarded()) return 0;
  auto taken = notifications::contentFromWire(answer, sent, folder);
  if (!taken) return 0;
  if (taken->title != sent.title || taken->body != sent.body || taken->userInfo != sent.userInfo) std::abort();
  for (const auto& attachment : taken->attachments) {
    if (attachment.fileURL == sent.attachments.front().fileURL) continue;
    const std::filesystem::path path(attachment.fileURL.substr(std::string_view("file://").size()));
    if (path.parent_path() != std::filesystem::path(folder) ||
        !std::filesystem::is_regular_file(std::filesystem::symlink_status(path)) || !isPictureType(attachment.typeHint))
      std::abort();
  }
  return 0;
}
