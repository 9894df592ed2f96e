// The help screen, its question pages and the FAQ on the headless host against the stand-in: which topic opens
// which page, answers read as styled text, and a failed or slow request that ends with a message and leaves Back
// working.
#include <string>
#include <vector>

#include "help/FQAView.h"
#include "help/HelpView.h"
#include "platform/ui/uikit/Representable.h"
#include "platform/ui/uikit/TextView.h"
#include "tests/help/HelpFixture.h"

namespace yumbora {
namespace help_screens_test {

using namespace platform::ui;
using platform::foundation::Json;

// Adds the steps these tests share: showing the help screen, tapping by identifier, and reading
// unfolded answers from the text views behind the nodes, since those hold attributed text.
class HelpScreensTest : public testing::HelpScreenTest {
protected:
  // The answers unfolded on screen, as their text views read them.
  std::vector<std::string> shownAnswers() const {
    std::vector<std::string> answers;
    // The search accepts all nodes and the cast does the filtering: a node that represents no
    // TextView gives null and is skipped. Results keep the order of `findAll`, which the question
    // page test relies on when it takes the first answer to be the first question's.
    for (Node* node : host->findAll([](const Node&) { return true; }))
      if (auto view = std::dynamic_pointer_cast<uikit::TextView>(uikit::representedView(*node)))
        answers.push_back(view->attributedText().plainText());
    return answers;
  }
  // Gives a fresh screen on each call, so a scripted answer or a hold has to be in place before
  // it.
  void showHelp() { showCountingDismissals(AnyView(HelpView())); }
  // Settles after the tap, so that callers can read the path or the dismissal count at once. False
  // means the tap itself did not succeed.
  bool tap(const std::string& identifier) {
    const bool tapped = host->tapIdentifier(identifier);
    settle();
    return tapped;
  }
};

// Matching is exact in case and spacing: "order help" opens its page while "Order help" does not,
// and one space before or after a name is enough to miss.
TEST_F(HelpScreensTest, OnlyTheExactTopicNamesOpenTheirPages) {
  struct Case {
    const char* name;
    std::optional<PageCase> opens;
  } cases[] = {
      {"Payment help", PageCase::paymenthelp},
      {"order help", PageCase::orderhelp},
      {"Account Help", PageCase::accounthelp},
      {"payment help", std::nullopt},
      {"Order help", std::nullopt},
      {"Account Help ", std::nullopt},
      {" Payment help", std::nullopt},
      {"Orders and delivery", std::nullopt},
      {"", std::nullopt},
  };
  Json topics = Json::array();
  // Rows are found by position and questions by id: topic 2, "Account Help", becomes row
  // "help.topic.2" and carries question 102. That lets the loop below tell whose questions a page
  // received.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    topics.push_back(
        Json{{"id", 7},  // one id for all: rows are still told apart
             {"name", cases[i].name},
             {"account_answer", Json::array({Json{{"id", 100 + i}, {"question", "Q"}, {"answer", "A"}}})}});
  script("account-help/", 200, topics.dump());
  showHelp();
  // There are nine cases, so "help.topic.8" is the last row; once it shows and the loading veil is
  // gone, all of them can be tapped.
  ASSERT_TRUE(waitUntil([&] { return shows("help.topic.8") && !shows("help.loading"); }));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    // Emptied before each tap, so that a size of one afterwards means this tap pushed the page.
    coordinator->path = std::vector<Page>{};
    ASSERT_TRUE(tap("help.topic." + std::to_string(i))) << c.name;
    // The row exists and takes the tap, but a name without a page must leave the path empty.
    if (!c.opens) {
      EXPECT_TRUE(coordinator->path->empty()) << "'" << c.name << "'";
      continue;
    }
    ASSERT_EQ(coordinator->path->size(), 1u) << c.name;
    const Page& pushed = coordinator->path->back();
    EXPECT_EQ(pushed.kind(), *c.opens) << c.name;
    const auto* questions = pushed.as<page::Questions>();
    // `as` gives a pointer to the page's data, checked here because the lines below read through
    // it.
    ASSERT_NE(questions, nullptr) << c.name;
    ASSERT_EQ(questions->question.size(), 1u) << c.name;
    EXPECT_EQ(questions->question.front()->id, static_cast<std::int64_t>(100 + i)) << c.name << ": its own questions";
  }
  struct Fixed {
    const char* row;
    PageCase opens;
  } fixed[] = {{"help.chat", PageCase::chathelp}, {"help.contact", PageCase::contactyumbora}};
  // These two rows do not come from the topic list, so they are tapped by their own identifiers.
  for (const auto& f : fixed) {
    coordinator->path = std::vector<Page>{};
    ASSERT_TRUE(tap(f.row)) << f.row;
    ASSERT_EQ(coordinator->path->size(), 1u) << f.row;
    EXPECT_EQ(coordinator->path->back().kind(), f.opens) << f.row;
  }
}

TEST_F(HelpScreensTest, TheSeededTopicsListAboveChatAndContact) {
  showHelp();
  ASSERT_TRUE(waitUntil([&] { return showsText("Account Help") && !shows("help.loading"); }));
  for (const char* name :
       {"Orders and delivery", "Payment help", "order help", "Account Help", "Chat", "Contact Yumbora"})
    EXPECT_TRUE(showsText(name)) << name;
  // A smaller minY is higher on screen: the topic, then Chat, then Contact Yumbora.
  EXPECT_LT(host->findText("Account Help")->frame().minY(), host->findText("Chat")->frame().minY());
  EXPECT_LT(host->findText("Chat")->frame().minY(), host->findText("Contact Yumbora")->frame().minY());
}

TEST_F(HelpScreensTest, AnEmptyTopicListLeavesTheTwoFixedRows) {
  script("account-help/", 200, "[]");
  showHelp();
  ASSERT_TRUE(waitUntil([&] { return !shows("help.loading"); }));
  EXPECT_EQ(countWithPrefix("help.topic."), 0u);
  EXPECT_TRUE(shows("help.chat"));
  EXPECT_TRUE(shows("help.contact"));
  // This is the text the failure tests wait for when a message appears, so its absence means that
  // no failure was reported.
  EXPECT_FALSE(showsText("Yumobra")) << "an empty list is no failure";
}

TEST_F(HelpScreensTest, AFailedOrSlowRequestEndsWithAMessageAndBackStillWorks) {
  struct Case {
    const char* name;
    standin::ScriptedAnswer answer;
    const char* message;  // empty: any message
  } cases[] = {
      {"an error answer", {.status = 500, .body = R"({"message":"Help is resting."})"}, "Help is resting."},
      {"a dropped connection", {.dropConnection = true}, ""},
  };
  for (const auto& c : cases) {
    // Replaces the answer of the round before; the new screen then asks again.
    service->testScript().set("account-help/", c.answer);
    showHelp();
    ASSERT_TRUE(waitForText("Yumobra")) << c.name;
    EXPECT_FALSE(shows("help.loading")) << c.name;
    // The dropped connection brings no text from the service, so only the message's heading is
    // checked for it.
    if (*c.message) {
      EXPECT_TRUE(showsText(c.message)) << c.name;
    }
    EXPECT_TRUE(showsText("Chat")) << c.name;
    // The message is closed first, and seen to be gone, before Back is tried on the screen behind
    // it.
    ASSERT_TRUE(host->tapText("OK")) << c.name;
    settle();
    EXPECT_FALSE(showsText("Yumobra")) << c.name;
    // The counter runs on through the whole test, so each tap is compared with the value just
    // before it: 0 to 1, 1 to 2, and 2 to 3 for the held request.
    const int before = *dismissals;
    ASSERT_TRUE(tap("header.back")) << c.name;
    EXPECT_EQ(*dismissals, before + 1) << c.name;
  }

  // A request that has not answered yet: the veil covers the list, not the header's Back.
  standin::ScriptedAnswer none;
  none.body = "[]";
  service->testScript().set("account-help/", none);
  // Held before the screen is shown, so that its request stays open and the veil is still up when
  // Back is tapped.
  service->testScript().hold("account-help/");
  showHelp();
  ASSERT_TRUE(shows("help.loading"));
  const int before = *dismissals;
  ASSERT_TRUE(tap("header.back"));
  EXPECT_EQ(*dismissals, before + 1);
  // Let go only after the dismissal is checked; any earlier and Back might be tapped with the
  // answer already in.
  service->testScript().release("account-help/");
}

TEST_F(HelpScreensTest, QuestionPagesShowTheirTitleAndUnfoldAnswersAsStyledText) {
  // The model takes text, answer and id in that order, while this helper puts the id first.
  auto question = [](std::int64_t id, std::string text, std::string answer) {
    return std::make_shared<QuestionModel>(QuestionModel{std::move(text), std::move(answer), id});
  };
  // The answers hold a list, bold runs, a line break and a link, so that reading them as plain
  // characters would leave a "<" behind. All three pages get the same questions.
  const std::vector<std::shared_ptr<QuestionModel>> questions = {
      question(1, "Which ways can I pay?", "<p>You can pay with:</p><ul><li><b>a card</b></li><li>cash</li></ul>"),
      question(2, "When is a refund paid?",
               "<b>Cards</b> take 3 days.<br>See <a href=\"https://www.yumbora.test/refunds\">the guide</a>."),
  };
  struct Case {
    const char* title;
    AnyView page;
    double gap;
  } cases[] = {
      {"Account Help", AnyView(AccountHelpVIew(questions)), 16},
      {"Payment Help", AnyView(PaymentHelpView(questions)), 16},
      {"Order Help", AnyView(OrderHelpView(questions)), 0},
  };
  for (auto& c : cases) {
    showCountingDismissals(c.page);
    const Node* title = host->findText(c.title);
    ASSERT_NE(title, nullptr) << c.title;
    const Node* scroller = host->findType("ScrollView");
    ASSERT_NE(scroller, nullptr);
    const Node* header = host->findIdentifier("header.back");
    // The scrolling area must begin below the bottom edge of the Back button, not under it.
    EXPECT_GT(scroller->frame().minY(), header->frame().maxY()) << c.title;
    EXPECT_TRUE(shownAnswers().empty()) << c.title << ": every card starts closed";
    ASSERT_TRUE(host->tapText("Which ways can I pay?"));
    settle();
    // The first card is left open, and the two answers expected below show that opening one does
    // not close another.
    ASSERT_TRUE(host->tapText("When is a refund paid?"));
    settle();
    const auto answers = shownAnswers();
    ASSERT_EQ(answers.size(), 2u) << c.title << ": both cards open";
    for (const auto& answer : answers) EXPECT_EQ(answer.find('<'), std::string::npos) << answer << ": markup is read";
    EXPECT_NE(answers[0].find("a card"), std::string::npos) << answers[0];
    EXPECT_NE(answers[0].find("cash"), std::string::npos) << answers[0];
    // The source is "<b>Cards</b> take 3 days.", so this match needs the tags gone and the space
    // after the bold run kept.
    EXPECT_NE(answers[1].find("Cards take 3 days."), std::string::npos) << answers[1];
    EXPECT_NE(answers[1].find("the guide"), std::string::npos) << answers[1];
    const int before = *dismissals;
    ASSERT_TRUE(tap("header.back"));
    EXPECT_EQ(*dismissals, before + 1) << c.title;
  }
}

// Unlike on the question pages, tags in a FAQ question or answer are shown as they were sent, so
// even the tap has to look for the text with its "<b>" in it.
TEST_F(HelpScreensTest, FaqCardsShowTheirAnswersAsWrittenAndAFailureSaysWhy) {
  script("/V2/public/api/faqs/home", 200,
         R"({"id":1,"data":[{"id":4,"question":"Is it <b>free</b>?","answer":"Yes, <b>always</b>."},
                                  {"id":9,"question":"Second?","answer":"Indeed."}]})");
  showCountingDismissals(AnyView(FQAView()));
  // FAQ cards are named by the id in the answer, 4 and 9 here, not by their position as the help
  // topics are.
  ASSERT_TRUE(waitUntil([&] { return shows("faq.card.9") && !shows("help.loading"); }));
  EXPECT_TRUE(showsText("FQA"));
  EXPECT_FALSE(shows("faq.answer"));
  ASSERT_TRUE(host->tapText("Is it <b>free</b>?"));
  settle();
  ASSERT_TRUE(host->tapText("Second?"));
  settle();
  EXPECT_TRUE(showsText("Yes, <b>always</b>.")) << "plain text, as written";
  EXPECT_TRUE(showsText("Indeed."));

  // The new script takes effect because the FAQ is shown again below as a new screen, which makes
  // its own request.
  script("/V2/public/api/faqs/home", 500, R"({"message":"No questions today."})");
  showCountingDismissals(AnyView(FQAView()));
  ASSERT_TRUE(waitForText("No questions today."));
  EXPECT_TRUE(showsText("Yumobra"));
  EXPECT_FALSE(shows("help.loading"));
  ASSERT_TRUE(host->tapText("OK"));
  settle();
  ASSERT_TRUE(tap("header.back"));
  // An absolute count works here: the counter starts at zero for each test, and the first FAQ
  // screen was replaced without a tap on Back.
  EXPECT_EQ(*dismissals, 1);
}

}  // namespace help_screens_test
}  // namespace yumbora
