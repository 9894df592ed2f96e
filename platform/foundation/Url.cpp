/*
 * Splits absolute URLs into parts and converts text to and from percent-encoded form. Parsing
 * checks the raw characters first, then lets libcurl take the text apart and copies the parts out
 * of its handle. The encoders share one byte loop and differ in which ASCII bytes they keep and in
 * how they write a space. Decoding is a separate pass that undoes them, given the matching choice
 * for "+".
 */
#include "platform/foundation/Url.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>

#include "platform/foundation/HexDigit.h"

namespace platform::foundation {

namespace {
struct UrlHandleDeleter {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleDeleter>;

// Copies the part and frees libcurl's own allocation, so callers hold no curl memory. A part the
// URL lacks makes libcurl return an error code, which becomes nothing here.
std::optional<std::string> part(CURLU* handle, CURLUPart which) {
  char* value = nullptr;
  if (curl_url_get(handle, which, &value, 0) != CURLUE_OK || !value) return std::nullopt;
  std::string out(value);
  curl_free(value);
  return out;
}

bool isAsciiAlphanumeric(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isUnreserved(unsigned char c) { return isAsciiAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// RFC 3986 sub-delims and gen-delims.
bool isSubDelimiter(unsigned char c) {
  return c != 0 && std::string_view("!$&'()*+,;=").find(char(c)) != std::string_view::npos;
}
bool isGeneralDelimiter(unsigned char c) {
  return c != 0 && std::string_view(":/?#[]@").find(char(c)) != std::string_view::npos;
}

bool isPathSegmentCharacter(unsigned char c) { return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@'; }

// Works byte by byte, so a multi-byte character becomes one escape per byte: "é" (C3 A9) gives
// "%C3%A9". Bytes from 0x80 up are escaped whatever `keep` says.
template <typename Keep>
std::string encode(std::string_view text, Keep keep, bool spaceAsPlus) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (spaceAsPlus && c == ' ') {
      out.push_back('+');
    } else if (c < 0x80 && keep(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(digits[c >> 4]);
      out.push_back(digits[c & 0x0F]);
    }
  }
  return out;
}

bool isReserved(unsigned char c) { return isGeneralDelimiter(c) || isSubDelimiter(c); }

// libcurl lets through characters that RFC 3986 does not allow in a URL (non-
// ASCII, "|", "{", a stray "%"); such text must fail here so that callers
// escape it before use.
bool hasOnlyUrlCharacters(std::string_view text) {
  bool seenFragment = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '%') {
      // Both hex digits must lie inside the text: for "%4" at the end, i + 2 equals the size and
      // the text is refused.
      if (i + 2 >= text.size() || hexDigitValue(text[i + 1]) < 0 || hexDigitValue(text[i + 2]) < 0) return false;
      i += 2;
    } else if (c == '#') {
      if (seenFragment) return false;
      seenFragment = true;
    } else if (c >= 0x80 || !(isUnreserved(c) || isReserved(c))) {
      return false;
    }
  }
  return true;
}
}  // namespace

std::optional<Url> Url::parse(std::string_view text) {
  if (text.empty() || !hasOnlyUrlCharacters(text)) return std::nullopt;
  UrlHandle handle(curl_url());
  if (!handle) return std::nullopt;
  std::string owned(text);
  // The flag admits schemes that libcurl itself cannot transfer.
  if (curl_url_set(handle.get(), CURLUPART_URL, owned.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }
  Url url;
  url.text_ = std::move(owned);
  url.scheme_ = part(handle.get(), CURLUPART_SCHEME).value_or("");
  url.host_ = part(handle.get(), CURLUPART_HOST).value_or("");
  // "http:///path" has no host; libcurl would take the path for one.
  auto afterScheme = std::string_view(url.text_).substr(url.scheme_.size());
  if (url.scheme_ != "file" && afterScheme.starts_with(":///")) return std::nullopt;
  // Without a port in the text, port_ stays empty; the scheme's default is not filled in.
  if (auto port = part(handle.get(), CURLUPART_PORT)) {
    int value = 0;
    auto [end, error] = std::from_chars(port->data(), port->data() + port->size(), value);
    if (error != std::errc() || end != port->data() + port->size()) return std::nullopt;
    url.port_ = value;
  }
  url.path_ = part(handle.get(), CURLUPART_PATH).value_or("");
  url.query_ = part(handle.get(), CURLUPART_QUERY);
  url.fragment_ = part(handle.get(), CURLUPART_FRAGMENT);
  return url;
}

std::string percentEncodePathSegment(std::string_view text) { return encode(text, isPathSegmentCharacter, false); }

std::string percentEncodePath(std::string_view text) {
  return encode(
      text, [](unsigned char c) { return c == '/' || isPathSegmentCharacter(c); }, false);
}

// A literal "+" is escaped, so it cannot be confused with the "+" written for a space: "a b+c"
// gives "a+b%2Bc".
std::string formUrlEncode(std::string_view text) {
  return encode(
      text, [](unsigned char c) { return isAsciiAlphanumeric(c) || c == '*' || c == '-' || c == '.' || c == '_'; },
      true);
}

// Decoded bytes are not examined again, so "%2541" gives "%41" and not "A". The result can hold
// any byte, including NUL or invalid UTF-8.
std::optional<std::string> percentDecode(std::string_view text, bool plusAsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      int high = hexDigitValue(text[i + 1]);
      int low = hexDigitValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else if (plusAsSpace && c == '+') {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace platform::foundation
