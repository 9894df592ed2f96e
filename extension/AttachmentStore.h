#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace lumipush {

// Where the extension keeps the pictures it attaches: a folder of its own, mode 0700, that must not be a
// symbolic link or belong to anyone else. Each picture gets a new file of a unique name, made without
// following a link; a write that fails leaves no file behind.
class AttachmentStore {
public:
  explicit AttachmentStore(std::string folder) : folder_(std::move(folder)) {}

  // The full path of the file written; nothing when the folder is unsafe or the write fails.
  std::optional<std::string> write(std::span<const std::uint8_t> bytes, const std::string& extension) const;

private:
  // The folder opened (made first when missing), or -1.
  int openFolder() const;
  std::string folder_;
};

}  // namespace lumipush
