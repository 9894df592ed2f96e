/*
 * Decides what an attachment is from its bytes, writes it under a random name and serves it back
 * over HTTP. The caller gets the type from chatFileType first and hands it to keep, whose returned
 * name is what address and remove take. Serving and removing both put the name through
 * isServedName before it touches a path, and serving works the type out again from the stored
 * bytes.
 */
#include "service/ChatUploads.h"

#include <httplib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "service/DurableFile.h"
#include "service/PasswordHash.h"
#include "service/PictureCheck.h"
#include "service/SoundCheck.h"

namespace standin {

namespace {

// A served name: letters, digits and "-" before one of the four extensions.
bool isServedName(std::string_view name) {
  // The last dot splits the name, and the loop below refuses a dot or slash in what comes before
  // it. So "../a.png" fails, and a name that passes stays directly inside the folder it is joined
  // to.
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || name.size() > 80) return false;
  auto extension = name.substr(dot);
  if (extension != ".png" && extension != ".jpeg" && extension != ".m4a" && extension != ".mp3") return false;
  for (char c : name.substr(0, dot))
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

std::optional<std::string> readWhole(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

std::optional<ChatFileType> chatFileType(std::string_view bytes) {
  if (auto picture = checkedPicture(bytes))
    return ChatFileType{ChatAttachmentKind::Image, std::string_view(picture->extension) == "png" ? ".png" : ".jpeg",
                        picture->mimeType};
  if (auto sound = checkedSound(bytes))
    return ChatFileType{ChatAttachmentKind::Audio, sound->extension, sound->mimeType};
  return std::nullopt;
}

ChatUploads::ChatUploads(std::filesystem::path folder, std::filesystem::path seedFolder)
    : folder_(std::move(folder)), seedFolder_(std::move(seedFolder)) {}

std::string ChatUploads::keep(std::string_view bytes, const ChatFileType& type) {
  const std::string name = randomHex(16) + type.extension;
  std::filesystem::create_directories(folder_);
  if (!writeFileDurably(folder_ / name, bytes)) throw std::runtime_error("an upload could not be written");
  return name;
}

void ChatUploads::remove(const std::string& name) const {
  if (!isServedName(name)) return;
  std::error_code ignored;
  // The error code overload keeps a file that is already gone from throwing.
  std::filesystem::remove(folder_ / name, ignored);
}

std::string ChatUploads::address(const std::string& baseUrl, const std::string& name) {
  return baseUrl + "/chat-uploads/" + name;
}

void ChatUploads::install(httplib::Server& server) const {
  // The handler holds `this`, so the object must outlive the server and stay where it is.
  server.Get(R"(/chat-uploads/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
    const std::string name = request.matches[1];
    std::optional<std::string> bytes;
    if (isServedName(name)) {
      // The diners' folder is read first; a seed file is found only when no file there has its
      // name.
      bytes = readWhole(folder_ / name);
      if (!bytes && !seedFolder_.empty()) bytes = readWhole(seedFolder_ / name);
    }
    auto type = bytes ? chatFileType(*bytes) : std::nullopt;
    if (!type) {
      response.status = 404;
      response.set_content(R"({"message":"Not found."})", "application/json");
      return;
    }
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Content-Disposition", "attachment");
    // The type must be worked out before this line, since the bytes are moved into the response.
    response.set_content(std::move(*bytes), type->mimeType);
  });
}

}  // namespace standin
