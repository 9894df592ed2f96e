/*
 * Reduces web addresses to comparable origins, decides from them where a navigation goes, and
 * joins references to a base address through libcurl. decide() passes both the address and every
 * allowed entry through originOf(), so the two sides are normalised alike before their strings are
 * compared. resolveAddress() applies no policy: its result still has to go through decide().
 */
#include "platform/web/WebNavigationPolicy.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

#include "platform/foundation/Url.h"

namespace platform::web {

namespace {

struct CurlUrlFree {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using CurlUrl = std::unique_ptr<CURLU, CurlUrlFree>;

// libcurl allocates the text it hands out, so it is copied and then released with curl_free.
std::optional<std::string> partOf(CURLU* handle, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(handle, part, &text, 0) != CURLUE_OK || !text) return std::nullopt;
  std::string result(text);
  curl_free(text);
  return result;
}

}  // namespace

std::optional<std::string> originOf(std::string_view address) {
  auto url = foundation::Url::parse(address);
  if (!url || (url->scheme() != "http" && url->scheme() != "https") || url->host().empty()) return std::nullopt;
  std::string host = url->host();
  for (auto& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string origin = url->scheme() + "://" + host;
  const int defaultPort = url->scheme() == "https" ? 443 : 80;
  if (url->port() && *url->port() != defaultPort) origin += ":" + std::to_string(*url->port());
  return origin;
}

std::optional<std::string> resolveAddress(std::string_view base, std::string_view reference) {
  CurlUrl handle(curl_url());
  if (!handle) return std::nullopt;
  if (curl_url_set(handle.get(), CURLUPART_URL, std::string(base).c_str(), 0) != CURLUE_OK) return std::nullopt;
  // A reference with a scheme of its own ("javascript:", "file:") replaces the base; libcurl only knows how to
  // join it when the scheme is one it speaks, so those are given back as they stand for the policy to judge.
  std::string ref(reference);
  auto colon = ref.find(':');
  auto slash = ref.find('/');
  // A colon after the first slash belongs to a path: "a/b:c" is relative, "mailto:x" is not.
  if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) {
    bool schemeLike = colon > 0;
    for (std::size_t i = 0; i < colon; ++i) {
      char c = ref[i];
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) schemeLike = false;
    }
    if (schemeLike) {
      auto scheme = ref.substr(0, colon);
      for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (scheme != "http" && scheme != "https") return ref;
    }
  }
  // The handle already holds the base, so libcurl resolves a relative reference against it instead
  // of starting afresh.
  if (curl_url_set(handle.get(), CURLUPART_URL, ref.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return std::nullopt;
  return partOf(handle.get(), CURLUPART_URL);
}

NavigationDecision WebNavigationPolicy::decide(std::string_view address) const {
  auto url = foundation::Url::parse(address);
  if (!url) return NavigationDecision::Refuse;
  auto origin = originOf(address);
  if (origin) {
    for (const auto& allowed : allowedOrigins) {
      auto allowedOrigin = originOf(allowed);
      if (allowedOrigin && *allowedOrigin == *origin) return NavigationDecision::Load;
    }
  }
  if (url->scheme() == "https" && origin) return NavigationDecision::OpenOutside;
  return NavigationDecision::Refuse;
}

}  // namespace platform::web
