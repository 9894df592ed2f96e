#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HTTPHeaderFields.h"

namespace platform::net {

using Bytes = std::vector<std::uint8_t>;

// Seconds, as a time-out interval is written.
using TimeInterval = double;

enum class CachePolicy {
  useProtocolCachePolicy,
  reloadIgnoringLocalCacheData,
  // Neither a stored answer nor an intermediary's cached one may answer.
  reloadIgnoringLocalAndRemoteCacheData,
};

// One HTTP request: URL text, method, header fields, body and time-out.
class URLRequest {
public:
  static constexpr TimeInterval defaultTimeoutInterval = 60;

  explicit URLRequest(std::string url, CachePolicy cachePolicy = CachePolicy::useProtocolCachePolicy,
                      TimeInterval timeoutInterval = defaultTimeoutInterval);

  const std::string& url() const { return url_; }
  void setURL(std::string url) { url_ = std::move(url); }

  // "GET" unless set.
  const std::string& httpMethod() const { return method_; }
  void setHTTPMethod(std::string method) { method_ = std::move(method); }

  // Setting a field that is already present (in any letter case) replaces it.
  void setValue(std::string value, std::string_view field) { headers_.set(field, std::move(value)); }
  std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const { return headers_.get(field); }
  const HTTPHeaderFields& allHTTPHeaderFields() const { return headers_; }

  const std::optional<Bytes>& httpBody() const { return body_; }
  void setHTTPBody(std::optional<Bytes> body) { body_ = std::move(body); }

  // The idle time-out: the longest wait for the next bytes, not for the whole
  // exchange. Zero or less means the session's own.
  TimeInterval timeoutInterval() const { return timeout_; }
  void setTimeoutInterval(TimeInterval seconds) { timeout_ = seconds; }

  // The whole exchange, however steadily bytes move. Zero or less means the session's own.
  TimeInterval totalTimeoutInterval() const { return totalTimeout_; }
  void setTotalTimeoutInterval(TimeInterval seconds) { totalTimeout_ = seconds; }

  // The most the answer's body may weigh: the transfer stops as soon as more arrives. Zero means the
  // session's own.
  std::size_t maximumBodyBytes() const { return maximumBodyBytes_; }
  void setMaximumBodyBytes(std::size_t bytes) { maximumBodyBytes_ = bytes; }

  CachePolicy cachePolicy() const { return cachePolicy_; }
  void setCachePolicy(CachePolicy policy) { cachePolicy_ = policy; }

  // A long poll: the service holds it until something happens. It is not work under way, so it does not
  // count in URLSession::requestsUnderWay().
  bool waitsForEvents() const { return waitsForEvents_; }
  void setWaitsForEvents(bool waits) { waitsForEvents_ = waits; }

private:
  std::string url_;
  std::string method_ = "GET";
  HTTPHeaderFields headers_;
  std::optional<Bytes> body_;
  TimeInterval timeout_;
  TimeInterval totalTimeout_ = 0;
  std::size_t maximumBodyBytes_ = 0;
  CachePolicy cachePolicy_;
  bool waitsForEvents_ = false;
};

}  // namespace platform::net
