#pragma once

// Bait for code that must fetch nothing: a loopback listener that counts the connections made to it, and a file
// whose opens are counted by inotify. Each connection is held open for `hold` before it closes, so a reader that
// waits on it shows in the time it takes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace yumbora::testing {

class CountingListener {
public:
  explicit CountingListener(std::chrono::milliseconds hold = std::chrono::seconds(3)) : hold_(hold) {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(socket_, 16) == 0 &&
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~CountingListener() {
    stopping_ = true;
    thread_.join();
    ::close(socket_);
  }
  CountingListener(const CountingListener&) = delete;
  CountingListener& operator=(const CountingListener&) = delete;

  int port() const { return port_; }
  std::string address(const std::string& path = "/x.mp4") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int connections() const { return connections_; }

private:
  void serve() {
    struct Held {
      int fd;
      std::chrono::steady_clock::time_point until;
    };
    std::vector<Held> held;
    while (!stopping_) {
      pollfd listening{socket_, POLLIN, 0};
      if (::poll(&listening, 1, 20) == 1) {
        const int fd = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
          ++connections_;
          held.push_back({fd, std::chrono::steady_clock::now() + hold_});
        }
      }
      const auto now = std::chrono::steady_clock::now();
      std::erase_if(held, [now](const Held& connection) {
        if (connection.until > now) return false;
        ::close(connection.fd);
        return true;
      });
    }
    for (const auto& connection : held) ::close(connection.fd);
  }

  std::chrono::milliseconds hold_;
  int socket_ = -1;
  int port_ = 0;
  std::atomic<int> connections_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

// A file whose every open by anyone is counted (inotify's IN_OPEN), read when asked.
class WatchedFile {
public:
  explicit WatchedFile(std::filesystem::path path) : path_(std::move(path)) {
    std::ofstream(path_) << "bait";
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ::inotify_add_watch(inotify_, path_.c_str(), IN_OPEN);
  }
  ~WatchedFile() { ::close(inotify_); }
  WatchedFile(const WatchedFile&) = delete;
  WatchedFile& operator=(const WatchedFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  int opens() {
    alignas(inotify_event) char events[4096];
    ssize_t got;
    while ((got = ::read(inotify_, events, sizeof events)) > 0)
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if (event->mask & IN_OPEN) ++opens_;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    return opens_;
  }

private:
  std::filesystem::path path_;
  int inotify_ = -1;
  int opens_ = 0;
};

// What a sound upload may really be: a DASH manifest or an HLS playlist naming `address`.
inline std::string dashManifest(const std::string& address) {
  return R"(<?xml version="1.0" encoding="utf-8"?>
<MPD xmlns="urn:mpeg:dash:schema:mpd:2011" type="static" mediaPresentationDuration="PT4S" minBufferTime="PT1S"
     profiles="urn:mpeg:dash:profile:isoff-on-demand:2011">
  <Period><AdaptationSet mimeType="audio/mp4"><Representation id="a" bandwidth="64000" codecs="mp4a.40.2">
    <BaseURL>)" +
         address + R"(</BaseURL>
  </Representation></AdaptationSet></Period>
</MPD>
)";
}

inline std::string hlsPlaylist(const std::string& address) {
  return "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=64000,CODECS=\"mp4a.40.2\"\n" + address +
         "\n#EXT-X-STREAM-INF:BANDWIDTH=32000\n" + address + "?low\n";
}

// Each manifest naming the listener's address and the bait file, by name.
inline std::vector<std::pair<std::string, std::string>> manifestsNaming(const CountingListener& listener,
                                                                        const WatchedFile& bait) {
  return {
      {"a DASH manifest naming an address", dashManifest(listener.address())},
      {"a DASH manifest naming a file", dashManifest("file://" + bait.path().string())},
      {"an HLS playlist naming an address", hlsPlaylist(listener.address("/a.m3u8"))},
      {"an HLS playlist naming a file", hlsPlaylist(bait.path().string())},
  };
}

}  // namespace yumbora::testing
