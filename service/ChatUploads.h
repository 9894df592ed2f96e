#pragma once

// The files diners attach to chat messages: checked by their bytes, kept under names the service
// chooses, and served back with a fixed type.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "config/InputCaps.h"

namespace httplib {
class Server;
}

namespace standin {

enum class ChatAttachmentKind { Image, Audio };

// What the bytes are: PNG or JPEG pictures that pass checkedPicture, or AAC in MP4 or MP3 sound that passes
// checkedSound.
struct ChatFileType {
  ChatAttachmentKind kind;
  const char* extension;  // ".png", ".jpeg", ".m4a", ".mp3"
  const char* mimeType;
};
std::optional<ChatFileType> chatFileType(std::string_view bytes);

// The largest attachment kept; a request body is capped below the service's body limit anyway.
inline constexpr std::size_t kMaxChatAttachmentBytes = yumbora::config::kUploadCaps.maximumChatAttachmentBytes;

class ChatUploads {
public:
  // `folder` holds the diners' files; `seedFolder` the files the seed's messages name.
  ChatUploads(std::filesystem::path folder, std::filesystem::path seedFolder);

  // Keeps the bytes under a fresh random name with the extension of their type; gives the name.
  std::string keep(std::string_view bytes, const ChatFileType& type);
  // Removes a kept file; the seed's files stay.
  void remove(const std::string& name) const;
  // The address a kept (or seeded) file is served at.
  static std::string address(const std::string& baseUrl, const std::string& name);

  // Serves "/chat-uploads/<name>": only names the service could have chosen, from its two folders.
  void install(httplib::Server& server) const;

private:
  std::filesystem::path folder_;
  std::filesystem::path seedFolder_;
};

}  // namespace standin
