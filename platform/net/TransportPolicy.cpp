/*
 * Decides from a URL's text whether a connection may be opened. curl's URL parser splits the text,
 * and scheme and host are lower-cased so that the later comparisons can be exact. https passes
 * with any host, http only when the host is loopback, judged by its text without a DNS lookup. A
 * URL that does not parse is examined once more, only to choose between two error codes.
 */
#include "platform/net/TransportPolicy.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <algorithm>
#include <memory>

#include "platform/net/HTTPHeaderFields.h"

namespace platform::net {

namespace {

struct UrlHandleDeleter {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

std::optional<std::string> urlPart(CURLU* handle, CURLUPart part) {
  char* value = nullptr;
  if (curl_url_get(handle, part, &value, 0) != CURLUE_OK || !value) return std::nullopt;
  std::string text(value);
  // curl allocated the text, so curl_free() releases it, once the copy is made.
  curl_free(value);
  return text;
}

std::string lowered(std::string text) {
  // std::tolower() is undefined for negative values other than EOF, hence the unsigned char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

struct ParsedURL {
  std::string scheme;
  std::string host;
};

std::optional<ParsedURL> parse(std::string_view url) {
  std::unique_ptr<CURLU, UrlHandleDeleter> handle(curl_url());
  if (!handle) return std::nullopt;
  std::string text(url);
  // Without a default scheme curl only accepts absolute URLs, as we need.
  if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
  auto scheme = urlPart(handle.get(), CURLUPART_SCHEME);
  auto host = urlPart(handle.get(), CURLUPART_HOST);
  if (!scheme || !host || host->empty()) return std::nullopt;
  return ParsedURL{lowered(*scheme), lowered(*host)};
}

}  // namespace

bool isLoopbackHost(std::string_view host) {
  std::string name = lowered(std::string(host));
  if (name.size() > 1 && name.back() == '.') name.pop_back();
  if (name == "localhost") return true;
  if (name.size() > 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
  in_addr v4{};
  if (inet_pton(AF_INET, name.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, name.c_str(), &v6) == 1) {
    if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
  }
  return false;
}

std::optional<std::string> hostOfURL(std::string_view url) {
  auto parsed = parse(url);
  if (!parsed) return std::nullopt;
  return parsed->host;
}

std::optional<URLError::Code> transportPolicyViolation(std::string_view url) {
  auto parsed = parse(url);
  if (!parsed) {
    // A URL with a scheme we do not speak is "unsupported", anything else "bad".
    auto colon = url.find(':');
    if (colon != std::string_view::npos && colon > 0) {
      auto scheme = lowered(std::string(url.substr(0, colon)));
      if (scheme != "http" && scheme != "https" && std::all_of(scheme.begin(), scheme.end(), [](char c) {
            return std::isalnum(c) || c == '+' || c == '-' || c == '.';
          })) {
        return URLError::Code::unsupportedURL;
      }
    }
    return URLError::Code::badURL;
  }
  if (parsed->scheme == "https") return std::nullopt;
  if (parsed->scheme != "http") return URLError::Code::unsupportedURL;
  if (!isLoopbackHost(parsed->host)) return URLError::Code::appTransportSecurityRequiresSecureConnection;
  return std::nullopt;
}

}  // namespace platform::net
