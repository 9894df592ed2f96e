#include "extension/ImageAddress.h"

#include <curl/curl.h>

#include <memory>

namespace lumipush {

namespace {

struct UrlParts {
  std::string scheme, host, port, user, address;
};

std::optional<UrlParts> parse(const std::string& text) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
  if (!url || text.empty() || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
  auto part = [&](CURLUPart which, unsigned flags = 0) -> std::string {
    char* value = nullptr;
    if (curl_url_get(url.get(), which, &value, flags) != CURLUE_OK || !value) return {};
    std::string out(value);
    curl_free(value);
    return out;
  };
  UrlParts parts{part(CURLUPART_SCHEME), part(CURLUPART_HOST), part(CURLUPART_PORT, CURLU_DEFAULT_PORT),
                 part(CURLUPART_USER) + part(CURLUPART_PASSWORD), part(CURLUPART_URL)};
  return parts;
}

}  // namespace

std::optional<std::string> acceptedImageAddress(const std::string& text, const AddressPolicy& policy) {
  auto parts = parse(text);
  if (!parts || parts->host.empty() || !parts->user.empty()) return std::nullopt;
  if (parts->scheme == "https") return parts->address;
  if (parts->scheme != "http" || policy.testOrigin.empty()) return std::nullopt;
  auto origin = parse(policy.testOrigin);
  if (!origin || origin->scheme != "http") return std::nullopt;
  if (parts->host != origin->host || parts->port != origin->port) return std::nullopt;
  return parts->address;
}

}  // namespace lumipush
