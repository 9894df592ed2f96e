/*
 * Checks both directions of the JSON text layer: parseJson turns text into a value or an error,
 * and writeJson turns a value into text or an error. Results convert to bool, and a failure is
 * reported through their error fields instead of an exception. The lenient writers compactJsonText
 * and prettyJsonText return text directly and must cope with values that writeJson refuses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/foundation/JsonText.h"

using namespace platform::foundation;

namespace json_text_tests {

TEST(JsonParseTest, ReadsAnyTopLevelValueKeepingKindsAndOrder) {
  struct Case {
    std::string text;
    Json expected;
  };
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so this row fails if integers pass
  // through floating point on the way.
  const Case cases[] = {
      {R"({"b":1,"a":true})", Json{{"b", 1}, {"a", true}}},
      {R"([1, 2.5, "x", null])", Json::array({1, 2.5, "x", nullptr})},
      {"7", 7},
      {R"("text")", "text"},
      {"false", false},
      {"null", nullptr},
      {" \n {} \t", Json::object()},
      {"9007199254740993", 9007199254740993LL},
      {R"("caf\u00e9")", "caf\u00e9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto result = parseJson(c.text);
    ASSERT_TRUE(result) << result.detail;
    EXPECT_EQ(*result.value, c.expected);
    // Equality alone is too weak here, because an integer and a float of the same value can
    // compare equal; the kind is therefore checked separately.
    EXPECT_EQ(result.value->is_number_float(), c.expected.is_number_float());
    EXPECT_EQ(result.value->is_boolean(), c.expected.is_boolean());
    EXPECT_TRUE(result.error.empty());
  }
  // Keys stay in the order of the text: "z" comes first, where a sorted object would begin with
  // "a".
  auto ordered = parseJson(R"({"z":1,"a":2,"m":3})");
  EXPECT_EQ(ordered.value->begin().key(), "z");
  EXPECT_TRUE(parseJson("true").value->is_boolean());
}

TEST(JsonParseTest, FailuresGiveTheDescriptionAndNeverThrow) {
  std::string deep(100000, '[');
  std::string invalidUtf8 = "\"\xC3\x28\"";
  // The explicit lengths 4 and 11 keep the embedded NUL in the string; without them the text would
  // end at "[1]" and parse. The 100000 open brackets must come back as an ordinary failure and not
  // exhaust the stack.
  const std::string cases[] = {
      "",
      "{",
      "{'a':1}",
      "[1,]",
      "NaN",
      "<html><body>Bad Gateway</body></html>",
      "{} x",
      "01",
      invalidUtf8,
      deep,
      std::string("[1]\0", 4),
      std::string("[1]\0garbage", 11),
  };
  for (const auto& text : cases) {
    // Shortened because the deeply nested case would otherwise put 100000 characters into a
    // failure message.
    SCOPED_TRACE(text.substr(0, 40));
    auto result = parseJson(text);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, kJsonParseErrorDescription);
    EXPECT_FALSE(result.detail.empty());
  }
}

TEST(JsonParseTest, FragmentsCanBeRefused) {
  // With fragments refused, the top level has to be an array or an object; these four texts are
  // valid JSON and fail for that reason alone.
  for (const char* text : {"1", "\"x\"", "true", "null"}) {
    auto result = parseJson(text, {.allowFragments = false});
    EXPECT_FALSE(result) << text;
    EXPECT_EQ(result.error, kJsonParseErrorDescription);
  }
  EXPECT_TRUE(parseJson("[]", {.allowFragments = false}));
  EXPECT_TRUE(parseJson("{}", {.allowFragments = false}));
}

TEST(JsonParseTest, NestingUpToTheLimitIsRead) {
  std::string text = std::string(500, '[') + std::string(500, ']');
  EXPECT_TRUE(parseJson(text));
}

TEST(JsonWriteTest, RefusesWhatJsonCannotCarry) {
  const double inf = std::numeric_limits<double>::infinity();
  // The infinity inside two arrays shows that the check reaches nested values and not just the top
  // one.
  const Json cases[] = {
      Json(std::nan("")),
      Json{{"total", inf}},
      Json::array({1, Json::array({-inf})}),
      Json{{"photo", Json::binary({1, 2})}},
      Json("\xFF\xFE"),
  };
  for (const auto& value : cases) {
    auto result = writeJson(value);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
  }
}

TEST(JsonWriteTest, WritesCompactPrettyAndSorted) {
  Json value{{"b", "a/b"}, {"a", Json{{"d", 1}, {"c", Json::array({Json{{"y", 1}, {"x", 2}}})}}}};
  EXPECT_EQ(*writeJson(value).text, R"({"b":"a/b","a":{"d":1,"c":[{"y":1,"x":2}]}})");
  // Sorting applies at each depth, including objects inside arrays: a goes before b, c before d
  // and x before y. Array elements keep their places.
  EXPECT_EQ(*writeJson(value, {.sortedKeys = true}).text, R"({"a":{"c":[{"x":2,"y":1}],"d":1},"b":"a/b"})");
  EXPECT_EQ(*writeJson(Json{{"k", 1}}, {.pretty = true}).text, "{\n  \"k\": 1\n}");
  EXPECT_EQ(*writeJson(Json{{"b", 1.5}, {"a", true}}, {.pretty = true, .sortedKeys = true}).text,
            "{\n  \"a\": true,\n  \"b\": 1.5\n}");
  EXPECT_EQ(*writeJson(2.0).text, "2.0");
  EXPECT_EQ(sortedJsonText(value), *writeJson(value, {.sortedKeys = true}).text);
  EXPECT_EQ(prettyJsonText(Json{{"k", 1}}), "{\n  \"k\": 1\n}");
}

TEST(JsonWriteTest, LenientWritersNeverFail) {
  // NaN has no JSON form, so the lenient writer puts null in its place and keeps the key.
  EXPECT_EQ(compactJsonText(Json{{"x", std::nan("")}}), R"({"x":null})");
  EXPECT_NO_THROW(compactJsonText(Json("\xFF")));
  EXPECT_NO_THROW(prettyJsonText(Json::array({"\xC3"})));
}

}  // namespace json_text_tests
