#pragma once

// A file that grows while it is read: it holds `start` until someone opens it (inotify tells), then a writer of
// its own appends to it as fast as it can, until the reader closes it or `most` bytes have been written. A reader
// that reads to the end of such a file reads until the writer stops; one that reads to a cap stops there.
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace yumbora::testing {

class GrowingFile {
public:
  GrowingFile(std::filesystem::path path, const std::string& start, std::uintmax_t most)
      : path_(std::move(path)), most_(most) {
    std::ofstream(path_, std::ios::binary) << start;
    inotify_ = ::inotify_init1(IN_CLOEXEC);
    ::inotify_add_watch(inotify_, path_.c_str(), IN_OPEN | IN_CLOSE_NOWRITE);
    writer_ = std::thread([this] { grow(); });
  }
  ~GrowingFile() {
    stopping_ = true;
    if (writer_.joinable()) writer_.join();
    ::close(inotify_);
    std::filesystem::remove(path_);
  }
  GrowingFile(const GrowingFile&) = delete;
  GrowingFile& operator=(const GrowingFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Whether the reader has closed the file it opened.
  bool readerClosed() const { return closed_; }
  // What the writer appended after the file was opened, once it stopped: the reader closed the file, or the
  // writer wrote its most (a file nobody opened stops growing now).
  std::uintmax_t grownBy() {
    if (!opened_ || closed_) stopping_ = true;
    if (writer_.joinable()) writer_.join();
    return written_;
  }

private:
  // Notes the opens and closes told within `milliseconds`.
  void listen(int milliseconds) {
    pollfd watch{inotify_, POLLIN, 0};
    if (::poll(&watch, 1, milliseconds) != 1) return;
    alignas(inotify_event) char events[4096];
    const ssize_t got = ::read(inotify_, events, sizeof events);
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if (event->mask & IN_OPEN) opened_ = true;
      if (event->mask & IN_CLOSE_NOWRITE) closed_ = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }

  void grow() {
    while (!stopping_ && !opened_) listen(20);
    if (stopping_) return;
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const std::vector<char> chunk(256 * 1024, 0);
    while (!stopping_ && !closed_ && written_ < most_ && fd >= 0) {
      const ssize_t put = ::write(fd, chunk.data(), chunk.size());
      if (put <= 0) break;
      written_ += static_cast<std::uintmax_t>(put);
      listen(0);
    }
    if (fd >= 0) ::close(fd);
    while (!stopping_ && !closed_) listen(20);
  }

  std::filesystem::path path_;
  std::uintmax_t most_;
  int inotify_ = -1;
  std::atomic<bool> stopping_{false}, opened_{false}, closed_{false};
  std::atomic<std::uintmax_t> written_{0};
  std::thread writer_;
};

}  // namespace yumbora::testing
