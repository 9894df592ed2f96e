// A deleted diner is gone from what the service keeps: nothing stored names them, and nothing they uploaded
// is served any more.
#include "ServiceFixture.h"
#include "service/AnswerCipher.h"
#include "service/Database.h"

namespace standin::testing {
namespace account_erasure_tests {

const std::string kPng =
    *base64Decode("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");

class AccountErasureTest : public ServiceTest {
protected:
  // Every stored row that names the demo diner, by their id or by what they told the service about
  // themselves, as "table kind id".
  std::vector<std::string> rowsNamingTheDiner() {
    Database db(data.path() / "service.sqlite");
    std::vector<std::string> rows;
    auto records = db.prepare(
        "SELECT kind, id FROM records WHERE json_valid(body) AND (json_extract(body, '$.customer_id') = 1 OR "
        "json_extract(body, '$.user.id') = 1 OR json_extract(body, '$.referrer_id') = 1 OR "
        "body LIKE '%diner@yumbora.test%' OR body LIKE '%07700900123%' OR body LIKE '%Demo Diner%' OR "
        "body LIKE '%Orchard Close%' OR body LIKE '%By the window%') ORDER BY kind, id");
    while (records.step()) rows.push_back("records " + records.text(0) + " " + records.text(1));
    for (const char* table : {"customers WHERE id = 1", "settings WHERE key = 'favourites:1'",
                              "sessions WHERE customer_id = 1", "one_time_codes WHERE customer_id = 1"}) {
      auto found = db.prepare(std::string("SELECT COUNT(*) FROM ") + table);
      if (found.step() && found.integer(0) > 0) rows.push_back(table);
    }
    return rows;
  }
};

TEST_F(AccountErasureTest, NothingStoredNamesADeletedDinerAndTheirUploadsAreNotServed) {
  startService();
  ASSERT_EQ(signIn().status, 200);
  // What a diner leaves besides the seed's: a picture in a chat, a booking, a call for a waiter, feedback, a
  // favourite.
  httplib::MultipartFormDataItems picture{
      {"restaurant_id", "13", "", ""}, {"is_attach", "1", "", ""}, {"attach", kPng, "a.png", "image/png"}};
  auto sent = toReply(client->Post(api("order-help/"), sessionHeaders(), picture));
  ASSERT_EQ(sent.status, 200) << sent.raw;
  const auto pictureLink = sent.json.value("image_url", "");
  ASSERT_FALSE(pictureLink.empty());
  const auto picturePath = pictureLink.substr(service->baseUrl().size());
  ASSERT_EQ(client->Get(picturePath)->status, 200);
  ASSERT_EQ(postForm(api("bookings/"), httplib::Params{{"restaurant_id", "2"},
                                                       {"guest_count", "2"},
                                                       {"booking_date", "16-Jan-2027"},
                                                       {"booking_time", "07:30 PM"},
                                                       {"customer_name", "Demo Diner"},
                                                       {"booking_email", "diner@yumbora.test"},
                                                       {"booking_phone", "07700900123"},
                                                       {"booking_instruction", "By the window"}})
                .status,
            200);
  ASSERT_EQ(postForm(api("dine-in/requests/"),
                     httplib::Params{{"restaurant_code", "forno-rosso"}, {"table_number", "5"}, {"guest_count", "3"}})
                .status,
            200);
  ASSERT_EQ(postForm(api("app-feedback/"), httplib::Params{{"subject", "Hi"}, {"message", "Lovely"}}).status, 200);
  ASSERT_EQ(
      postForm(api("favourite-restaurants/"), httplib::Params{{"restaurant_id", "2"}, {"is_favourite", "1"}}).status,
      200);
  ASSERT_FALSE(rowsNamingTheDiner().empty()) << "the diner is stored before";

  auto deleted =
      toReply(client->Delete(api("users/1"), sessionHeaders(), "role_id=5", "application/x-www-form-urlencoded"));
  ASSERT_EQ(deleted.status, 200) << deleted.raw;

  EXPECT_EQ(rowsNamingTheDiner(), std::vector<std::string>{});
  EXPECT_EQ(client->Get(picturePath)->status, 404) << "their chat picture";
  EXPECT_EQ(client->Get("/chat-uploads/seed-dish-photo.png")->status, 200) << "the seed's own pictures stay";
  // What the books and the restaurants' pages keep still reads.
  auto reviews = get(api("reviews/"), {{"restaurant_id", "10"}});
  EXPECT_EQ(reviews.status, 200);
}

}  // namespace account_erasure_tests
}  // namespace standin::testing
