#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

// An absolute URL ("scheme://host[:port]/path?query#fragment"), checked by
// libcurl's URL parser. Text that is not a valid absolute URL (no scheme,
// spaces, control characters, a bad port) gives nothing.
class Url {
public:
  static std::optional<Url> parse(std::string_view text);

  // The text as it was given.
  const std::string& absoluteString() const { return text_; }
  const std::string& scheme() const { return scheme_; }  // lower case
  const std::string& host() const { return host_; }
  std::optional<int> port() const { return port_; }
  // Path, query and fragment as they appear in the text (still percent-encoded).
  const std::string& path() const { return path_; }
  std::optional<std::string> query() const { return query_; }
  std::optional<std::string> fragment() const { return fragment_; }

  bool operator==(const Url& other) const { return text_ == other.text_; }

private:
  Url() = default;
  std::string text_;
  std::string scheme_;
  std::string host_;
  std::optional<int> port_;
  std::string path_;
  std::optional<std::string> query_;
  std::optional<std::string> fragment_;
};

// Percent-encodes text (as UTF-8 bytes) for use as one path segment: only
// unreserved characters, sub-delimiters, ":" and "@" stay; "/", "?", "#", "%"
// and everything else become %XX.
std::string percentEncodePathSegment(std::string_view text);
// The same, but "/" stays: for a whole path.
std::string percentEncodePath(std::string_view text);
// application/x-www-form-urlencoded serialisation of one name or value (WHATWG
// URL Standard): alphanumerics and "*-._" stay, a space becomes "+", every
// other byte becomes %XX.
std::string formUrlEncode(std::string_view text);
// Undoes %XX escapes (and "+" as space when `plusAsSpace`). Nothing when an
// escape is malformed.
std::optional<std::string> percentDecode(std::string_view text, bool plusAsSpace = false);

}  // namespace platform::foundation
