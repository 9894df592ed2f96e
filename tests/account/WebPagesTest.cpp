// The in-app web page and the about-us screen against the stand-in, which serves the product site.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/AboutUsView.h"
#include "account/WebKitView.h"
#include "network/ProductWebSite.h"
#include "network/StoredValues.h"
#include "platform/net/URLSession.h"
#include "platform/services/ExternalOpener.h"
#include "tests/support/ScreenTest.h"

namespace yumbora {
namespace web_pages_test {

using platform::ui::AnyView;

class WebPages : public testing::ScreenTest {
protected:
  WebPages() : ScreenTest("yumbora-web-pages-test") {}
  void SetUp() override {
    ScreenTest::SetUp();
    // A fatal failure in the base set-up returns only from that function, so it is checked here
    // before `service` is used.
    if (HasFatalFailure()) return;
    // Must happen before a screen is built, since the about-us rows take their addresses from it.
    ProductWebSite::setURL(service->baseUrl() + "/site");
  }
  void TearDown() override {
    // Done before the base tear-down, so that this test's service address does not carry over into
    // a later test.
    ProductWebSite::setURL("");
    ScreenTest::TearDown();
  }
  // The page shown with a presentation mode that counts how often it was closed.
  void showPage(const std::string& address) {
    // A new id for each call gives the page a new identity, so a second page in the same test
    // starts with fresh state instead of inheriting the first one's.
    show(AnyView(WebKitView(address, true)).id(++shown).environment([this](platform::ui::EnvironmentValues& env) {
      env.presentationMode.isPresented = true;
      // Captures `this`, so the fixture must outlive the shown view.
      env.presentationMode.dismissAction = [this] { ++closed; };
    }));
  }
  // Looks at all requests of the session, not just the page's. It is also true for a page that
  // never sent one, so tests expecting a document check for "web.document" as well.
  bool pageSettled() { return platform::net::URLSession::requestsUnderWay() == 0 && !shows("account.progress"); }
  long long shown = 0;
  int closed = 0;
};

TEST_F(WebPages, AboutUsOpensTheSitesHomePageAndItsPrivacyPolicyFromEveryOtherRow) {
  const std::string site = service->baseUrl() + "/site";
  struct Case {
    const char* row;
    std::string address;
  };
  // Only the first row leads to the home page; the other three share the privacy policy's address.
  const std::vector<Case> cases{{"Visit Our Website", site},
                                {"Privacy Policy", site + "/privacy-policy"},
                                {"Terms & Conditions", site + "/privacy-policy"},
                                {"Copyright", site + "/privacy-policy"}};
  show(AnyView(AboutUsView()));
  ASSERT_TRUE(waitFor("AboutUsView"));
  EXPECT_TRUE(showsText("About Us"));
  for (const auto& c : cases) {
    // Emptied for each row, so that a size of 1 and the last entry belong to this tap; otherwise
    // the second row would find two entries.
    coordinator->path = {};
    ASSERT_TRUE(host->tapIdentifier(std::string("aboutUs.row.") + c.row)) << c.row;
    ASSERT_EQ(coordinator->path->size(), 1u) << c.row;
    EXPECT_EQ(coordinator->path->back().kind(), PageCase::webkitview);
    const auto* payload = coordinator->path->back().as<page::WebKit>();
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->url, c.address) << c.row;
  }
}

TEST_F(WebPages, ThePageLoadsAndGreetsTheDiner) {
  showPage(service->baseUrl() + "/site/privacy-policy");
  ASSERT_TRUE(waitUntil([&] { return shows("web.document") && pageSettled(); }));
  EXPECT_TRUE(showsText("Hi ")) << "nobody signed in";
  auto user = UserModel{};
  user.firstName = "Priya";
  StoredValues::setUserData(user);
  // Shown again after the user is stored, to see the greeting pick up the first name.
  showPage(service->baseUrl() + "/site");
  ASSERT_TRUE(waitUntil([&] { return shows("web.document") && pageSettled(); }));
  EXPECT_TRUE(showsText("Hi Priya"));
  ASSERT_TRUE(host->tapIdentifier("webPage.back"));
  EXPECT_EQ(closed, 1);
}

TEST_F(WebPages, APageThatFailsShowsWhyAndBackStillCloses) {
  struct Case {
    std::string address;
    bool message;  // a failed answer says why; an address that may not load shows a blank page
  };
  const std::vector<Case> cases{
      {service->baseUrl() + "/site/privacy-policy", true}, {"file:///etc/hostname", false}, {"", false}};
  for (const auto& c : cases) {
    // The counter is shared by all cases, so it starts again at 0 and one tap must bring it to
    // exactly 1.
    closed = 0;
    if (c.message) {
      standin::ScriptedAnswer refusal;
      refusal.status = 503;
      refusal.body = R"({"message":"The site is resting."})";
      // One use is enough for this single load; the answer has to be scripted before the page is
      // shown.
      refusal.times = 1;
      service->testScript().set("/site/privacy-policy", refusal);
    }
    showPage(c.address);
    ASSERT_TRUE(waitUntil([&] { return pageSettled(); })) << c.address;
    // Compared with the case's flag instead of just expected, so the blank cases also prove that
    // neither text appears.
    EXPECT_EQ(showsText("This page could not be loaded."), c.message) << c.address;
    EXPECT_EQ(showsText("The site is resting."), c.message) << "the site's own words";
    EXPECT_FALSE(shows("web.document"));
    ASSERT_TRUE(host->tapIdentifier("webPage.back")) << c.address;
    EXPECT_EQ(closed, 1) << c.address;
  }
}

TEST_F(WebPages, TheSitesLinksStayInsideLeaveThroughTheOpenerOrGoNowhere) {
  struct Case {
    const char* link;
    std::vector<std::string> openedOutside;
    const char* pageAfter;  // the document's title once the tap has been answered
  };
  // One link of each kind: the first changes the page, the second goes to the opener and leaves
  // the page as it was, and the third does neither.
  const std::vector<Case> cases{
      {"Terms and Conditions", {}, "title=Terms and Conditions"},
      {"Partner with us", {"https://partners.yumbora-kitchens.test/join"}, "title=About Yumbora"},
      {"Say hello", {}, "title=About Yumbora"},
  };
  auto& opener = platform::services::ExternalOpener::shared();
  // Gives an empty string while no document is there, so it can be polled during loading.
  auto title = [&] {
    auto* node = host->findType("WebDocument");
    return node && node->primitive() ? node->primitive()->describe(*node) : std::string();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    // The opener is shared and remembers addresses; without this the third link would still see
    // the partner address from the second.
    opener.forgetOpened();
    showPage(service->baseUrl() + "/site");
    ASSERT_TRUE(waitUntil([&] { return shows("web.document") && pageSettled(); }));
    ASSERT_TRUE(host->tapIdentifier(c.link));
    ASSERT_TRUE(waitUntil([&] { return title() == c.pageAfter && pageSettled(); })) << title();
    EXPECT_EQ(opener.opened(), c.openedOutside);
  }
  opener.forgetOpened();
}

}  // namespace web_pages_test
}  // namespace yumbora
