/*
 * Asks a running service over HTTP for the pages, badges and logo under /site and checks the
 * status, the content type and a piece of the body. One test scripts an answer for a page, so the
 * service has to send that one first and its own page afterwards. The last follows a restaurant's
 * rating from the API to the badge it names on the same service.
 */
#include "ServiceFixture.h"

namespace standin::testing {
namespace product_site_tests {

class ProductSiteTest : public ServiceTest {
protected:
  void SetUp() override { startService(); }
};

TEST_F(ProductSiteTest, TheSitesPagesAndBadgesAreHtmlAndEverythingElseUnderItIsNotFound) {
  struct Case {
    const char* path;
    int status;
    const char* contentType;
    const char* holds;
  };
  const std::vector<Case> cases{
      {"/site", 200, "text/html; charset=utf-8", "<h1>About Yumbora</h1>"},
      {"/site/privacy-policy", 200, "text/html; charset=utf-8", "<ol>"},
      {"/site/terms-and-conditions", 200, "text/html; charset=utf-8", "<h1>Terms and Conditions</h1>"},
      {"/site/hygiene-rating/0", 200, "text/html; charset=utf-8", "Urgent improvement necessary"},
      {"/site/hygiene-rating/5", 200, "text/html; charset=utf-8", "Very good"},
      {"/site/logo.svg", 200, "image/svg+xml", "<svg"},
      {"/site/hygiene-rating/6", 404, "text/html; charset=utf-8", "Not found"},
      {"/site/hygiene-rating/-1", 404, "text/html; charset=utf-8", "Not found"},
      {"/site/../V2/public/quillmere/restaurants/1", 404, "", ""},
      {"/site/nothing", 404, "text/html; charset=utf-8", "Not found"},
  };
  for (const auto& c : cases) {
    auto answer = client->Get(c.path);
    ASSERT_TRUE(answer) << c.path;
    EXPECT_EQ(answer->status, c.status) << c.path;
    // An empty contentType skips this check, and an empty holds is found at position 0 of whatever
    // body comes, so the path with ".." in it is held to its 404 alone.
    if (*c.contentType) EXPECT_EQ(answer->get_header_value("Content-Type"), c.contentType) << c.path;
    EXPECT_NE(answer->body.find(c.holds), std::string::npos) << c.path;
  }
}

TEST_F(ProductSiteTest, AScriptedAnswerStandsInForASitePageAsOftenAsItIsToldTo) {
  ScriptedAnswer down;
  down.status = 503;
  down.body = R"({"message":"The site is resting."})";
  down.times = 1;
  service->testScript().set("/site/privacy-policy", down);
  struct Case {
    int status;
    const char* holds;
  };
  // The order of the cases matters: times is 1, so the first request uses up the scripted 503 and
  // the second gets the page itself.
  for (const auto& c : std::vector<Case>{{503, "The site is resting."}, {200, "<h1>Privacy Policy</h1>"}}) {
    auto answer = client->Get("/site/privacy-policy");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status);
    EXPECT_NE(answer->body.find(c.holds), std::string::npos) << answer->body;
  }
}

TEST_F(ProductSiteTest, ARestaurantsHygieneRatingNamesItsBadgeOnThisService) {
  auto reply = get(api("restaurants/1"));
  ASSERT_EQ(reply.status, 200);
  EXPECT_EQ(reply.json["food_rating"], service->baseUrl() + "/site/hygiene-rating/4");
  auto badge = client->Get("/site/hygiene-rating/4");
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->status, 200);
}

}  // namespace product_site_tests
}  // namespace standin::testing
