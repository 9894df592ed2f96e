// What a page's style sheet may cost the layout engine: rules whose selectors the engine would spend gigabytes or
// minutes on are dropped before it reads them, a page whose matching work is past the caps is not laid out at
// all, and a page is built off the main thread with a deadline the app does not wait past.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "config/InputCaps.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/render/DisplayList.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/web/HtmlBounds.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/StyleSheetBounds.h"
#include "platform/web/WebPage.h"
#include "tests/support/HostileWeb.h"

namespace platform::web {
namespace web_page_budget_test {

using yumbora::testing::hostile::page;
using yumbora::testing::hostile::repeated;
namespace hostile = yumbora::testing::hostile;

// The colour the laid-out page draws `text` in, or nothing when it draws no such word.
std::optional<ui::Color> colourOf(const HtmlDocument& document, const std::string& text) {
  ui::DisplayList list;
  document.paint(list, {0, 0});
  for (const auto& command : list.commands)
    if (auto* drawn = std::get_if<ui::draw::Text>(&command); drawn && drawn->layout->plainText() == text)
      return drawn->layout->style().color;
  return std::nullopt;
}

// Each page names "Last" in red through a rule past what the engine can take: shown, the rule is dropped (the word
// keeps its own colour); refused, nothing of the page is laid out.
TEST(PageBudget, HostileStyleSheetsAreDroppedOrThePageRefusedBeforeTheEngineMatchesThem) {
  const std::string red = " { color: #FF0000 }\n";
  const std::string last = "<p class=\"menu\">Last</p>";
  struct Case {
    const char* name;
    std::string html;
    bool refused;
  };
  const std::vector<Case> cases{
      {"a selector of 5,000 sibling combinators (20 KB) that matches the last of 5,001 paragraphs",
       page(hostile::longSelector(5'000) + red, repeated("<p>x</p>", 5'000) + last), false},
      {"a selector of 50,000 combinators (200 KB)", page(hostile::longSelector(50'000) + red, last), false},
      {":not() 20,000 deep (120 KB), which matches as its innermost class does",
       page("p" + hostile::nestedNot(20'000, ".menu") + red, last), false},
      {"a brace inside a string, which another parser would take for the end of its rule",
       page("p.menu { content: \"}\" } p" + repeated(" p", 40) + red, last), false},
      {"25,000 rules over 7,000 elements (881 KB)", hostile::manyRulesPage("p.menu" + red, last), true},
      {"a four-part descendant selector over a page 250 deep, each element trying every chain of its ancestors",
       page("section div div div p" + red, repeated("<div>", 250) + last + repeated("</div>", 250)), true},
  };
  for (const auto& c : cases) {
    HtmlDocument document(c.html, "http://127.0.0.1/site");
    EXPECT_EQ(document.refusal().has_value(), c.refused) << c.name;
    if (c.refused) {
      EXPECT_EQ(document.layout(390), 0) << c.name;
      EXPECT_EQ(document.visibleText(), "") << c.name;
      continue;
    }
    document.layout(390);
    auto colour = colourOf(document, "Last");
    ASSERT_TRUE(colour) << c.name;
    EXPECT_EQ(*colour, ui::Color::rgb(0, 0, 0)) << c.name;
  }
}

// What the layout engine reads of a style sheet: its rules as a browser keeps them, each brace one of a rule's, so
// no parser can split the text into rules other than those counted.
TEST(StyleSheetBounds, AStyleSheetKeepsTheRulesTheEngineCanReadWithinTheCaps) {
  struct Case {
    const char* name;
    std::string css;
    std::string kept;
  };
  const std::vector<Case> cases{
      {"rules as they were", "a > b { color: red }  p.x, q { margin: 0 }",
       "a > b { color: red }\np.x, q { margin: 0 }\n"},
      {"comments left out", "/* x { } */ p { margin: 0 } /* y", "p { margin: 0 }\n"},
      {"a brace in a string drops its rule", "p { content: \"}\" } q { color: red }", "q { color: red }\n"},
      {"a rule that never closes", "q { x: 1 } p { color: red", "q { x: 1 }\n"},
      {"a block inside a block", "p { a { color: red } } q { x: 1 }", "q { x: 1 }\n"},
      {"@media kept one level deep", "@media screen { p { x: 1 } @media print { q { y: 2 } } }",
       "@media screen {\np { x: 1 }\n}\n"},
      {"other at-rules left out", "@import url(a.css); @font-face { font-family: x } p { x: 1 }", "p { x: 1 }\n"},
      {"a selector past the caps drops its whole list", "a, " + repeated("div ", 40) + "p { x: 1 } b { y: 2 }",
       "b { y: 2 }\n"},
      {":not() two deep kept, three deep dropped", "p:not(:not(.a)) { x: 1 } p:not(:not(:not(.a))) { y: 2 }",
       "p:not(:not(.a)) { x: 1 }\n"},
      {"an unfinished string ends the sheet", "q { y: 2 }\np[title=\"a] { x: 1 }\nb { z: 3 }", "q { y: 2 }\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(boundStyleSheet(c.css).text, c.kept) << c.name;
}

// Real pages' style sheets are kept as they were: their cost is far within the caps.
TEST(PageBudget, ASitesOwnStylesAreKeptAndTheirWorkCountedSmall) {
  const std::string css = R"css(
body { font-family: sans-serif; margin: 16px } h1 { color: #C8102E }
ul.links li { border-bottom: 1px solid #EEEEEE } ul.links a { display: block; line-height: 44px }
nav > ul li:first-child a, footer p + p { color: #6B6B6B }
@media (max-width: 400px) { .logo { text-align: center } }
@import url(other.css);
)css";
  std::string body = "<nav><ul class=\"links\">";
  for (int i = 0; i < 200; ++i) body += "<li><a href=\"/site/" + std::to_string(i) + "\">Page</a></li>";
  body += "</ul></nav><footer><p>One</p><p>Two</p></footer>";
  const auto bounded = boundedPage(page(css, body));
  EXPECT_FALSE(bounded.refusal);
  EXPECT_EQ(bounded.selectors, 7u) << bounded.html;
  EXPECT_NE(bounded.html.find("@media (max-width: 400px) {\n.logo { text-align: center }\n}"), std::string::npos)
      << bounded.html;
  EXPECT_EQ(bounded.html.find("@import"), std::string::npos);
  EXPECT_LT(bounded.styleWork, yumbora::config::kPageCaps.maximumStyleWork / 20);
}

// A page within the caps whose build outlasts the deadline (a loaded machine, a slow one) is shown as a page that
// could not be loaded; the app never waits for it, and what comes of the build later is let go.
TEST(PageBudget, APageNotBuiltByItsDeadlineIsShownAsOneThatCouldNotBeLoaded) {
  auto& loop = foundation::RunLoop::main();
  loop.bindToCurrentThread();
  loop.useVirtualClock();
  // Thousands of rules over thousands of elements: within the caps, and long enough to build that the clock jumps
  // past the deadline first.
  std::string rules, elements;
  for (int i = 0; i < 600; ++i) rules += ".c" + std::to_string(i) + " span { margin: 1px }\n";
  for (int i = 0; i < 3'000; ++i) elements += "<p class=\"c" + std::to_string(i % 600) + "\"><span>item</span></p>";
  const std::string html = page(rules, elements);
  ASSERT_FALSE(boundedPage(html).refusal);
  auto model = WebPage::make(WebNavigationPolicy{{"http://127.0.0.1/site"}}, [](const std::string&) {});
  model->loadHTML(html, "http://127.0.0.1/site");
  EXPECT_TRUE(model->isLoading.get()) << "the page is built off the main thread";
  loop.runFor(yumbora::config::kPageCaps.buildDeadline + std::chrono::seconds(1));
  EXPECT_FALSE(model->isLoading.get());
  EXPECT_EQ(model->failure.get(), "The page could not be shown: it took too long to lay out.");
  ASSERT_TRUE(
      loop.runUntil([] { return foundation::DispatchQueue::backgroundWork() == 0; }, std::chrono::seconds(120)));
  loop.runUntilIdle();
  EXPECT_EQ(model->document.get(), nullptr) << "the late build is let go";
  loop.useSteadyClock();
}

}  // namespace web_page_budget_test
}  // namespace platform::web
