/*
 * Decides whether a picture address may be fetched and returns the form to fetch. The candidate
 * and the test origin go through the same libcurl parse, so scheme, host and port are compared as
 * libcurl reads them and not as raw text. A refusal gives no reason, only an empty result.
 */
#include "extension/ImageAddress.h"

#include <curl/curl.h>

#include <memory>

namespace lumipush {

namespace {

struct UrlParts {
  std::string scheme, host, port, address;
  // A user or a password in the address, even an empty one ("http://@host", "http://:@host").
  bool credentials = false;
};

std::optional<UrlParts> parse(const std::string& text) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
  // With flags 0 libcurl guesses no scheme, so "host/a.png" is refused here.
  if (!url || text.empty() || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
  auto part = [&](CURLUPart which, unsigned flags = 0) -> std::string {
    char* value = nullptr;
    if (curl_url_get(url.get(), which, &value, flags) != CURLUE_OK || !value) return {};
    std::string out(value);
    curl_free(value);
    return out;
  };
  // Looks at the result code alone, because part gives the same empty string for a missing part
  // and an empty one.
  auto present = [&](CURLUPart which) {
    char* value = nullptr;
    const bool found = curl_url_get(url.get(), which, &value, 0) == CURLUE_OK;
    curl_free(value);
    return found;
  };
  UrlParts parts{part(CURLUPART_SCHEME), part(CURLUPART_HOST), part(CURLUPART_PORT, CURLU_DEFAULT_PORT),
                 part(CURLUPART_URL), present(CURLUPART_USER) || present(CURLUPART_PASSWORD)};
  return parts;
}

}  // namespace

std::optional<std::string> acceptedImageAddress(const std::string& text, const AddressPolicy& policy) {
  auto parts = parse(text);
  if (!parts || parts->host.empty() || parts->credentials) return std::nullopt;
  if (parts->scheme == "https") return parts->address;
  if (parts->scheme != "http" || policy.testOrigin.empty()) return std::nullopt;
  auto origin = parse(policy.testOrigin);
  if (!origin || origin->scheme != "http") return std::nullopt;
  if (parts->host != origin->host || parts->port != origin->port) return std::nullopt;
  return parts->address;
}

}  // namespace lumipush
