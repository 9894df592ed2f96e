/*
 * Checks that Url::parse splits absolute URLs into their parts and refuses other text, and that
 * the percent encoders and the decoder undo each other. Parsing does not repair its input:
 * characters that need escaping are refused, so callers encode first. Form encoding and path
 * encoding differ in how they treat a space and a plus sign, and the decoder has to be told which
 * of them it is reading.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/foundation/Url.h"

using namespace platform::foundation;

namespace url_tests {

// The scheme is lowered but the host keeps its case, and absoluteString returns the input
// unchanged. A missing path reads as "/", while a missing port, query or fragment reads as
// nothing. Escapes stay encoded in the path, and an IPv6 host keeps its brackets.
TEST(UrlTest, ParsesAbsoluteUrlsIntoTheirParts) {
  struct Case {
    std::string text;
    std::string scheme, host;
    std::optional<int> port;
    std::string path;
    std::optional<std::string> query, fragment;
  };
  const Case cases[] = {
      {"https://api.example.com/api/v1/restaurants/nearby/", "https", "api.example.com", std::nullopt,
       "/api/v1/restaurants/nearby/", std::nullopt, std::nullopt},
      {"http://127.0.0.1:8080/orders/12?a=1&b=x+y#top", "http", "127.0.0.1", 8080, "/orders/12", "a=1&b=x+y", "top"},
      {"HTTPS://Example.com", "https", "Example.com", std::nullopt, "/", std::nullopt, std::nullopt},
      {"http://[::1]:9000/x", "http", "[::1]", 9000, "/x", std::nullopt, std::nullopt},
      {"yumbora://payment-return?status=ok", "yumbora", "payment-return", std::nullopt, "/", "status=ok", std::nullopt},
      {"https://host/a%20b/%E2%82%AC", "https", "host", std::nullopt, "/a%20b/%E2%82%AC", std::nullopt, std::nullopt},
      {"file:///tmp/x", "file", "", std::nullopt, "/tmp/x", std::nullopt, std::nullopt},
      {"https://host/a?list=[1,2]&x=$;'()*!@", "https", "host", std::nullopt, "/a", "list=[1,2]&x=$;'()*!@",
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto url = Url::parse(c.text);
    // Stops here on a failed parse, since the checks below dereference the result.
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->absoluteString(), c.text);
    EXPECT_EQ(url->scheme(), c.scheme);
    EXPECT_EQ(url->host(), c.host);
    EXPECT_EQ(url->port(), c.port);
    EXPECT_EQ(url->path(), c.path);
    EXPECT_EQ(url->query(), c.query);
    EXPECT_EQ(url->fragment(), c.fragment);
  }
}

TEST(UrlTest, RefusesTextThatIsNotAnAbsoluteUrl) {
  const std::string cases[] = {
      "",
      "not a url",
      "/relative/path",
      "restaurants/nearby/",
      "http://exa mple.com/",
      "http://host/pa th",
      "https://host:99999/",
      "https://host:port/",
      "http://host/\n",
      std::string("http://host/\0x", 14),
      "https://host/caf\u00e9",
      "http://h\u00e9st/",
      "http://host/a|b",
      "http://host/{x}",
      "http://host/a\"b",
      "http://host/a<b>",
      "http://host/a^b",
      "http://host/a`b",
      "http://host/a\\b",
      "http://host/%zz",
      "http://host/100%",
      "http://host/#a#b",
      "http:///path",
  };
  for (const auto& text : cases) EXPECT_EQ(Url::parse(text), std::nullopt) << text;
}

// A space becomes "+", so a real plus must become "%2B" to survive decoding.
TEST(PercentEncodingTest, FormEncodingFollowsTheWhatwgRules) {
  const std::pair<std::string, std::string> cases[] = {
      {"a b", "a+b"},
      {"x&y=z", "x%26y%3Dz"},
      {"1+1", "1%2B1"},
      {"*-._", "*-._"},
      {"~!'()", "%7E%21%27%28%29"},
      {"a/b?c#d", "a%2Fb%3Fc%23d"},
      {"caf\u00e9", "caf%C3%A9"},
      {"%", "%25"},
      {"", ""},
      {"AZaz09", "AZaz09"},
  };
  for (const auto& [text, encoded] : cases) {
    EXPECT_EQ(formUrlEncode(text), encoded) << text;
    // The second argument makes the decoder read "+" as a space.
    EXPECT_EQ(percentDecode(encoded, true), text) << encoded;
  }
}

TEST(PercentEncodingTest, PathSegmentKeepsSegmentCharactersOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"12", "12"},
      {"a/b", "a%2Fb"},
      {"a b", "a%20b"},
      {"?#%", "%3F%23%25"},
      {"-._~:@!$&'()*+,;=", "-._~:@!$&'()*+,;="},
      {"\u20ac", "%E2%82%AC"},
      {"\"<>[]\\^`{|}", "%22%3C%3E%5B%5D%5C%5E%60%7B%7C%7D"},
  };
  for (const auto& [text, encoded] : cases) {
    EXPECT_EQ(percentEncodePathSegment(text), encoded) << text;
    EXPECT_EQ(percentDecode(encoded), text) << encoded;
  }
  // Slashes stay as separators here, while the question mark is escaped so that it cannot start a
  // query.
  EXPECT_EQ(percentEncodePath("/api/v1/a b/c?d"), "/api/v1/a%20b/c%3Fd");
}

// One bad escape voids the whole result, even when good text comes before it as in "abc%G1".
TEST(PercentEncodingTest, MalformedEscapesDecodeToNothing) {
  for (const char* text : {"%", "%4", "abc%G1", "%%"}) EXPECT_EQ(percentDecode(text), std::nullopt) << text;
  EXPECT_EQ(percentDecode("a+b"), "a+b");
  EXPECT_EQ(percentDecode("a+b", true), "a b");
}

}  // namespace url_tests
