#pragma once

#include <curl/curl.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/net/HTTPURLResponse.h"
#include "platform/net/URLSessionDataTask.h"

namespace platform::net {

// What one transfer may cost: the longest wait for the next bytes, the whole exchange over every hop, and
// the answer's body.
struct TransferLimits {
  TimeInterval idle = URLRequest::defaultTimeoutInterval;
  TimeInterval total = 300;
  std::size_t maximumBodyBytes = 32u << 20;
};

// One request's easy handle through its hops: sets it up as the session's
// rules require, collects the answer, and says where a redirect may go.
class CurlTransfer {
public:
  static constexpr int maximumRedirects = 16;

  CurlTransfer(URLRequest request, DataTaskCompletion completion, TransferLimits limits);
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  CURL* handle() const { return easy_; }
  const URLRequest& request() const { return request_; }
  DataTaskCompletion takeCompletion() { return std::move(completion_); }

  // Prepares the handle for the current request; false when curl refused.
  bool prepare();
  // After a finished hop: the next request when the answer redirects within
  // the same scheme to a URL the policy allows; none to hand the answer back.
  std::optional<URLRequest> redirectedRequest();
  bool mayFollowAnotherRedirect() const { return redirects_ < maximumRedirects; }
  // Turns the current request into the next hop's and prepares it again.
  bool follow(URLRequest next);

  HTTPURLResponse response() const;
  Bytes takeBody() { return std::move(body_); }
  // The answer's body passed its cap and the transfer stopped there.
  bool exceededBodyCap() const { return exceededBodyCap_; }

  static URLError::Code errorCode(CURLcode result);

private:
  static size_t onBody(char* data, size_t size, size_t count, void* self);
  static size_t onHeader(char* data, size_t size, size_t count, void* self);
  void headerLine(std::string_view line);

  URLRequest request_;
  DataTaskCompletion completion_;
  TransferLimits limits_;
  std::chrono::steady_clock::time_point startedAt_;
  CURL* easy_;
  curl_slist* headerList_ = nullptr;
  Bytes body_;
  bool exceededBodyCap_ = false;
  int status_ = 0;
  HTTPHeaderFields responseHeaders_;
  int redirects_ = 0;
  std::array<char, CURL_ERROR_SIZE> errorBuffer_{};
};

}  // namespace platform::net
