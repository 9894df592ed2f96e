/*
 * Exercises, with no server or session involved, the functions that judge a URL from its text:
 * whether a host is loopback, which error a URL earns before it may be opened, and which host it
 * names. The first two tests walk tables of inputs and print the input on failure, so a broken row
 * can be found without a debugger.
 */
#include <gtest/gtest.h>

#include "platform/net/TransportPolicy.h"

namespace transport_policy_tests {

using namespace platform::net;

TEST(TransportPolicy, LoopbackHosts) {
  struct Case {
    const char* host;
    bool loopback;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"localhost", true},
           {"LocalHost", true},
           {"localhost.", true},
           {"127.0.0.1", true},
           {"127.255.3.4", true},
           {"::1", true},
           {"[::1]", true},
           {"::ffff:127.0.0.1", true},
           {"128.0.0.1", false},
           {"0.0.0.0", false},
           {"10.0.0.1", false},
           {"::2", false},
           {"localhost.example", false},
           {"mylocalhost", false},
           {"127.0.0.1.example", false},
           {"", false},
       }) {
    EXPECT_EQ(isLoopbackHost(c.host), c.loopback) << c.host;
  }
}

TEST(TransportPolicy, WhichURLsMayBeOpened) {
  using Code = URLError::Code;
  struct Case {
    const char* url;
    std::optional<Code> violation;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"https://api.example.test/V2/public/", std::nullopt},
           {"http://127.0.0.1:8780/V2/", std::nullopt},
           {"http://localhost:8780/", std::nullopt},
           {"http://[::1]:8780/", std::nullopt},
           {"HTTP://LOCALHOST/", std::nullopt},
           {"http://api.example.test/V2/", Code::appTransportSecurityRequiresSecureConnection},
           {"http://0.0.0.0:8780/", Code::appTransportSecurityRequiresSecureConnection},
           {"http://10.1.2.3/", Code::appTransportSecurityRequiresSecureConnection},
           {"http://127.0.0.1.example.test/", Code::appTransportSecurityRequiresSecureConnection},
           {"http://127.0.0.1@api.example.test/", Code::appTransportSecurityRequiresSecureConnection},
           {"http://localhost:80@api.example.test/", Code::appTransportSecurityRequiresSecureConnection},
           {"ftp://127.0.0.1/file", Code::unsupportedURL},
           {"file:///etc/passwd", Code::unsupportedURL},
           {"quillmere://payment.success", Code::unsupportedURL},
           {"not a url", Code::badURL},
           {"/V2/public/relative", Code::badURL},
           {"", Code::badURL},
       }) {
    // Both sides are optionals, so a row that expects nullopt fails on any code, and a row that
    // expects a code fails on nullopt.
    EXPECT_EQ(transportPolicyViolation(c.url), c.violation) << c.url;
  }
}

// The host comes back in lower case and without its port, but an IPv6 literal keeps its brackets.
TEST(TransportPolicy, HostOfURL) {
  EXPECT_EQ(hostOfURL("http://127.0.0.1:8780/x"), "127.0.0.1");
  EXPECT_EQ(hostOfURL("https://API.Example.test/"), "api.example.test");
  EXPECT_EQ(hostOfURL("http://[::1]:80/"), "[::1]");
  EXPECT_FALSE(hostOfURL("no host here").has_value());
}

}  // namespace transport_policy_tests
