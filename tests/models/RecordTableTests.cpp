// Checks run over every record type, driven by the records' field tables.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "models/FieldTable.h"
#include "tests/models/AllRecordTypes.h"

namespace yumbora {
namespace {

template <class Tuple>
struct AsTestTypes;
template <class... T>
struct AsTestTypes<std::tuple<T...>> {
  using type = testing::Types<T...>;
};

template <class R>
const FieldTable<R>& tableOf() {
  return RecordCodec<R>::table();
}

// The records an empty object cannot make: a required member is missing.
template <class R>
constexpr bool kNeedsMembers = std::is_same_v<R, AddOnModel> || std::is_same_v<R, OfferAllModel> ||
                               std::is_same_v<R, OfferCheckModel> || std::is_same_v<R, RestaurantChatList>;

// What an empty object decodes to: the default record, except where the
// default differs from what a missing key reads as.
template <class R>
R expectedFromEmptyObject() {
  R expected{};
  if constexpr (std::is_same_v<R, RestaurantDetailModel>) expected.status = "";
  if constexpr (std::is_same_v<R, CheckoutModel>) expected.isDeliveryMode = false;
  return expected;
}

template <class R>
class EveryRecord : public testing::Test {};

TYPED_TEST_SUITE(EveryRecord, AsTestTypes<tests::AllRecordTypes>::type);

TYPED_TEST(EveryRecord, EncodeThenDecodeKeepsEveryCodedField) {
  TypeParam original{};
  Sampler sampler;
  tableOf<TypeParam>().fill(original, sampler);

  Json encoded = encodeRecord(original);
  auto decoded = decodeRecord<TypeParam>(encoded);
  EXPECT_TRUE(tableOf<TypeParam>().equal(original, decoded)) << encoded.dump(2);

  // Through the stored text as well, and writing again gives the same text.
  auto reread = decodeRecord<TypeParam>(Json::parse(encoded.dump()));
  EXPECT_TRUE(tableOf<TypeParam>().equal(original, reread));
  EXPECT_EQ(encodeRecord(reread).dump(), encoded.dump());
}

TYPED_TEST(EveryRecord, EncoderWritesEachKeyOnceAtDistinctPositions) {
  auto keys = tableOf<TypeParam>().encoderKeys();
  std::set<std::string> unique(keys.begin(), keys.end());
  EXPECT_EQ(unique.size(), keys.size());
  TypeParam original{};
  Sampler sampler;
  tableOf<TypeParam>().fill(original, sampler);
  std::vector<std::string> written;
  Json encoded = encodeRecord(original);
  for (const auto& [key, value] : encoded.items()) written.push_back(key);
  // "addon" is written only when set, and a sample leaves it unset as the
  // decoder never fills it.
  if constexpr (std::is_same_v<TypeParam, DineInAddOnModel>) std::erase(keys, "addon");
  EXPECT_EQ(written, keys);
}

TYPED_TEST(EveryRecord, EmptyObjectGivesDefaults) {
  if constexpr (kNeedsMembers<TypeParam>) {
    EXPECT_THROW(decodeRecord<TypeParam>(Json::object()), DecodingError);
  } else {
    auto decoded = decodeRecord<TypeParam>(Json::object());
    EXPECT_TRUE(tableOf<TypeParam>().equal(decoded, expectedFromEmptyObject<TypeParam>()));
  }
}

TYPED_TEST(EveryRecord, ValueThatIsNotAnObjectFailsTheRecordAndItsList) {
  for (const char* text : {"null", "[]", "[{}]", "\"text\"", "12", "true"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(decodeRecord<TypeParam>(Json::parse(text)), DecodingError);
  }
  for (const char* text : {"[null]", "[\"text\"]", "[{}, 5]"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(decodeRecord<std::vector<TypeParam>>(Json::parse(text)), DecodingError);
  }
  EXPECT_TRUE(decodeRecord<std::vector<TypeParam>>(Json::array()).empty());
}

TYPED_TEST(EveryRecord, PlainFieldOfNoUsableKindNeverFailsTheRecord) {
  if constexpr (!kNeedsMembers<TypeParam>) {
    // Every coded key holding an object of no use to a plain field: only
    // nested members may object, and then with a DecodingError.
    Json object = Json::object();
    for (const auto& key : tableOf<TypeParam>().encoderKeys()) object[key] = Json::object({{"x", 1}});
    try {
      (void)decodeRecord<TypeParam>(object);
    } catch (const DecodingError&) {
    }
  }
}

TEST(RecordEncoding, NonFiniteNumberCannotBeWritten) {
  AddressModel address;
  address.deliveryCharge = std::numeric_limits<double>::infinity();
  EXPECT_THROW(encodeRecord(address), EncodingError);
  CheckoutModel checkout;
  checkout.subTotal = std::numeric_limits<float>::quiet_NaN();
  EXPECT_THROW(encodeRecord(checkout), EncodingError);
  // A nested record's failure reaches the caller.
  OrderModel order;
  order.restaurant.distance = -std::numeric_limits<double>::infinity();
  EXPECT_THROW(encodeRecord(order), EncodingError);
}

TEST(RecordEncoding, ThirtyTwoBitMoneyIsWrittenAtItsOwnPrecision) {
  CheckoutModel checkout;
  checkout.subTotal = 12.1f;
  Json encoded = encodeRecord(checkout);
  EXPECT_EQ(encoded["subTotal"].dump(), "12.1");
  EXPECT_EQ(decodeRecord<CheckoutModel>(encoded).subTotal, 12.1f);
}

TEST(RecordDecoding, ErrorNamesThePathToTheFault) {
  Json order = {{"restaurant", {{"business", "none"}}}};
  try {
    (void)decodeRecord<OrderModel>(order);
    FAIL() << "expected a decoding error";
  } catch (const DecodingError& error) {
    EXPECT_EQ(error.path(), "restaurant.business");
    EXPECT_STREQ(error.what(), "restaurant.business: expected an object, found a text");
  }
  try {
    (void)decodeRecord<std::vector<CategoryModels>>(Json::parse(R"([{"menu": [{}, 3]}])"));
    FAIL() << "expected a decoding error";
  } catch (const DecodingError& error) {
    EXPECT_EQ(error.path(), "[0].menu[1]");
  }
}

}  // namespace
}  // namespace yumbora

// A record declared outside the library's own files, as the envelope records
// of later features are.
namespace yumbora {

struct EnvelopeForTest {
  std::string message;
  std::vector<std::shared_ptr<HelpModel>> data;
  std::optional<std::int64_t> total;
};

YUMBORA_DECLARE_RECORD(EnvelopeForTest);

using namespace fields;

YUMBORA_DEFINE_RECORD(EnvelopeForTest, text("message", &EnvelopeForTest::message, 2),
                      list("data", &EnvelopeForTest::data, Nested::Pass, 1),
                      optionalInteger("total", &EnvelopeForTest::total, 3))

namespace {

TEST(RecordDeclaration, OtherLibrariesDeclareRecordsWithTheSameTables) {
  auto envelope = decodeRecord<EnvelopeForTest>(Json::parse(R"({"message": 5, "data": [{"name": "Orders"}]})"));
  EXPECT_EQ(envelope.message, "5");
  ASSERT_EQ(envelope.data.size(), 1u);
  EXPECT_EQ(envelope.data[0]->name, "Orders");
  EXPECT_EQ(envelope.total, std::nullopt);
  EXPECT_EQ(encodeRecord(envelope).dump(), R"({"data":[{"name":"Orders","id":0,"account_answer":[]}],"message":"5"})");
  EXPECT_THROW(decodeRecord<EnvelopeForTest>(Json::parse(R"({"data": [1]})")), DecodingError);
}

}  // namespace
}  // namespace yumbora
