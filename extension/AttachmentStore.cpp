/*
 * Saves one block of bytes as a new file in a private folder and returns its full path. The folder
 * is opened and checked first, and the file is then made relative to that open descriptor, so the
 * folder checked is the one written to. Both descriptors are closed on every way out.
 */
#include "extension/AttachmentStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace lumipush {

namespace {

std::string randomName(const std::string& extension) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string name = "attachment-";
  // 36 is the number of characters in kDigits; change both together, or the index could reach the
  // closing NUL.
  for (int i = 0; i < 16; ++i) name += kDigits[random() % 36];
  return name + extension;
}

bool writeAll(int file, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    auto step = ::write(file, bytes.data() + written, bytes.size() - written);
    if (step < 0 && errno == EINTR) continue;
    // A step may be partial: after 4 of 10 bytes the next call starts at offset 4. A step of 0 is
    // a failure, or the loop might never end.
    if (step <= 0) return false;
    written += static_cast<std::size_t>(step);
  }
  return ::fsync(file) == 0;
}

}  // namespace

int AttachmentStore::openFolder() const {
  if (folder_.empty() || folder_.front() != '/') return -1;
  // EEXIST only says the name is taken, perhaps by a file or a link; the open and the fstat below
  // settle which.
  if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST) return -1;
  int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return -1;
  struct stat info;
  // 0077 keeps the group and other bits: 0700 leaves 0 and passes, 0755 leaves 0055 and is
  // refused.
  if (::fstat(folder, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
      (info.st_mode & 0077) != 0) {
    ::close(folder);
    return -1;
  }
  return folder;
}

std::optional<std::string> AttachmentStore::write(std::span<const std::uint8_t> bytes,
                                                  const std::string& extension) const {
  int folder = openFolder();
  if (folder < 0) return std::nullopt;
  for (int attempt = 0; attempt < 8; ++attempt) {
    auto name = randomName(extension);
    int file = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0) {
      // Only a name clash earns another draw, up to eight in all; other errors would not go away
      // with a new name.
      if (errno == EEXIST) continue;
      break;
    }
    const bool written = writeAll(file, bytes);
    // The close runs even after a failed write, and its own failure counts too, as some file
    // systems report a lost write only then.
    const bool closed = ::close(file) == 0;
    if (!written || !closed) {
      ::unlinkat(folder, name.c_str(), 0);
      break;
    }
    ::close(folder);
    return folder_ + "/" + name;
  }
  ::close(folder);
  return std::nullopt;
}

}  // namespace lumipush
