/*
 * Checks a question row that unfolds its HTML answer in a UIKit text view, and the coordinator of
 * that text view. Each row test shows the row in a test window and taps it by its title where
 * needed. It then reads the result from the node tree, from the wrapped text view or from the text
 * dump of the tree. The two search helpers return null while the row is folded, because the answer
 * then has no node at all.
 */
#include "ui/QuestionRow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/ui/UiTestSupport.h"

namespace yumbora {
namespace question_row_test {

using namespace platform::ui;
using testing_support::Window;

// Shared, because the row takes the model by shared pointer; the other fields of the model keep
// their defaults.
std::shared_ptr<QuestionModel> question(std::string q, std::string a) {
  return std::make_shared<QuestionModel>(QuestionModel{.question = std::move(q), .answer = std::move(a)});
}

// Walks the whole tree and returns the first wrapped UIKit view that is a TextView. Null means
// folded, so a test must assert on it before reading the text.
std::shared_ptr<uikit::TextView> shownAnswer(const Window& w) {
  for (Node* n : w.host.findAll([](const Node&) { return true; })) {
    if (auto view = std::dynamic_pointer_cast<uikit::TextView>(uikit::representedView(*n))) return view;
  }
  return nullptr;
}

// Returns the node around the wrapped view rather than the view itself, since the layout checks
// need its frame.
const Node* answerArea(const Window& w) {
  for (Node* n : w.host.findAll([](const Node&) { return true; }))
    if (uikit::representedView(*n)) return n;
  return nullptr;
}

TEST(ExplandebleButtonView, TapUnfoldsAndFoldsTheAnswer) {
  Window w;
  w.show(ExplandebleButtonView(question("How do I pay?", "<p>By <b style=\"color:#ff0000\">card</b> or cash</p>"), "",
                               false));
  EXPECT_EQ(shownAnswer(w), nullptr);
  EXPECT_NE(w.host.dump().find("rotate=0"), std::string::npos);
  w.host.tapText("How do I pay?");
  const auto answer = shownAnswer(w);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->attributedText().plainText(), "By card or cash");
  EXPECT_FALSE(answer->isEditable());
  for (const auto& run : answer->attributedText().runs)
    EXPECT_EQ(run.font, Font::custom("Gilroy-Regular", 16)) << run.text;
  EXPECT_EQ(answer->attributedText().runs[1].color, Color::hex(0xff0000)) << "colours of the runs stay";
  // The chevron has made half a turn, minus pi in radians; folded it stands at 0.
  EXPECT_NE(w.host.dump().find("rotate=-3.14159"), std::string::npos) << w.host.dump();

  const Node* area = answerArea(w);
  const Node* title = w.host.findText("How do I pay?");
  EXPECT_GE(area->frame().height(), 100);
  EXPECT_LE(area->frame().height(), 500);
  EXPECT_NEAR(area->frame().minY() - title->frame().maxY(), 16, 1e-9);

  w.host.tapText("How do I pay?");
  EXPECT_EQ(shownAnswer(w), nullptr);
}

TEST(ExplandebleButtonView, RejectedHtmlGivesAnEmptyAreaAtLeast100High) {
  Window w;
  // The last argument starts the row unfolded, so the answer is there without a tap.
  w.show(ExplandebleButtonView(question("Broken", "\xff\xfe"), "", true));
  const auto answer = shownAnswer(w);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->attributedText().plainText(), "");
  EXPECT_GE(answerArea(w)->frame().height(), 100);
}

TEST(ExplandebleButtonView, LongQuestionWrapsBeforeTheChevron) {
  Window w({300, 600});
  w.show(ExplandebleButtonView(
      question("What happens when my order is late and the restaurant does not answer the phone?", ""), "", false));
  const Node* title = w.host.findType("Text");
  EXPECT_GT(title->frame().height(), 18 * 2);
  const Node* chevron = w.host.findType("Image");
  // The title has to wrap rather than push the chevron out: its right edge stays at the window's
  // 300 points.
  EXPECT_NEAR(chevron->frame().maxX(), 300, 1e-9);
}

TEST(ExplandebleButtonView, KeepsTheQuestionItWasMadeWith) {
  Window w;
  w.show(ExplandebleButtonView(question("First", ""), "", false));
  // Shown in the same window, so the row already on screen keeps its state. Neither the new
  // question nor the unfolded flag takes effect.
  w.show(ExplandebleButtonView(question("Second", ""), "", true));
  EXPECT_NE(w.host.findText("First"), nullptr);
  EXPECT_EQ(shownAnswer(w), nullptr) << "the folded state is view state too";
}

TEST(TextViewCoordinator, LinksGoToTheClosureAndAreNeverOpened) {
  std::string tapped;
  const TextView withClosure("<a href=\"https://example.com\">x</a>",
                             [&tapped](const std::string& url) { tapped = url; });
  EXPECT_FALSE(withClosure.makeCoordinator().shouldInteractWith("https://example.com"));
  EXPECT_EQ(tapped, "https://example.com");
  // Without a closure the answer is still false, so the link is not opened in that case either.
  EXPECT_FALSE(TextView("x").makeCoordinator().shouldInteractWith("https://example.com"));
}

}  // namespace question_row_test
}  // namespace yumbora
