/*
 * Checks Uuid's random generation, text form and parser against one another, including that a
 * generated identifier survives the trip through its own text.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "platform/foundation/Uuid.h"

using namespace platform::foundation;

namespace uuid_tests {

TEST(UuidTest, RandomIdentifiersAreUpperCaseVersionFourAndDistinct) {
  // The literal 4 is the version digit and [89AB] carries the variant bits 10xx, so the pattern
  // pins both fixed fields besides the upper case.
  const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    auto text = Uuid::random().text();
    ASSERT_TRUE(std::regex_match(text, form)) << text;
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

TEST(UuidTest, ParsesEitherCaseBackToTheSameIdentifier) {
  auto uuid = Uuid::random();
  EXPECT_EQ(Uuid::parse(uuid.text()), uuid);
  auto lower = Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
  ASSERT_TRUE(lower.has_value());
  EXPECT_EQ(lower->text(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  EXPECT_EQ(lower->bytes()[0], 0xE6);
}

TEST(UuidTest, RefusesMalformedText) {
  // The misplaced hyphen case still has 36 characters, so a length check alone would let it
  // through.
  for (const char* text : {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
                           "E621E1F8-C36C-495A-93FC-0C247A3E6E5FF", "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",
                           "E621E1F-8C36C-495A-93FC-0C247A3E6E5F", "{E621E1F8-C36C-495A-93FC-0C247A3E6E5}"}) {
    EXPECT_EQ(Uuid::parse(text), std::nullopt) << text;
  }
}

}  // namespace uuid_tests
