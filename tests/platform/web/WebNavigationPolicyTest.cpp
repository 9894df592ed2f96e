/*
 * Checks the rules a web view follows for addresses: whether to load a page, hand it to the
 * outside or refuse it, how a link resolves against its page, and what counts as an origin. Each
 * table row is one address with its expected result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/WebNavigationPolicy.h"

namespace platform::web {
namespace web_navigation_policy_test {

TEST(WebNavigationPolicy, AllowedOriginsLoadOtherSecurePagesLeaveAndTheRestIsRefused) {
  // The second entry carries a path, yet /site on the same host and port loads: only the origin of
  // an entry counts.
  WebNavigationPolicy policy{{"https://www.yumbora.test", "http://127.0.0.1:8780/V2/public/quillmere/"}};
  struct Case {
    const char* address;
    NavigationDecision decision;
  };
  // Port 443 is the default for https and host names ignore case, so those forms still match.
  // Another port is another origin, and plain http is refused even for a listed host.
  const std::vector<Case> cases{
      {"https://www.yumbora.test/privacy-policy", NavigationDecision::Load},
      {"https://www.yumbora.test:443/", NavigationDecision::Load},
      {"https://WWW.YUMBORA.TEST/terms", NavigationDecision::Load},
      {"http://127.0.0.1:8780/site", NavigationDecision::Load},
      {"https://partners.yumbora-kitchens.test/join", NavigationDecision::OpenOutside},
      {"https://www.yumbora.test:8443/", NavigationDecision::OpenOutside},
      {"http://www.yumbora.test/", NavigationDecision::Refuse},
      {"http://127.0.0.1:9999/site", NavigationDecision::Refuse},
      {"http://example.test/", NavigationDecision::Refuse},
      {"file:///etc/passwd", NavigationDecision::Refuse},
      {"javascript:alert(1)", NavigationDecision::Refuse},
      {"data:text/html,<p>hi</p>", NavigationDecision::Refuse},
      {"mailto:help@yumbora.test", NavigationDecision::Refuse},
      {"", NavigationDecision::Refuse},
      {"not an address", NavigationDecision::Refuse},
  };
  for (const auto& c : cases) EXPECT_EQ(policy.decide(c.address), c.decision) << c.address;
}

TEST(WebNavigationPolicy, LinksResolveAgainstThePageTheyAreOn) {
  struct Case {
    const char* base;
    const char* reference;
    const char* resolved;
  };
  // In the third case "b" is dropped from /a/b and ".." then leaves /a/, which gives /c. Addresses
  // with their own scheme come back unchanged, even ones the policy refuses.
  const std::vector<Case> cases{
      {"http://127.0.0.1:8780/site", "/site/privacy-policy", "http://127.0.0.1:8780/site/privacy-policy"},
      {"http://127.0.0.1:8780/site/", "terms-and-conditions", "http://127.0.0.1:8780/site/terms-and-conditions"},
      {"https://www.yumbora.test/a/b", "../c", "https://www.yumbora.test/c"},
      {"https://www.yumbora.test/a", "https://other.test/x", "https://other.test/x"},
      {"https://www.yumbora.test/a", "javascript:alert(1)", "javascript:alert(1)"},
      {"https://www.yumbora.test/a", "FILE:///etc/hosts", "FILE:///etc/hosts"},
  };
  // A failed resolution becomes a text that equals no expected address.
  for (const auto& c : cases)
    EXPECT_EQ(resolveAddress(c.base, c.reference).value_or("(none)"), c.resolved) << c.reference;
  EXPECT_EQ(originOf("https://www.yumbora.test:443/x?y"), "https://www.yumbora.test");
  EXPECT_EQ(originOf("http://127.0.0.1:8780/site"), "http://127.0.0.1:8780");
  EXPECT_FALSE(originOf("file:///x"));
}

}  // namespace web_navigation_policy_test
}  // namespace platform::web
