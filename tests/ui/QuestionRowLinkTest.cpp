/*
 * Follows links from the HTML reader to a tap on the screen. The reader must attach the address to
 * the right runs, and the text view must recognise a tap on them without opening anything by
 * itself. To prove that nothing opens, the fixture watches two ways out, the environment's openURL
 * action and the application's list of opened addresses. Taps are aimed by searching the laid-out
 * view for the link, so the tests do not depend on exact text positions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/uikit/Application.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/HtmlText.h"
#include "ui/QuestionRow.h"

namespace yumbora {
namespace question_row_link_test {

using namespace platform::ui;
using testing_support::Window;

std::shared_ptr<QuestionModel> question(std::string answer) {
  return std::make_shared<QuestionModel>(QuestionModel{.question = "Need help?", .answer = std::move(answer)});
}

// The spaces around the first address are trimmed. The bold word splits that link into two runs,
// and both have to carry the address, or part of the link would be dead. An anchor without an
// address is ordinary text, so it joins the space before it as " plain".
TEST(HtmlTextLinks, AnchorsCarryTheirAddressUnderlinedInLinkBlue) {
  const auto read = htmlToAttributedString(
      "<p>Read <a href=\" https://example.com/help \">our <b>guide</b></a> or "
      "<a href=\"mailto:help@example.com\" style=\"color:#00ff00\">mail us</a> <a>plain</a></p>");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->plainText(), "Read our guide or mail us plain");
  std::vector<std::pair<std::string, std::optional<std::string>>> links;
  for (const auto& run : read->runs) links.emplace_back(run.text, run.link);
  using Links = decltype(links);
  EXPECT_EQ(links, (Links{{"Read ", std::nullopt},
                          {"our ", "https://example.com/help"},
                          {"guide", "https://example.com/help"},
                          {" or ", std::nullopt},
                          {"mail us", "mailto:help@example.com"},
                          {" plain", std::nullopt}}));
  EXPECT_TRUE(read->runs[1].underline);
  EXPECT_EQ(read->runs[1].color, Color::hex(0x0000ee));
  EXPECT_EQ(read->runs[4].color, Color::hex(0x00ff00)) << "the anchor's own colour wins";
}

// The answer's text view on screen, and the point (in its own coordinates) of the first character of `text`.
struct ShownAnswer {
  std::shared_ptr<uikit::TextView> view;
  // Scans the view row by row in steps of 2 points and stops at the first hit, which is the link's
  // top left. The argument is compared with the link's address, not with the words shown. The
  // extra point in x moves the result off the very edge.
  Point pointOf(const std::string& text) const {
    for (double y = 1; y < view->frame().height(); y += 2)
      for (double x = 1; x < view->frame().width(); x += 2) {
        auto link = view->linkAt({x, y});
        if (link && *link == text) return {x + 1, y};
      }
    // Lies outside the view, so a caller can recognise a failed search by a negative x.
    return {-1, -1};
  }
};

// Goes through the nodes until one represents a platform text view. With none, the returned answer
// has a null view, which show() asserts against.
ShownAnswer answerIn(const Window& w) {
  for (Node* n : w.host.findAll([](const Node&) { return true; }))
    if (auto view = std::dynamic_pointer_cast<uikit::TextView>(uikit::representedView(*n))) return {view};
  return {};
}

const char* const kAnswer =
    "<p>See <a href=\"https://example.com/help\">the guide</a> or <a href=\"tel:+441234567890\">call</a>.</p>";

class AnswerLinks : public ::testing::Test {
protected:
  // The shared application outlives a single test, so its list is emptied before and after.
  AnswerLinks() { uikit::Application::shared().clearOpenedURLs(); }
  ~AnswerLinks() override { uikit::Application::shared().clearOpenedURLs(); }
  void show(AnyView view) {
    w.show(view.environment([opened = opened](EnvironmentValues& e) {
      // Replaces the action with one that records, so an attempt to open a link through the
      // environment leaves a trace. The list is shared because the closure may live as long as the
      // view.
      e.openURL = OpenURLAction{[opened](const std::string& url) { opened->push_back(url); }};
    }));
    answer = answerIn(w);
    ASSERT_NE(answer.view, nullptr);
  }
  Window w;
  std::shared_ptr<std::vector<std::string>> opened = std::make_shared<std::vector<std::string>>();
  ShownAnswer answer;
};

TEST_F(AnswerLinks, TappedLinkInTheQuestionRowOpensNothing) {
  show(ExplandebleButtonView(question(kAnswer), "", true));
  const Point link = answer.pointOf("https://example.com/help");
  ASSERT_GE(link.x, 0) << "the link is drawn in the answer";
  // Without this check the test could pass by missing the link, and the empty lists below would
  // mean nothing.
  EXPECT_TRUE(answer.view->tapLink(link)) << "the tap lands on a link";
  EXPECT_TRUE(opened->empty());
  EXPECT_TRUE(uikit::Application::shared().openedURLs().empty());
}

TEST_F(AnswerLinks, TextViewReportsTappedLinksToItsClosureOnly) {
  auto reported = std::make_shared<std::vector<std::string>>();
  show(TextView(kAnswer, [reported](const std::string& url) { reported->push_back(url); }));
  EXPECT_TRUE(answer.view->tapLink(answer.pointOf("https://example.com/help")));
  EXPECT_TRUE(answer.view->tapLink(answer.pointOf("tel:+441234567890")));
  // Same height as the link but 2 points from the left, where the line begins with ordinary words.
  // The tap must be declined, and nothing may be added to the reported list.
  EXPECT_FALSE(answer.view->tapLink({2, answer.pointOf("https://example.com/help").y})) << "on \"See\"";
  EXPECT_EQ(*reported, (std::vector<std::string>{"https://example.com/help", "tel:+441234567890"}));
  EXPECT_TRUE(opened->empty()) << "the platform never opens the link itself";
  EXPECT_TRUE(uikit::Application::shared().openedURLs().empty());
}

}  // namespace question_row_link_test
}  // namespace yumbora
