#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace nettest {

// A cpp-httplib server on 127.0.0.1 and a free port, for the life of a test.
template <typename ServerType = httplib::Server>
class LoopbackServer {
public:
  template <typename... Args>
  explicit LoopbackServer(Args&&... args) : server_(std::forward<Args>(args)...) {}

  ~LoopbackServer() { stop(); }

  ServerType& server() { return server_; }

  void start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Bound and listening already: connections wait in the backlog until the
    // accept loop runs, so this only keeps stop() from racing the start.
    while (!server_.is_running() && thread_.joinable() && port_ > 0) std::this_thread::yield();
  }

  void stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  int port() const { return port_; }
  std::string url(const std::string& path, const std::string& scheme = "http") const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
  }

private:
  ServerType server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace nettest
