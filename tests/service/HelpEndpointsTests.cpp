// Help topics and FAQs on the stand-in: the topic names the help screen opens pages for, answers in light HTML
// with unique ids, and the FAQ query in either of the forms the app may send it.
#include <set>

#include "ServiceFixture.h"

namespace standin::testing {
namespace help_endpoints_tests {

class HelpEndpointsTest : public ServiceTest {
protected:
  void SetUp() override { startService(); }
};

TEST_F(HelpEndpointsTest, TopicsCarryTheNamesThatOpenPagesAndOneThatOpensNone) {
  auto help = get(api("account-help/"), {{"nopaginate", "1"}});
  ASSERT_EQ(help.status, 200);
  ASSERT_TRUE(help.json.is_array());
  // A multiset keeps repeats, so a topic listed twice counts as 2 and fails the check for exactly
  // 1.
  std::multiset<std::string> names;
  std::set<std::int64_t> topicIds;
  std::set<std::int64_t> questionIds;
  // Counts questions over all topics, while questionIds drops repeats: one id shared by two topics
  // leaves the set one short, so ids must be unique across topics and not just within one.
  std::size_t questions = 0;
  std::string answers;
  for (const auto& topic : help.json) {
    names.insert(topic["name"].get<std::string>());
    topicIds.insert(topic["id"].get<std::int64_t>());
    for (const auto& question : topic["account_answer"]) {
      ++questions;
      questionIds.insert(question["id"].get<std::int64_t>());
      answers += question["answer"].get<std::string>();
    }
  }
  struct Case {
    const char* name;
    std::size_t count;
  } cases[] = {{"Payment help", 1}, {"order help", 1}, {"Account Help", 1}, {"Orders and delivery", 1}};
  for (const auto& c : cases) EXPECT_EQ(names.count(c.name), c.count) << c.name;
  EXPECT_EQ(topicIds.size(), help.json.size()) << "topic ids are unique";
  EXPECT_EQ(questionIds.size(), questions) << "question ids are unique";
  // The answers were joined into one string, so each markup must turn up somewhere among them, not
  // in every answer.
  for (const char* markup : {"<b>", "<br>", "<ul>", "<li>", "<a href=\"https://"})
    EXPECT_NE(answers.find(markup), std::string::npos) << markup;
}

TEST_F(HelpEndpointsTest, FaqsAnswerTheQueryInEitherForm) {
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"one query", "/V2/public/api/faqs/home?disabled=0&page=yumbora&nopaginate=1&user_id=1&status=1"},
      {"the parameters after a second question mark",
       "/V2/public/api/faqs/home?disabled=0&page=yumbora&nopaginate=1?user_id=1&nopaginate=1&status=1"},
      {"no query", "/V2/public/api/faqs/home"},
  };
  // By URL rules only the first question mark starts the query, so in the second form nopaginate
  // reads "1?user_id=1" and then comes again as "1". The object check precedes the lookup of
  // "data" because indexing a JSON array by a string throws.
  for (const auto& c : cases) {
    auto reply = get(c.path);
    ASSERT_EQ(reply.status, 200) << c.name;
    ASSERT_TRUE(reply.json.is_object()) << c.name;
    EXPECT_EQ(reply.json["data"].size(), 8u) << c.name;
  }
}

}  // namespace help_endpoints_tests
}  // namespace standin::testing
