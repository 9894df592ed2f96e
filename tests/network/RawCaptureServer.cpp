/*
 * Runs a small HTTP/1.1 server straight on POSIX sockets, so that tests can compare a request with
 * the text that really arrived. The constructor binds and listens before it starts one thread,
 * which accepts a connection, reads one request, stores it and sends the canned answer, one
 * connection after another. That thread and the test share the stored requests under a mutex.
 * Destruction closes the listening socket to end the thread and then joins it.
 */
#include "tests/network/RawCaptureServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace yumbora::testing {

namespace {
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A send may take just part of the data, hence the loop. MSG_NOSIGNAL keeps a client that has gone
// from ending the process with SIGPIPE.
void sendAll(int socket, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    auto n = ::send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}
}  // namespace

// Names match in any letter case, and the first of several equal fields wins.
std::optional<std::string> RawCaptureServer::Request::header(const std::string& name) const {
  for (const auto& [field, value] : headers) {
    if (lower(field) == lower(name)) return value;
  }
  return std::nullopt;
}

RawCaptureServer::RawCaptureServer(CannedAnswer answer) : answer_(std::move(answer)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 8) != 0) {
    throw std::runtime_error("cannot listen on loopback");
  }
  // The zeroed address asked for port 0, so the system chose a free one, which has to be read
  // back.
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

RawCaptureServer::~RawCaptureServer() {
  ::shutdown(listener_, SHUT_RDWR);
  ::close(listener_);
  thread_.join();
}

std::string RawCaptureServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<RawCaptureServer::Request> RawCaptureServer::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

void RawCaptureServer::serve() {
  for (;;) {
    int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    std::string data;
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    std::size_t contentLength = 0;
    for (;;) {
      pollfd poller{connection, POLLIN, 0};
      // The limit of 5 seconds is for each wait, not for the whole request.
      if (::poll(&poller, 1, 5000) <= 0) break;
      auto n = ::recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      data.append(buffer, static_cast<std::size_t>(n));
      if (headerEnd == std::string::npos) {
        // Searched from the start of the data, since the blank line can be split between two
        // reads.
        headerEnd = data.find("\r\n\r\n");
        if (headerEnd != std::string::npos) {
          auto at = lower(data.substr(0, headerEnd)).find("\r\ncontent-length:");
          // Skips the 17 characters of the searched text, CRLF and colon included; stoul itself
          // passes over the spaces before the number.
          if (at != std::string::npos) contentLength = std::stoul(data.substr(at + 17));
        }
      }
      if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
    }
    if (headerEnd != std::string::npos) {
      Request request;
      std::size_t lineStart = 0;
      bool first = true;
      while (lineStart < headerEnd) {
        std::size_t lineEnd = data.find("\r\n", lineStart);
        if (lineEnd == std::string::npos || lineEnd > headerEnd) lineEnd = headerEnd;
        std::string line = data.substr(lineStart, lineEnd - lineStart);
        if (first) {
          request.requestLine = line;
          first = false;
        } else if (auto colon = line.find(':'); colon != std::string::npos) {
          std::size_t valueStart = line.find_first_not_of(' ', colon + 1);
          request.headers.emplace_back(line.substr(0, colon),
                                       valueStart == std::string::npos ? "" : line.substr(valueStart));
        }
        lineStart = lineEnd + 2;
      }
      request.body = data.substr(headerEnd + 4, contentLength);
      {
        // Stored before the reply goes out, so a test that has its answer also finds the request
        // here.
        std::lock_guard lock(mutex_);
        received_.push_back(std::move(request));
      }
    }
    std::string reply = "HTTP/1.1 " + std::to_string(answer_.status) + " Answer\r\nContent-Type: application/json\r\n";
    for (const auto& [name, value] : answer_.headers) reply += name + ": " + value + "\r\n";
    reply += "Content-Length: " + std::to_string(answer_.body.size()) + "\r\nConnection: close\r\n\r\n" + answer_.body;
    sendAll(connection, reply);
    ::shutdown(connection, SHUT_WR);
    ::close(connection);
  }
}

}  // namespace yumbora::testing
