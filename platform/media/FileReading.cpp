#include "platform/media/FileReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::media {

namespace {

struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::nullopt_t refuse(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> readFileAtMost(const std::filesystem::path& path, std::size_t maximumBytes,
                                                        std::string* why) {
  // Not blocking: a pipe put where a picture was expected is refused below, never waited on.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) return refuse(why, std::string("the file does not open: ") + std::strerror(errno));
  struct stat status {};
  if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) return refuse(why, "not a regular file");
  if (static_cast<std::uintmax_t>(status.st_size) > maximumBytes) return refuse(why, "the file is too large");
  // One byte past the cap tells a file that grew while it was read from one that fits; the size it had when it
  // opened decides nothing.
  std::vector<std::uint8_t> bytes(std::min(maximumBytes, static_cast<std::size_t>(status.st_size)) + 1);
  std::size_t held = 0;
  while (true) {
    if (held == bytes.size()) {
      if (held > maximumBytes) return refuse(why, "the file grew past its cap while it was read");
      bytes.resize(std::min(maximumBytes + 1, std::max<std::size_t>(held * 2, 4096)));
    }
    const ssize_t got = ::read(file.fd, bytes.data() + held, bytes.size() - held);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return refuse(why, std::string("the file does not read: ") + std::strerror(errno));
    if (got == 0) break;
    held += static_cast<std::size_t>(got);
  }
  if (held == 0) return refuse(why, "the file is empty");
  bytes.resize(held);
  return bytes;
}

}  // namespace platform::media
