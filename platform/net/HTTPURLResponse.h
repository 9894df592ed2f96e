#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/net/HTTPHeaderFields.h"

namespace platform::net {

// The answer's status line and header fields, as the session received them
// from the last hop of the exchange.
class HTTPURLResponse {
public:
  HTTPURLResponse(std::string url, int statusCode, HTTPHeaderFields headerFields)
      : url_(std::move(url)), statusCode_(statusCode), headers_(std::move(headerFields)) {}

  const std::string& url() const { return url_; }
  int statusCode() const { return statusCode_; }
  // Repeated fields arrive joined with ", ". Lookups ignore letter case.
  const HTTPHeaderFields& allHeaderFields() const { return headers_; }
  std::optional<std::string> value(std::string_view field) const { return headers_.get(field); }

  // "<url> { Status Code: 200, Headers { name = value; ... } }", with the
  // values of `withheld` fields replaced by "<withheld>".
  std::string description(std::initializer_list<std::string_view> withheld = {}) const;

private:
  std::string url_;
  int statusCode_;
  HTTPHeaderFields headers_;
};

}  // namespace platform::net
