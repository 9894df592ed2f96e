/*
 * Replaces a file's content in one step by writing a neighbour file and renaming it into place.
 */
#include "service/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace standin {

namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // write() may take only part of the bytes, so the loop drops what was taken and goes on with
    // the rest; an interrupted call is simply repeated.
    auto n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool writeFileDurably(const std::filesystem::path& path, std::string_view bytes) {
  auto partial = path;
  partial += ".part";
  int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  // close() stands first so that it runs even when writing failed, and its own error counts as a
  // failed write.
  written = ::close(fd) == 0 && written;
  std::error_code failed;
  // Renaming only after the sync keeps the new name from pointing at content that has not reached
  // the disk. Until then, a file already at the path is untouched.
  if (written) std::filesystem::rename(partial, path, failed);
  if (!written || failed) {
    std::filesystem::remove(partial, failed);
    return false;
  }
  // The rename is a change to the folder, so the folder needs a sync of its own.
  if (int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

}  // namespace standin
