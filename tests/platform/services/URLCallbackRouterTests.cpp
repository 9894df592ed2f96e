/*
 * Checks the order in which a returned URL is offered: first to the payment client, then, if that
 * declines, to the sign-in client, with open() telling whether either took it.
 */
#include <gtest/gtest.h>

#include "platform/services/URLCallbackRouter.h"

namespace platform::services {
namespace url_callback_router_tests {

TEST(URLCallbackRouterTest, APaymentReturnNeverReachesTheSignInClient) {
  URLCallbackRouter router;
  EXPECT_FALSE(router.open("quillmere://payment.success")) << "no client has registered yet";

  std::vector<std::string> payment, signIn;
  router.setPaymentHandler([&](const std::string& url) {
    payment.push_back(url);
    return url.starts_with("quillmere://payment");
  });
  EXPECT_FALSE(router.open("com.googleusercontent.apps.x:/oauth")) << "the payment client declines; no sign-in yet";
  router.setSignInHandler([&](const std::string& url) {
    signIn.push_back(url);
    return url.starts_with("com.googleusercontent");
  });

  struct Case {
    const char* url;
    bool handled;
    std::size_t signInCalls;
  };
  // The sign-in count runs on across the cases: the payment URL leaves it at 0, and the two URLs
  // that payment declines raise it to 1 and 2.
  for (auto c : {Case{"quillmere://payment.success", true, 0}, Case{"com.googleusercontent.apps.x:/oauth", true, 1},
                 Case{"https://www.yumbora.test/elsewhere", false, 2}}) {
    EXPECT_EQ(router.open(c.url), c.handled) << c.url;
    EXPECT_EQ(signIn.size(), c.signInCalls) << c.url;
  }
  // One call from before the sign-in client was set, and three from the cases.
  EXPECT_EQ(payment.size(), 4u) << "the payment client is always asked first";
}

}  // namespace url_callback_router_tests
}  // namespace platform::services
