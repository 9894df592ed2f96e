/*
 * Drives the address-book, postcode and reverse geocoding endpoints of a service started afresh
 * for each test, over HTTP as a client would. The fixture's helpers turn a field set into a
 * request and pass the answers of saves and deletions to keepTokens, so a later call goes out with
 * the session as the last answer left it. Most tests sign in first and then compare the book with
 * the three addresses the demo diner starts with, ids 1, 2 and 3, so a change to that seed data
 * breaks them. Sign-in must come before the first use of the book, which answers 401 without it.
 */
#include "ServiceFixture.h"

namespace standin::testing {
namespace address_book_tests {

struct AddressBookTest : ServiceTest {
  void SetUp() override { startService(); }

  // The default query asks for the whole book without naming a restaurant. A test that passes its
  // own query replaces both defaults rather than adding to them, so it must repeat them if it
  // wants them.
  Reply list(const httplib::Params& query = {{"nopaginate", "1"}, {"status", "1"}}) {
    return get(api("address-book/"), query);
  }
  // Sends the fields as multipart form data, with empty file names and content types so that they
  // count as plain values. The path decides what happens: "address-book/" adds an address, while
  // "address-book/4" edits number 4.
  Reply save(const std::string& path, httplib::Params fields) {
    httplib::MultipartFormDataItems items;
    for (const auto& [name, value] : fields) items.push_back({name, value, "", ""});
    auto reply = toReply(client->Post(path, sessionHeaders(), items));
    keepTokens(reply);
    return reply;
  }
  Reply remove(const std::string& id) {
    auto reply = toReply(client->Delete(api("address-book/" + id), sessionHeaders()));
    keepTokens(reply);
    return reply;
  }
  // A complete set of fields that the service accepts, so a test can remove or replace one and
  // know that this field alone caused the outcome. The default position 0.0, 0.0 stands for "no
  // position given".
  static httplib::Params address(const std::string& zipcode, const std::string& lat = "0.0",
                                 const std::string& lng = "0.0") {
    return {{"title", "Other"},       {"flat_no", "3"},  {"zipcode", zipcode}, {"user_id", "1"},
            {"address", "Mill Hill"}, {"latitude", lat}, {"longitude", lng}};
  }
  // Keeps the order of the answer, so comparisons against {1, 2, 3} check the sorting as well as
  // the content. A refusal must be ruled out first, since its body is no list of addresses.
  static std::vector<std::int64_t> ids(const Reply& reply) {
    std::vector<std::int64_t> found;
    for (const auto& a : reply.json) found.push_back(a["id"].get<std::int64_t>());
    return found;
  }
};

TEST_F(AddressBookTest, TheBookBelongsToTheSignedInDinerAlone) {
  EXPECT_EQ(list().status, 401);
  ASSERT_EQ(signIn().status, 200);
  auto mine = list();
  ASSERT_EQ(mine.status, 200) << mine.raw;
  EXPECT_EQ(ids(mine), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(mine.json[0]["zipcode"], "YB1 2AB");
  EXPECT_EQ(get(api("address-book/"), {{"customer_id", "2"}}).status, 403) << "another diner's book";
}

TEST_F(AddressBookTest, AnAddressIsAddedEditedAndDeleted) {
  ASSERT_EQ(signIn().status, 200);
  auto added = save(api("address-book/"), address("YB4 6GH"));
  ASSERT_EQ(added.status, 200) << added.raw;
  const auto id = added.json["id"].get<std::int64_t>();
  EXPECT_EQ(added.json["title"], "Other");
  EXPECT_EQ(added.json["flat_no"], "3");
  // The new address comes last in the book, which back() relies on.
  EXPECT_EQ(ids(list()).back(), id);

  auto fields = address("YB4 6GH", "53.812", "-1.533");
  // httplib::Params is a multimap: emplace beside the old title would send both "Other" and
  // "Work", so the old one has to go first.
  fields.erase("title");
  fields.emplace("title", "Work");
  auto edited = save(api("address-book/" + std::to_string(id)), fields);
  ASSERT_EQ(edited.status, 200) << edited.raw;
  EXPECT_EQ(edited.json["id"], id);
  EXPECT_EQ(edited.json["title"], "Work");
  EXPECT_EQ(edited.json["latitude"], "53.812");
  // Three seeded addresses and the one added above make four; a fifth would mean the edit had been
  // stored as a new address.
  EXPECT_EQ(list().json.size(), 4u) << "an edit adds nothing";

  ASSERT_EQ(remove(std::to_string(id)).status, 200);
  EXPECT_EQ(ids(list()), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(remove(std::to_string(id)).status, 404) << "gone already";
  // An edit of a deleted id must not bring the address back, so it gets the same 404 as the second
  // deletion.
  EXPECT_EQ(save(api("address-book/" + std::to_string(id)), address("YB4 6GH")).status, 404);
}

TEST_F(AddressBookTest, AnotherDinersAddressAnswersNotFound) {
  auto other = postForm(api("users/signup/"), httplib::Params{{"username", "other@yumbora.test"},
                                                              {"password", "other-pass-1"},
                                                              {"first_name", "Other"},
                                                              {"phone_number", "07700900999"},
                                                              {"device_type", "iOS"},
                                                              {"role_id", "5"}});
  ASSERT_EQ(other.status, 200) << other.raw;
  // Signing up may already have left a session token. Only if it did not does the test log in, so
  // the requests below are the new diner's in both cases.
  if (token.empty())
    ASSERT_EQ(
        postForm(api("users/login/"),
                 httplib::Params{{"username", "other@yumbora.test"}, {"password", "other-pass-1"}, {"role_id", "5"}})
            .status,
        200);
  EXPECT_TRUE(list().json.empty()) << "a new diner's book is empty";
  // Address 1 exists but belongs to someone else. The 404 is the same as for an id that does not
  // exist, so the answer does not tell that the address is there.
  EXPECT_EQ(remove("1").status, 404) << "the demo diner's address";
  EXPECT_EQ(save(api("address-book/1"), address("YB1 2AB")).status, 404);
  EXPECT_EQ(remove("x1").status, 404);
  // Both tokens have to go before the demo diner signs in, or the new diner's session would still
  // be held when the book is checked for changes.
  token.clear();
  refreshToken.clear();
  ASSERT_EQ(signIn().status, 200);
  EXPECT_EQ(ids(list()), (std::vector<std::int64_t>{1, 2, 3})) << "untouched";
}

TEST_F(AddressBookTest, ASaveWithoutAFieldIsRefusedWithTheFormsMessage) {
  ASSERT_EQ(signIn().status, 200);
  // Each row pairs the one field left out with the message expected for it. The texts are compared
  // exactly, down to the missing full stop after "address title".
  const std::pair<const char*, const char*> rows[] = {{"zipcode", "Please enter post code."},
                                                      {"flat_no", "Please enter house no or name."},
                                                      {"address", "Please enter address."},
                                                      {"title", "Please enter address title"}};
  for (const auto& [field, message] : rows) {
    auto fields = address("YB4 6GH");
    fields.erase(field);
    auto refused = save(api("address-book/"), fields);
    EXPECT_EQ(refused.status, 422) << field;
    EXPECT_EQ(refused.message(), message);
  }
  auto fields = address("YB4 6GH");
  fields.erase("address");
  // An address that is present but 201 characters long is refused with the same status as a
  // missing one.
  fields.emplace("address", std::string(201, 'x'));
  EXPECT_EQ(save(api("address-book/"), fields).status, 422);
  // Still the three seeded addresses: none of the five refused saves left anything behind.
  EXPECT_EQ(list().json.size(), 3u);
}

TEST_F(AddressBookTest, TheDeliveryCheckMarksAddressesWithinTheRestaurantsRadius) {
  ASSERT_EQ(signIn().status, 200);
  // Restaurant 7 (Koi Counter) delivers within 2 miles: Market Street is a mile away, Kirkgate Lane nearly three.
  auto checked = list({{"nopaginate", "1"}, {"status", "1"}, {"restaurant_id", "7"}});
  ASSERT_EQ(checked.status, 200);
  // Collected in book order, so the first status belongs to address 1 (Market Street) and the
  // other two to addresses 2 and 3.
  std::vector<std::string> statuses;
  for (const auto& a : checked.json) statuses.push_back(a["delivery_status"].get<std::string>());
  EXPECT_EQ(statuses, (std::vector<std::string>{"delivery_available", "delivery_unavailable", "delivery_unavailable"}));
  EXPECT_EQ(checked.json[0]["deliveryCharge"], 3.0)
      << "the restaurant's delivery fee, which its orders are priced with";
  EXPECT_FALSE(list().json[0].contains("delivery_status")) << "only when a restaurant is named";
  EXPECT_EQ(list({{"restaurant_id", "999"}}).status, 404);

  // A new address without a position is placed by its postcode.
  auto near = save(api("address-book/"), [] {
    // No restaurant_id is among the base fields, so emplace suffices here without an erase. Naming
    // the restaurant is what makes the answer to a save carry a delivery_status.
    auto f = address("YB1 4ST");
    f.emplace("restaurant_id", "7");
    return f;
  }());
  ASSERT_EQ(near.status, 200);
  EXPECT_EQ(near.json["delivery_status"], "delivery_available");
  auto far = save(api("address-book/"), [] {
    auto f = address("YB9 1QR");
    f.emplace("restaurant_id", "7");
    return f;
  }());
  EXPECT_EQ(far.json["delivery_status"], "delivery_unavailable");
}

TEST_F(AddressBookTest, PostcodesAreFoundWithoutTheirSpacesAndMalformedOrUnknownOnesAreTold) {
  auto found = get(std::string(yumbora::config::publicApiPath()) + "postcodes/find/yb12ab");
  ASSERT_EQ(found.status, 200);
  EXPECT_EQ(found.json["post_code"], "YB1 2AB");
  EXPECT_EQ(found.json["street"], "Market Street");
  // The first row is well formed but unknown, and the others are malformed: digits only, nothing
  // at all, and a known postcode with extra text after it. The %20 reaches the service as a space,
  // so "YB1 2AB X" must not be cut down to the postcode it begins with.
  const std::pair<const char*, const char*> rows[] = {{"postcodes/find/ZZ99ZZ", "We could not find that postcode."},
                                                      {"postcodes/find/12345", "Invalid Post Code"},
                                                      {"postcodes/find/", "Invalid Post Code"},
                                                      {"postcodes/find/YB1%202AB%20X", "Invalid Post Code"}};
  for (const auto& [path, message] : rows) {
    auto refused = get(std::string(yumbora::config::publicApiPath()) + path);
    EXPECT_NE(refused.status, 200) << path;
    EXPECT_EQ(refused.message(), message) << path;
  }
}

TEST_F(AddressBookTest, APositionIsGeocodedToItsNearestPostcodeInPlainJson) {
  // Uses the bare client and parses the body directly, because this endpoint answers in plain JSON
  // without the sealing that other answers carry.
  auto near = client->Get("/geocoding/v1/reverse?latitude=53.8009&longitude=-1.5492");
  ASSERT_TRUE(near);
  ASSERT_EQ(near->status, 200);
  auto json = Json::parse(near->body);
  ASSERT_EQ(json["placemarks"].size(), 1u);
  EXPECT_EQ(json["placemarks"][0]["postal_code"], "YB1 2AB");
  EXPECT_EQ(json["placemarks"][0]["thoroughfare"], "Market Street");
  EXPECT_EQ(json["placemarks"][0]["locality"], "Yumbridge");
  // Latitude 0 and longitude 0 is a valid position with no postcode near it, so it yields an empty
  // list of placemarks. The queries below are refused with 400 instead: out of range, not a
  // number, latitude missing, and both missing.
  auto nowhere = client->Get("/geocoding/v1/reverse?latitude=0&longitude=0");
  ASSERT_TRUE(nowhere);
  EXPECT_EQ(Json::parse(nowhere->body)["placemarks"].size(), 0u);
  for (const char* query : {"latitude=91&longitude=0", "latitude=north&longitude=0", "longitude=1", ""}) {
    auto refused = client->Get(std::string("/geocoding/v1/reverse?") + query);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400) << query;
  }
}

}  // namespace address_book_tests
}  // namespace standin::testing
