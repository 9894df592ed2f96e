// The records decoded from the fast parser's document must come out exactly as from a Json tree of the
// same text: the same record, or the same error, whether the records may keep the document (their long lists
// then decoded as they are read) or not; and the check made at arrival must report the same error. Run over every
// record type with sample records, and with every coded key holding each awkward value a service answer may carry.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <variant>

#include "models/FieldTable.h"
#include "platform/foundation/JsonDocument.h"
#include "platform/foundation/JsonText.h"
#include "tests/models/AllRecordTypes.h"

namespace yumbora {
namespace fast_parse_decoding_tests {

using platform::foundation::JsonDocument;

template <class Tuple>
struct AsTestTypes;
template <class... T>
struct AsTestTypes<std::tuple<T...>> {
  using type = testing::Types<T...>;
};

// A decoded record or the error's text.
template <class T>
using Outcome = std::variant<T, std::string>;

template <class T>
Outcome<T> fromTree(const std::string& text) {
  try {
    return decodeRecord<T>(Json::parse(text));
  } catch (const DecodingError& error) {
    return std::string(error.what());
  }
}

template <class T>
Outcome<T> fromDocument(const std::string& text) {
  JsonDocument document;
  if (!document.parse(text)) return "the fast parser refused: " + document.error();
  try {
    return decodeView<T>(document.root());
  } catch (const DecodingError& error) {
    return std::string(error.what());
  }
}

// The same decode with the records allowed to keep the document: the text and the caller's hold on the
// document are gone before the records are read, so a record that still looked into them would be caught.
template <class T>
Outcome<T> fromKeptDocument(const std::string& text) {
  auto document = std::make_shared<JsonDocument>();
  if (!document->parse(std::string(text))) return "the fast parser refused: " + document->error();
  const platform::foundation::JsonView root = document->root();
  try {
    DocumentKeeping keeping(std::move(document));
    return decodeView<T>(root);
  } catch (const DecodingError& error) {
    return std::string(error.what());
  }
}

// The arrival check alone: the error's text, or nothing when the value decodes.
template <class T>
std::string checkOutcome(const std::string& text) {
  JsonDocument document;
  if (!document.parse(text)) return "the fast parser refused: " + document.error();
  try {
    checkView<T>(document.root());
    return {};
  } catch (const DecodingError& error) {
    return error.what();
  }
}

template <class T>
bool sameRecords(const T& a, const T& b) {
  if constexpr (detail::IsVector<T>::value)
    return fields::listsEqual(a, b);
  else
    return fields::recordsEqual(a, b);
}

template <class T>
void expectSameOutcome(const std::string& text) {
  SCOPED_TRACE(text.substr(0, 300));
  auto tree = fromTree<T>(text);
  EXPECT_EQ(checkOutcome<T>(text), tree.index() == 1 ? std::get<1>(tree) : std::string()) << "the check alone";
  for (auto document : {fromDocument<T>(text), fromKeptDocument<T>(text)}) {
    ASSERT_EQ(tree.index(), document.index()) << (document.index() == 1 ? std::get<1>(document) : std::get<1>(tree));
    if (tree.index() == 1)
      EXPECT_EQ(std::get<1>(tree), std::get<1>(document));
    else
      EXPECT_TRUE(sameRecords(std::get<0>(tree), std::get<0>(document)));
  }
}

template <class R>
class EveryRecordFromTheFastParser : public testing::Test {};

TYPED_TEST_SUITE(EveryRecordFromTheFastParser, AsTestTypes<tests::AllRecordTypes>::type);

TYPED_TEST(EveryRecordFromTheFastParser, DecodesAsFromATree) {
  TypeParam sample{};
  Sampler sampler;
  RecordCodec<TypeParam>::table().fill(sample, sampler);
  const std::string encoded = encodeRecord(sample).dump();
  expectSameOutcome<TypeParam>(encoded);
  expectSameOutcome<std::vector<TypeParam>>("[" + encoded + "," + encoded + "]");
  for (const char* text : {"{}", "[]", "null", "\"text\"", "12", "[{}, 5]"}) {
    expectSameOutcome<TypeParam>(text);
    expectSameOutcome<std::vector<TypeParam>>(text);
  }

  // Every coded key holding the same awkward value, then the first key given twice.
  const auto keys = RecordCodec<TypeParam>::table().encoderKeys();
  for (const char* value : {"7",
                            "-7",
                            "7.5",
                            "-0",
                            "1e3",
                            "18446744073709551615",
                            "-9223372036854775808",
                            "9223372036854775808",
                            "\"12\"",
                            "\" 12\"",
                            "\"0x1p3\"",
                            "\"inf\"",
                            "\"x\"",
                            "\"\"",
                            "true",
                            "false",
                            "null",
                            "[]",
                            "{}",
                            "[1,\"a\"]",
                            "[{}]",
                            "{\"x\":1}"}) {
    std::string object = "{";
    for (const auto& key : keys) object += (object.size() > 1 ? ",\"" : "\"") + key + "\":" + value;
    expectSameOutcome<TypeParam>(object + "}");
    if (!keys.empty())
      expectSameOutcome<TypeParam>("{\"" + keys[0] + "\":\"first\",\"" + keys[0] + "\":" + value + "}");
  }
}

std::string fileText(const std::string& name) {
  std::ifstream file(std::string(YUMBORA_MODELS_FIXTURES) + "/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(FastParseDecoding, ServiceAnswersDecodeAsFromATree) {
  expectSameOutcome<RestaurantDetailModel>(fileText("restaurant.json"));
  expectSameOutcome<std::vector<CategoryModels>>("[{\"menu\":[" + fileText("menu.json") + "]}]");
  expectSameOutcome<OrderModel>(fileText("order.json"));
  // An error deep inside names the same path.
  expectSameOutcome<std::vector<CategoryModels>>(R"([{"menu": [{}, 3]}])");
  expectSameOutcome<OrderModel>(R"({"restaurant": {"business": "none"}})");
}

TEST(FastParseDecoding, DocumentRefusesWhatTheTreeParserRefuses) {
  struct Case {
    const char* what;
    std::string text;
  };
  const std::string deep = std::string(600, '[') + std::string(600, ']');
  for (const auto& c : {Case{"cut short", "{\"a\":"}, Case{"not UTF-8", "[\"\xC3\x28\"]"},
                        Case{"nesting past 512", deep}, Case{"trailing text", "{} x"}, Case{"empty", ""}}) {
    SCOPED_TRACE(c.what);
    JsonDocument document;
    EXPECT_FALSE(document.parse(c.text));
    EXPECT_FALSE(document.error().empty());
    EXPECT_FALSE(platform::foundation::parseJson(c.text));
  }
  // Read in place when the text leaves the padding after it, copied when it does not; the document is
  // reused for the next text.
  std::string padded = R"({"id": 4, "id": 5})";
  const std::size_t length = padded.size();
  padded.resize(length + JsonDocument::kPadding, ' ');
  JsonDocument document;
  ASSERT_TRUE(document.parse(std::string_view(padded.data(), length), padded.size()));
  EXPECT_EQ(document.root().member("id").integer(), 5) << "the last of a repeated key, as the tree keeps";
  ASSERT_TRUE(document.parse(std::string_view(padded.data(), length)));
  EXPECT_EQ(document.root().size(), 2u);
  ASSERT_TRUE(document.parse("[1]"));
  EXPECT_EQ(document.root().size(), 1u);
}

}  // namespace fast_parse_decoding_tests
}  // namespace yumbora
