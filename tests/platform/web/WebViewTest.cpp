// The web view showing the stand-in's product site: pages drawn as the references show them, links followed
// inside the site or handed out, failures shown with their message, and scripts never run.
#include <gtest/gtest.h>

#include "platform/foundation/DispatchQueue.h"

#include <chrono>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/net/URLSession.h"
#include "platform/ui/UI.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/views/TextStyle.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/WebView.h"
#include "service/Service.h"
#include "tests/platform/foundation/TemporaryFolder.h"
#include "tests/support/HostQueries.h"
#include "tests/support/HostileWeb.h"
#include "tests/support/ReferenceImage.h"

namespace platform::web {
namespace web_view_test {

using namespace platform::ui;

// Runs web pages through the web view against a service started for each test, and reads what came
// out. A fixture test calls showPage, waits until settled() holds, then checks the document's
// title, the writes to the loading flag and the addresses handed to the opener. Those records live
// in the fixture and are cleared before a tap whose own effect is to be counted. Answers scripted
// on the service must be set before the page that meets them is shown. The last two tests need
// neither service nor host: they lay out an HtmlDocument directly and read its drawing commands or
// its text.
class WebViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    foundation::RunLoop::main().bindToCurrentThread();
    standin::ServiceOptions options;
    options.dataDir = folder.path() / "service";
    options.testMode = true;
    options.passwordIterations = 1000;
    service = std::make_unique<standin::Service>(std::move(options));
    service->start();
    ResourceCatalog::install();
    installPngWriting();
    host = std::make_unique<TestHost>();
  }
  // The host goes first, so its web view is gone before the service it loads from. Installing null
  // then drops the process-wide asset catalog and image provider, which would otherwise stay in
  // place for the next test.
  void TearDown() override {
    host.reset();
    service.reset();
    AssetCatalog::install(nullptr);
    ImageProvider::install(nullptr);
  }

  // Has no trailing "/", so a path added to it brings its own, as in site() + "/privacy-policy";
  // adding nothing gives the home page.
  std::string site() const { return service->baseUrl() + "/site"; }
  // The opener writes into this fixture, so the view holding these options must not outlive it;
  // TearDown drops the host while the fixture's members still stand.
  WebViewOptions options(bool interactive = true) {
    return WebViewOptions{.policy = {{site()}},
                          .interactionEnabled = interactive,
                          .openOutside = [this](const std::string& address) { openedOutside.push_back(address); }};
  }
  // Shows `address` in a web view the size of the window, its loading flag first set as every caller sets it;
  // each change of the flag is written down.
  void showPage(const std::string& address, WebViewOptions with, const std::string& html = "") {
    // Assigned directly and not through the binding, so flagChanges holds only later writes
    // through it. It also keeps settled() false until the new view clears the flag; after an
    // earlier page the flag would still be false and a wait could end too soon.
    loading = true;
    flagChanges.clear();
    Binding<bool> flag([this] { return loading; },
                       [this](bool value) {
                         loading = value;
                         // Every write counts, even one that repeats the value, so a comparison
                         // with {true, false} also rules out a doubled raise or clear.
                         flagChanges.push_back(value);
                       });
    // A new identity each time, so each page is a web view of its own.
    host->show(AnyView(WebView(address, html, flag, std::move(with))).id(++shownPages));
  }
  // The result tells whether `done` came true within the time. Where a test expects nothing to
  // happen it ignores the result and lets the checks that follow decide.
  bool waitUntil(const std::function<bool()>& done) {
    return yumbora::testing::waitOnHost(*host, done, std::chrono::seconds(15));
  }
  // Nothing left to come: no page or picture on its way, nothing queued.
  bool settled() {
    // The flag speaks for the page alone, so requests, background work and the main loop's queue
    // are asked as well. Those three are counted for the whole process, not for this view, so work
    // left over from an earlier page holds the wait too.
    return !loading && net::URLSession::requestsUnderWay() == 0 && foundation::DispatchQueue::backgroundWork() == 0 &&
           foundation::RunLoop::main().pendingWork() == 0;
  }
  bool showsDocument() const { return host->findIdentifier("web.document") != nullptr; }
  // Gives an empty string while no document is on screen, so a wait can compare titles from the
  // start without checking for a node first.
  std::string documentDescription() const {
    auto* node = host->findType("WebDocument");
    return node && node->primitive() ? node->primitive()->describe(*node) : "";
  }

  // Declared before the service, so it is destroyed after it: the service's data folder lies
  // inside.
  TemporaryFolder folder;
  std::unique_ptr<standin::Service> service;
  std::unique_ptr<TestHost> host;
  bool loading = true;
  // Raised before each use, so the first page has identity 1 and no two pages of a test share one.
  long long shownPages = 0;
  std::vector<bool> flagChanges;
  std::vector<std::string> openedOutside;
};

TEST_F(WebViewTest, TheSitesPagesAreDrawnWithTheirHeadingsListsLinksAndPicture) {
  struct Case {
    const char* path;
    const char* title;
    const char* reference;
  };
  const std::vector<Case> cases{{"", "About Yumbora", "about-us.png"},
                                {"/privacy-policy", "Privacy Policy", "privacy-policy.png"}};
  for (const auto& c : cases) {
    showPage(site() + c.path, options());
    ASSERT_TRUE(waitUntil([&] { return showsDocument() && settled(); })) << c.path;
    EXPECT_EQ(documentDescription(), std::string("title=") + c.title);
    // There is an entry to read here: showPage sets the flag to true without recording it, and
    // settled() needs it false, which takes a write through the binding.
    EXPECT_EQ(flagChanges.back(), false);
    yumbora::testing::expectMatchesReference(
        *host, 1, yumbora::testing::referenceFolder("platform/web/reference") / c.reference, "web-");
  }
}

using yumbora::testing::hostile::repeated;

// The site's logo as a document the app will not draw: refused for what it asks before it is drawn, or stopped by
// its drawing process's deadline. The page is shown with the logo's room marked "Picture not shown".
TEST_F(WebViewTest, APictureTheAppWillNotDrawLeavesItsRoomMarkedOnTheShownPage) {
  // Only the opening tag, so each case that uses it must close the svg element itself. The xlink
  // namespace is declared for the `use` elements of the fan-out.
  const std::string head = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink")"
                           R"( width="120" height="120">)";
  // Each group uses the one below it twice, so g1 draws 2 rectangles, g2 draws 4 and g24 draws
  // 2^24, or 16,777,216, from a few short lines. The defs element opened here is closed in the
  // case itself.
  std::string fanOut = R"(<defs><g id="g0"><rect width="4" height="4"/></g>)";
  for (int i = 1; i <= 24; ++i)
    fanOut += "<g id=\"g" + std::to_string(i) + "\">" +
              repeated("<use xlink:href=\"#g" + std::to_string(i - 1) + "\"/>", 2) + "</g>";
  struct Case {
    const char* name;
    std::string logo;
  };
  // The literals with the svg delimiter hold a bracket followed by a quote, as in url(#f)", which
  // would end a plain raw string early. The sizes follow from the repeats: 23 * 23 is 529 kernel
  // values, and 333,334 times three characters is 1,000,002.
  const std::vector<Case> cases{
      {"a 23 x 23 convolution, on which librsvg panics",
       head + R"(<filter id="f"><feConvolveMatrix order="23" kernelMatrix=")" + repeated("1 ", 23 * 23) +
           R"svg("/></filter><rect width="120" height="120" filter="url(#f)"/></svg>)svg"},
      {"turbulence of a thousand octaves",
       head + R"svg(<filter id="f"><feTurbulence baseFrequency="0.05" numOctaves="1000"/></filter>)svg" +
           R"svg(<rect width="120" height="120" filter="url(#f)"/></svg>)svg"},
      {"uses fanning out 24 deep", head + fanOut + R"(</defs><use xlink:href="#g24"/></svg>)"},
      {"a text of a million characters", head + "<text y=\"20\">" + repeated("ab ", 333'334) + "</text></svg>"},
      {"two thousand masks over a picture of 4,000 points square, within the caps, which its drawing process takes "
       "past its deadline",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="4000" height="4000"><mask id="m">)"
       R"(<rect width="4000" height="4000" fill="#FFFFFF"/></mask>)" +
           repeated(R"svg(<rect width="4000" height="4000" mask="url(#m)"/>)svg", 2'000) + "</svg>"},
  };
  for (const auto& c : cases) {
    standin::ScriptedAnswer logo;
    logo.kind = standin::ScriptedAnswer::BodyKind::Plain;
    logo.body = c.logo;
    // Only the logo's address is scripted; the page around it is still the service's own.
    service->testScript().set("/site/logo.svg", logo);
    showPage(site(), options());
    ASSERT_TRUE(waitUntil([&] { return showsDocument() && settled(); })) << c.name;
    EXPECT_EQ(documentDescription(), "title=About Yumbora") << c.name;
    // One reference serves all the cases: the page must look the same whatever the reason the logo
    // was not drawn.
    yumbora::testing::expectMatchesReference(
        *host, 1, yumbora::testing::referenceFolder("platform/web/reference") / "about-us-picture-not-shown.png",
        "web-");
  }
}

TEST_F(WebViewTest, ALinkInsideTheSiteIsFollowedWithTheLoadingFlagUpUntilItsPageIsIn) {
  showPage(site(), options());
  ASSERT_TRUE(waitUntil([&] { return showsDocument() && settled(); }));
  // The first page has settled, so what is recorded from here on comes from the tap.
  flagChanges.clear();
  ASSERT_TRUE(host->tapIdentifier("Privacy Policy"));
  // Waits for the new title, because the old document is still on screen right after the tap and
  // showsDocument() would be met by it.
  ASSERT_TRUE(waitUntil([&] { return documentDescription() == "title=Privacy Policy" && settled(); }));
  EXPECT_EQ(flagChanges, (std::vector<bool>{true, false}));
  // A relative link of the next page leads back.
  ASSERT_TRUE(host->tapIdentifier("Back to About Yumbora"));
  ASSERT_TRUE(waitUntil([&] { return documentDescription() == "title=About Yumbora" && settled(); }));
  // The home page is opened without a trailing "/", as About Us opens it: its terms link stays on the site.
  ASSERT_TRUE(host->tapIdentifier("Terms and Conditions"));
  ASSERT_TRUE(waitUntil([&] { return documentDescription() == "title=Terms and Conditions" && settled(); }))
      << documentDescription();
  // Never cleared in this test, so it covers all three links followed.
  EXPECT_TRUE(openedOutside.empty());
}

TEST_F(WebViewTest, LinksOffTheSiteGoToTheOpenerOrNowhereAndThePageStays) {
  struct Case {
    const char* link;
    std::vector<std::string> opened;
  };
  const std::vector<Case> cases{
      {"Partner with us", {"https://partners.yumbora-kitchens.test/join"}}, {"Say hello", {}},  // javascript:
  };
  for (const auto& c : cases) {
    showPage(site(), options());
    ASSERT_TRUE(waitUntil([&] { return showsDocument() && settled(); }));
    openedOutside.clear();
    flagChanges.clear();
    ASSERT_TRUE(host->tapIdentifier(c.link)) << c.link;
    // No change is the expected outcome, so there is no event to wait for; this lets the host work
    // off what the tap may have queued.
    waitUntil([&] { return settled(); });
    EXPECT_EQ(openedOutside, c.opened) << c.link;
    EXPECT_EQ(documentDescription(), "title=About Yumbora") << c.link;
    // Not even a raise and a clear: the tap must not begin a load in this view.
    EXPECT_TRUE(flagChanges.empty()) << c.link;
  }
}

TEST_F(WebViewTest, APageThatFailsToLoadSaysWhyInTheSitesWordsAndTheLoadingFlagClears) {
  struct Case {
    std::string address;
    int status;        // a scripted refusal of the address; 0: none
    std::string body;  // its body
    std::string message;
  };
  // Port 1 on loopback: nobody answers there.
  // 25,000 rules over 7,000 elements, which the layout engine would match for minutes.
  std::string rules, elements;
  // Only the first 3,500 of these classes occur in the page, yet matching each rule against each
  // element would take 25,000 * 7,000, or 175 million, tries.
  for (int i = 0; i < 25'000; ++i) rules += "div.c" + std::to_string(i) + " span { margin: 1px }\n";
  for (int i = 0; i < 3'500; ++i) elements += "<div class=\"c" + std::to_string(i) + "\"><span>item</span></div>";
  // The cases differ in where the words come from: a JSON body's own message is shown, a body
  // without one gives way to a sentence with the status, and a page that arrives with status 200
  // can still fail for its complexity. The last message stops at the colon because only the start
  // of the text is compared.
  const std::vector<Case> cases{
      {site() + "/privacy-policy", 503, R"({"message":"The site is resting."})", "The site is resting."},
      {site() + "/privacy-policy", 200,
       "<html><head><style>" + rules + "</style></head><body>" + elements + "</body></html>",
       "The page could not be shown: it is too complex."},
      {site() + "/privacy-policy", 502, "Bad gateway", "The site did not send this page (status 502)."},
      {"http://127.0.0.1:1/site", 0, "", "The page could not be loaded: "},
  };
  for (const auto& c : cases) {
    if (c.status) {
      standin::ScriptedAnswer refusal;
      refusal.status = c.status;
      refusal.body = c.body;
      refusal.kind = standin::ScriptedAnswer::BodyKind::Plain;
      refusal.times = 1;
      service->testScript().set("/site/privacy-policy", refusal);
    }
    auto with = options();
    // Lets the last case past the policy, so that it fails at the connection and not because its
    // address is not allowed.
    with.policy.allowedOrigins.push_back("http://127.0.0.1:1");
    showPage(c.address, with);
    ASSERT_TRUE(waitUntil([&] { return host->findIdentifier("web.failure") != nullptr && settled(); })) << c.address;
    EXPECT_TRUE(host->findText("This page could not be loaded.")) << c.address;
    // Searching backwards from position 0 can only match at the start, so this asks whether a
    // node's text begins with the message.
    bool detailShown = !host->findAll([&](const Node& n) {
                              auto text = plainTextOf(n.primitive());
                              return text.rfind(c.message, 0) == 0;
                            })
                            .empty();
    EXPECT_TRUE(detailShown) << c.message;
    // The search minds case, so an address beginning with "http" in the dump does not trip it.
    EXPECT_EQ(host->dump().find("HTTP"), std::string::npos) << c.address;
    EXPECT_FALSE(loading);
    EXPECT_FALSE(showsDocument());
    EXPECT_NE(host->findIdentifier("web.retry"), nullptr) << c.address;
  }
}

TEST_F(WebViewTest, TryAgainLoadsTheFailedPageOnceTheSiteAnswers) {
  standin::ScriptedAnswer refusal;
  refusal.status = 503;
  refusal.body = R"({"message":"The site is resting."})";
  // The refusal is given once: the first load uses it up, and the retry gets the service's own
  // page.
  refusal.times = 1;
  service->testScript().set("/site/privacy-policy", refusal);
  showPage(site() + "/privacy-policy", options());
  ASSERT_TRUE(waitUntil([&] { return host->findIdentifier("web.failure") != nullptr && settled(); }));
  flagChanges.clear();
  ASSERT_TRUE(host->tapIdentifier("web.retry"));
  // The failure view holds no document, so one on screen here must come from the retry.
  ASSERT_TRUE(waitUntil([&] { return showsDocument() && settled(); }));
  EXPECT_EQ(documentDescription(), "title=Privacy Policy");
  EXPECT_EQ(flagChanges, (std::vector<bool>{true, false}));
}

TEST_F(WebViewTest, ASitesOwnPageAboutAMissingPageIsShownAsTheSiteDrewIt) {
  showPage(site() + "/no-such-page", options());
  ASSERT_TRUE(waitUntil([&] { return showsDocument() && settled(); }));
  // The title is the one in the site's own answer, so the view drew that answer instead of its
  // failure message.
  EXPECT_EQ(documentDescription(), "title=Not found");
  EXPECT_FALSE(host->findIdentifier("web.failure"));
  EXPECT_FALSE(loading);
}

TEST_F(WebViewTest, AnAddressThatMayNotLoadEndsTheLoadAtOnceWithoutAPage) {
  for (const char* address : {"", "not an address", "file:///etc/hostname", "javascript:alert(1)"}) {
    showPage(address, options());
    // The flag starts true, so this wait passes only if the view clears it even though it loads
    // nothing.
    ASSERT_TRUE(waitUntil([&] { return settled(); })) << address;
    EXPECT_FALSE(loading) << address;
    EXPECT_FALSE(showsDocument()) << address;
    EXPECT_TRUE(openedOutside.empty()) << address;
  }
}

TEST_F(WebViewTest, AScriptInAPageNeverRuns) {
  // The home page's script would rename the page and go elsewhere; the badge's would replace its content.
  showPage(site(), options());
  ASSERT_TRUE(waitUntil([&] { return showsDocument() && settled(); }));
  EXPECT_EQ(documentDescription(), "title=About Yumbora");
  EXPECT_TRUE(openedOutside.empty());

  const std::string html =
      "<html><head><title>Quiet</title></head><body><p id=\"p\">Plain text</p>"
      "<script>document.getElementById('p').innerHTML = 'scripted'; document.title = 'Loud';</script>"
      "<a href=\"javascript:document.title='Clicked'\">Run</a></body></html>";
  // Markup handed in is shown in place of the page at the address, which is why the title is
  // expected to be "Quiet". The title is the witness: the script element would make it "Loud" and
  // the link "Clicked".
  showPage(site(), options(), html);
  ASSERT_TRUE(waitUntil([&] { return showsDocument() && settled(); }));
  EXPECT_EQ(documentDescription(), "title=Quiet");
  // The link must take the tap, or the unchanged title afterwards would prove nothing about its
  // script.
  ASSERT_TRUE(host->tapIdentifier("Run"));
  waitUntil([&] { return settled(); });
  EXPECT_EQ(documentDescription(), "title=Quiet");
  EXPECT_TRUE(openedOutside.empty());
}

TEST_F(WebViewTest, AHygieneBadgeShownWithoutInteractionTakesNoTaps) {
  showPage(site() + "/hygiene-rating/4", options(false));
  ASSERT_TRUE(waitUntil([&] { return showsDocument() && settled(); }));
  EXPECT_EQ(documentDescription(), "title=Food hygiene rating 4");
  // False means that nothing took the tap, though the page with this link is on screen.
  EXPECT_FALSE(host->tapIdentifier("Find out more"));
  EXPECT_TRUE(openedOutside.empty());
}

TEST(HtmlDocument, TheBlanksBetweenWordsAreAsWideAsTheAppsOwn) {
  HtmlDocument page("<html><body><p>Your name, e-mail address and phone</p></body></html>", "",
                    [](const std::string&) {});
  // Wide enough to keep the sentence on one line, which the gaps below rely on, since they compare
  // x positions only.
  page.layout(390);
  DisplayList list;
  page.paint(list, {0, 0});
  // These point into list.commands, so the list must stay unchanged while they are in use.
  std::vector<const draw::Text*> words;
  for (const auto& command : list.commands)
    if (auto* text = std::get_if<draw::Text>(&command)) words.push_back(text);
  // Each word is a text command of its own with its punctuation, as in "name,", and blanks give
  // none. It asserts, since the loop below would otherwise pass on an empty list without comparing
  // anything.
  ASSERT_EQ(words.size(), 6u);
  // The width a blank adds between two letters: if "a" were 9 wide and "a a" 22, the blank would
  // be 4.
  const double blank = textWidth("a a", Font::system(16)) - 2 * textWidth("a", Font::system(16));
  for (std::size_t i = 1; i < words.size(); ++i) {
    // From the right edge of the word before to the left edge of this one: a word at 16 that is 30
    // wide, followed by one at 50, leaves a gap of 4.
    const double gap = words[i]->origin.x - (words[i - 1]->origin.x + words[i - 1]->layout->size().width);
    EXPECT_NEAR(gap, blank, 0.6) << words[i - 1]->layout->plainText() << " | " << words[i]->layout->plainText();
  }
}

TEST(HtmlDocument, TheVisibleTextLeavesOutScriptsStylesAndTheHead) {
  HtmlDocument document(
      "<html><head><title>T</title><style>p { color: red; }</style></head><body><h1>Heading</h1>"
      "<ul><li>One</li><li>Two</li></ul><script>var hidden = 1;</script><p>End</p></body></html>",
      "http://127.0.0.1/site");
  document.layout(390);
  // Each block's text ends with a line break, the last one's too; the title, the style rules and
  // the script leave no trace, not even an empty line.
  EXPECT_EQ(document.visibleText(), "Heading\nOne\nTwo\nEnd\n");
  EXPECT_GT(document.height(), 0);
}

}  // namespace web_view_test
}  // namespace platform::web
