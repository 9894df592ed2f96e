/*
 * Runs a small HTTP server on its own thread over plain sockets, taking one connection at a time
 * while others wait in the backlog. The constructor has the port ready before it returns, so url()
 * can be used at once. In the endless modes the client must hang up before the server is
 * destroyed, because the destructor waits for the thread.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace nettest {

// A server on 127.0.0.1 that reads each request whole (head and body) and
// either answers with an empty 200, hangs up, or begins a 200 whose body never
// ends (as fast as the socket takes it, or one byte every tenth of a second),
// until the client goes. It keeps the last request's bytes as they arrived.
class RawServer {
public:
  enum class Mode { answer, hangUp, endless, endlessTrickle };

  explicit RawServer(Mode mode) : mode_(mode) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The zeroed address leaves the port at 0, so the system picks a free one; getsockname below
    // reads back which.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(listener_, 4);
    socklen_t length = sizeof(address);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~RawServer() {
    // Shutting the listener down makes the blocked accept fail, which ends serve(). The descriptor
    // is closed after the join, so the thread doesn't use a closed one.
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  std::string lastRequest() {
    std::lock_guard lock(mutex_);
    return last_;
  }

private:
  void serve() {
    for (;;) {
      int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) return;
      std::string request = readRequest(connection);
      {
        // Held for the copy alone, so lastRequest() needn't wait for an endless body. The request
        // is stored before the answer goes out, so a client that has its answer finds it here.
        std::lock_guard lock(mutex_);
        last_ = request;
      }
      if (mode_ == Mode::answer) {
        std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        [[maybe_unused]] auto sent = send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
      } else if (mode_ != Mode::hangUp) {
        sendForever(connection);
      }
      close(connection);
    }
  }

  void sendForever(int connection) {
    // With no Content-Length, the body lasts until the connection closes.
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
    if (send(connection, head.data(), head.size(), MSG_NOSIGNAL) < 0) return;
    const std::string chunk(mode_ == Mode::endless ? 64 * 1024 : 1, 'x');
    // MSG_NOSIGNAL turns a vanished client into a failed send, which ends the loop, instead of a
    // signal that would kill the process.
    while (send(connection, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0)
      if (mode_ == Mode::endlessTrickle) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }

  static std::string readRequest(int connection) {
    std::string data;
    char buffer[4096];
    // npos means the head isn't complete yet, so its length is still unknown.
    std::size_t expected = std::string::npos;
    while (expected == std::string::npos || data.size() < expected) {
      ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
      if (got <= 0) break;
      data.append(buffer, static_cast<std::size_t>(got));
      auto headEnd = data.find("\r\n\r\n");
      if (expected == std::string::npos && headEnd != std::string::npos) {
        std::string head = data.substr(0, headEnd);
        // Lowercases a copy, so the field matches in any case and the stored request keeps its
        // bytes.
        for (auto& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto field = head.find("\r\ncontent-length:");
        std::size_t bodyLength = field == std::string::npos ? 0 : std::stoul(head.substr(field + 17));
        // A head ending at 100 with "Content-Length: 5" gives 100 + 4 + 5 = 109 bytes; the 17
        // skipped above is the length of the searched text.
        expected = headEnd + 4 + bodyLength;
      }
    }
    return data;
  }

  Mode mode_;
  int listener_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::string last_;
};

}  // namespace nettest
