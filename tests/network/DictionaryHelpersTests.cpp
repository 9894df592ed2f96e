/*
 * Pins down which JSON values can be read as text or as a whole number from an object's member.
 * Whatever does not fit gives no value instead of a default, so callers can tell a missing member
 * from an empty text or a zero.
 */
#include <gtest/gtest.h>

#include "network/DictionaryHelpers.h"

namespace yumbora {
namespace dictionary_helpers_tests {

using platform::foundation::Json;

TEST(DictionaryHelpersTest, StringValue) {
  struct Case {
    Json value;
    std::optional<std::string> expected;
  };
  // Numbers turn into text and 5.0 keeps its fraction, but true is not treated as a number.
  const Case cases[] = {
      {"text", "text"},
      {"", ""},
      {5, "5"},
      {5.0, "5.0"},
      {2.25, "2.25"},
      {true, std::nullopt},
      {Json(), std::nullopt},
      {Json::array(), std::nullopt},
      {Json::object(), std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(stringValue(Json{{"message", c.value}}, "message"), c.expected) << c.value.dump();
  EXPECT_EQ(stringValue(Json{{"other", "x"}}, "message"), std::nullopt);
  EXPECT_EQ(stringValue(Json::array({"message"}), "message"), std::nullopt);
}

TEST(DictionaryHelpersTest, IntValue) {
  struct Case {
    Json value;
    std::optional<std::int64_t> expected;
  };
  // Fractions in numbers are cut towards zero, so -7.9 gives -7, while text must be a whole number
  // with at most one sign and no spaces. Values beyond 64 bits give nothing instead of wrapping.
  const Case cases[] = {
      {42, 42},
      {"42", 42},
      {"+42", 42},
      {"-42", -42},
      {42.9, 42},
      {-7.9, -7},
      {"42.9", std::nullopt},
      {"", std::nullopt},
      {" 42", std::nullopt},
      {"+-4", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {1e300, std::nullopt},
      {true, std::nullopt},
      {Json(), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(intValue(Json{{"n", c.value}}, "n"), c.expected) << c.value.dump();
  EXPECT_EQ(intValue(Json::object(), "n"), std::nullopt);
}

}  // namespace dictionary_helpers_tests
}  // namespace yumbora
