// Hostile pages and pictures on the product site, opened in the real program as a diner opens the site from About
// Us: the app stays up, shows each page (or says it could not), marks a picture it will not draw, and answers its
// automation within a second all the while the page and its picture are worked on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "tests/program/AccountSteps.h"
#include "tests/program/AppProcess.h"
#include "tests/program/ProgramSteps.h"
#include "tests/support/HostileWeb.h"

namespace yumbora {
namespace web_budget_program_test {

using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;

namespace hostile = testing::hostile;

// The site's home page with its picture at `picture` and a link named `name`, by which the test sees it shown.
std::string homeWithPicture(const std::string& picture, const std::string& name) {
  return "<html><head><title>About Yumbora</title></head><body><p><img src=\"" + picture +
         "\" width=\"120\" height=\"120\"></p><p><a href=\"/site/privacy-policy\">" + name + "</a></p></body></html>";
}

// The site's home page styled by `css`, with a link named `name` after `body`.
std::string styledHome(const std::string& css, const std::string& body, const std::string& name) {
  return hostile::page(css, body + "<p><a href=\"/site/privacy-policy\">" + name + "</a></p>");
}

class WebBudgetProgram : public ::testing::Test {
protected:
  void SetUp() override { signInOnFirstRun(folder.path, testing::demoDinerHomeAddress(), "setup.log"); }

  static bool scriptSite(const std::string& serviceUrl, const std::string& path, const std::string& body) {
    return postJsonToStandIn(serviceUrl, "/test-mode/script",
                             Json{{"endpoint", path}, {"status", 200}, {"body_kind", "plain"}, {"body", body}}) == 204;
  }

  // Asks the program, over and over until it has nothing left under way, for what it shows; the slowest answer.
  static double slowestAnswerUntilSettled(AppProcess& app) {
    double slowest = 0;
    for (int probe = 0; probe < 2'000; ++probe) {
      for (const Json& request : {Json{{"command", "wait"}, {"identifier", "WebKitView"}, {"timeout", 1}},
                                  Json{{"command", "settle"}, {"timeout", 0}}}) {
        const auto started = std::chrono::steady_clock::now();
        const auto answer = app.command(request);
        slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        if (request["command"] == "wait") EXPECT_TRUE(answeredOk(answer)) << screenDump(app);
        if (request["command"] == "settle" && answeredOk(answer)) return slowest;
      }
    }
    ADD_FAILURE() << "the program never settled";
    return slowest;
  }

  testing::ProgramFolder folder{"yumbora-web-budget-program-"};
};

TEST_F(WebBudgetProgram, HostilePagesAndPicturesLeaveTheAppAnsweringAndShowWhatTheyCan) {
  struct Case {
    const char* name;
    std::string home;
    std::string picture;  // the home page's picture, when it has one
    const char* shown;    // what the diner sees: the page's link, or the failure
  };
  const std::vector<Case> cases{
      {"a picture with a 23 x 23 convolution", "", hostile::svgDocument(hostile::convolution(23)), "Convolution"},
      {"a picture with turbulence of a thousand octaves", "", hostile::svgDocument(hostile::turbulence(1000)),
       "Turbulence"},
      {"a picture whose uses fan out 24 deep", "", hostile::svgDocument(hostile::fanOut(24)), "Fan-out"},
      {"a picture of two thousand masks, which its drawing process takes past its deadline", "",
       hostile::svgDocument(hostile::masks(2'000, 4'000), 4'000), "Masks"},
      {"a picture of a text of a million characters", "", hostile::svgDocument(hostile::longText(1'000'000)), "Text"},
      {"a page with a selector of 5,000 combinators",
       styledHome(hostile::longSelector(5'000) + " { color: red }", hostile::repeated("<p>x</p>", 100), "Combinators"),
       "", "Combinators"},
      {"a page with :not() 20,000 deep",
       styledHome("p" + hostile::nestedNot(20'000, ".x") + " { color: red }", "", "Not"), "", "Not"},
      {"a page of 25,000 rules over 7,000 elements", hostile::manyRulesPage(), "", "web.failure"},
  };
  auto app = startApp(folder.path, "web-budget.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "home.all"));
  const auto serviceUrl = serviceUrlOf(*app);
  ASSERT_TRUE(serviceUrl);
  ASSERT_NO_FATAL_FAILURE(testing::account_steps::openSettingsRow(*app, "aboutUs", "AboutUsView"));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    // A picture at an address of its own each time, so none is taken from an earlier case.
    const std::string picture = "/site/picture-" + std::to_string(i) + ".svg";
    ASSERT_TRUE(scriptSite(*serviceUrl, "/site", c.picture.empty() ? c.home : homeWithPicture(picture, c.shown)))
        << c.name;
    if (!c.picture.empty()) ASSERT_TRUE(scriptSite(*serviceUrl, picture, c.picture)) << c.name;
    ASSERT_TRUE(tap(*app, "identifier", "aboutUs.row.Visit Our Website")) << c.name;
    const double slowest = slowestAnswerUntilSettled(*app);
    EXPECT_LT(slowest, 1.0) << c.name << ": the slowest answer while the page and its picture were worked on";
    RecordProperty(std::string("slowest answer, ") + c.name, std::to_string(slowest));
    EXPECT_TRUE(waitFor(*app, "identifier", c.shown)) << c.name << "\n" << screenDump(*app);
    ASSERT_TRUE(tap(*app, "identifier", "webPage.back")) << c.name;
    ASSERT_TRUE(waitFor(*app, "identifier", "AboutUsView")) << c.name;
  }
  ASSERT_TRUE(testing::quitAndExit(*app));
}

}  // namespace web_budget_program_test
}  // namespace yumbora
