#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/network/NetworkTestSupport.h"

namespace yumbora::testing {

// A loopback server that keeps each request exactly as it came over the wire
// (header fields in their order, the body byte for byte) and answers every
// request with one canned answer, closing the connection after it.
class RawCaptureServer {
public:
  struct Request {
    std::string requestLine;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::optional<std::string> header(const std::string& name) const;
  };

  explicit RawCaptureServer(CannedAnswer answer);
  ~RawCaptureServer();

  std::string url(const std::string& path = "/") const;
  std::vector<Request> received() const;

private:
  void serve();

  CannedAnswer answer_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<Request> received_;
};

}  // namespace yumbora::testing
