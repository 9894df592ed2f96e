/*
 * Checks the diner's notification list, the notification preferences and the pictures named in
 * pushes, all through a running service. The main fixture registers a device with the push channel
 * and signs the diner in with it; the tests then cause events through the app's routes or the
 * test-mode ones. What follows is read back from the list, or polled from the push channel under
 * the same device token. Tests that rely on the order of the list move the shared clock between
 * events.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "ServiceFixture.h"
#include "service/NeighbourServices.h"

namespace standin::testing {
namespace system_notification_tests {

struct SystemNotificationTest : ServiceTest {
  std::int64_t diner = 0;
  std::string device;

  void SetUp() override {
    // The seed places the bookings from today on.
    now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    startService();
    // The device is registered before signing in because the sign-in carries its token, which ties
    // later pushes for this diner to the channel the tests poll.
    device = service->neighbours().pushes.registerDevice("diner's phone");
    auto reply = signIn("diner@yumbora.test", "demo-diner-1", device);
    ASSERT_EQ(reply.status, 200) << reply.raw;
    diner = reply.json.value("id", std::int64_t{0});
  }

  Reply notifications(const httplib::Params& query = {{"nopaginate", "1"}, {"status", "1"}}) {
    return get(api("system-notifications"), query);
  }
  std::vector<std::string> titles() {
    std::vector<std::string> out;
    for (const auto& row : notifications().json) out.push_back(row.value("title", ""));
    return out;
  }
};

TEST_F(SystemNotificationTest, TheSeededListIsTheCallersOwnNewestFirstWithEveryKindTheRowsRoute) {
  auto reply = notifications({{"user_id", std::to_string(diner)}, {"nopaginate", "1"}, {"status", "1"}});
  ASSERT_EQ(reply.status, 200) << reply.raw;
  ASSERT_TRUE(reply.json.is_array()) << "a bare list, not wrapped in \"data\"";
  // The fixed width and the constant +0000 offset matter beyond the format: they make comparing
  // two times as text the same as comparing them as moments.
  const std::regex created(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}\+0000)");
  std::set<std::int64_t> ids;
  std::set<std::string> seen;
  // Sorts after any real time, since "2" comes before "9", so the first row passes the order check
  // below.
  std::string previous = "9999";
  for (const auto& row : reply.json) {
    EXPECT_EQ(row.value("user_id", std::int64_t{0}), diner);
    EXPECT_FALSE(row.contains("user")) << "no copy of the user's record";
    EXPECT_TRUE(ids.insert(row.value("id", std::int64_t{0})).second) << "unique ids";
    // A row without a time gives an empty string, which fails the pattern.
    auto time = row.value("created", std::string());
    EXPECT_TRUE(std::regex_match(time, created)) << time;
    // Equal times are allowed, as several entries can be written within one moment.
    EXPECT_LE(time, previous) << "newest first";
    previous = time;
    seen.insert(row.value("title", ""));
  }
  // Looks only for these titles, so a further kind in the seed does not break the test.
  for (const char* title :
       {"Order Placed", "Order Accepted", "Order Rejected", "Order Delivered", "Your Reservation has been placed",
        "Your Reservation is Accepted", "Your Reservation is Declined", "New Chat Message", "New Message from Support",
        "Important Update", "Weekend treat: 20% off"})
    EXPECT_TRUE(seen.contains(title)) << title;
}

TEST_F(SystemNotificationTest, OnlyTheSignedInDinerAsksForTheirOwn) {
  EXPECT_EQ(notifications({{"user_id", std::to_string(diner + 1)}, {"nopaginate", "1"}}).status, 403);
  // An id that is no number is refused with the same 403 as another diner's id, not as a malformed
  // request.
  EXPECT_EQ(notifications({{"user_id", "x"}}).status, 403);
  token.clear();
  refreshToken.clear();
  EXPECT_EQ(notifications().status, 401);
}

TEST_F(SystemNotificationTest, StatusChangesWriteEntriesAndOrderPushesNameTheRestaurantsPicture) {
  // The clock stands still over these three changes, so their entries share a time and the list
  // must put the one written last on top. "Waiting" has no title of its own and appears below as
  // "Order Update".
  for (const char* status : {"Accepted", "Waiting", "Delivered"})
    ASSERT_EQ(postForm("/test-mode/order-status", httplib::Params{{"order_id", "5046"}, {"status", status}}).status,
              200);
  // A minute later, so the cancelled booking sorts above the three order entries.
  now += 60;
  ASSERT_EQ(postForm(api("bookings/701"), httplib::Params{{"status", "Cancel"}}).status, 200);

  auto list = notifications().json;
  ASSERT_GE(list.size(), 4u);
  EXPECT_EQ(list[0].value("title", ""), "Your Reservation is Declined");
  EXPECT_EQ(list[1].value("title", ""), "Order Delivered");
  EXPECT_EQ(list[1].value("order_id", std::int64_t{0}), 5046);
  EXPECT_EQ(list[1].value("restaurant_name", ""), "Spice Route");
  EXPECT_EQ(list[2].value("title", ""), "Order Update");
  EXPECT_EQ(list[3].value("title", ""), "Order Accepted");

  auto pushes = service->neighbours().pushes.poll(device, 0, std::chrono::milliseconds(0));
  ASSERT_TRUE(pushes);
  // Three pushes for four changes: the diner's own cancellation wrote a list entry but pushed
  // nothing.
  ASSERT_EQ(pushes->size(), 3u);
  const auto& payload = (*pushes)[2].payload;
  // On Apple's platforms this flag lets the app's notification extension change a push before it
  // is shown, which is how a picture gets attached.
  EXPECT_EQ(payload["aps"]["mutable-content"], 1);
  auto image = payload["fcm_options"]["image"].get<std::string>();
  auto prefix = service->baseUrl() + "/media/";
  ASSERT_TRUE(image.starts_with(prefix)) << image;
  // The client takes a path, so the base URL is cut off the front; the prefix check above
  // guarantees it is there to cut.
  auto picture = client->Get(image.substr(service->baseUrl().size()));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  EXPECT_TRUE(picture->body.starts_with("\x89PNG")) << "the restaurant's picture is served";
}

// A restaurant's or support's reply and a restaurant's answer to a booking write the diner an entry each.
TEST_F(SystemNotificationTest, RepliesAndBookingAnswersWriteEntries) {
  // The restaurant id decides who is speaking: with it the entry is a restaurant's chat message,
  // and without it, as in the next request, a message from support.
  ASSERT_EQ(
      postForm("/test-mode/chat/reply",
               httplib::Params{{"customer_id", std::to_string(diner)}, {"restaurant_id", "13"}, {"message", "Hi"}})
          .status,
      200);
  // The minutes between the three events fix their places in the list: booking first, support
  // second, restaurant last.
  now += 60;
  ASSERT_EQ(
      postForm("/test-mode/chat/reply", httplib::Params{{"customer_id", std::to_string(diner)}, {"message", "Hello"}})
          .status,
      200);
  now += 60;
  ASSERT_EQ(
      postForm("/test-mode/booking-status", httplib::Params{{"booking_id", "701"}, {"status", "Approved"}}).status,
      200);
  auto list = notifications().json;
  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ(list[1].value("title", ""), "New Message from Support");
  EXPECT_EQ(list[2].value("title", ""), "New Chat Message");
  EXPECT_EQ(list[2].value("restaurantId", std::int64_t{0}), 13);
  EXPECT_EQ(list[0].value("title", ""), "Your Reservation is Accepted");
}

TEST_F(SystemNotificationTest, PreferencesTakeAChannelCodeFromZeroToSevenAndIgnoreTheRole) {
  const std::vector<const char*> keys{"order_place", "order_accept", "order_reject",    "order_delivered",
                                      "book_table",  "book_status",  "important_update"};
  // Gives all seven preferences the same code, and each time also asks for another role, which
  // must have no effect on the record.
  auto save = [&](const std::string& code) {
    httplib::Params form{{"role_id", "1"}};
    for (const char* key : keys) form.emplace(key, code);
    return postForm(api("users/" + std::to_string(diner)), form);
  };
  for (int code = 0; code <= 7; ++code) {
    auto reply = save(std::to_string(code));
    ASSERT_EQ(reply.status, 200) << code << " " << reply.raw;
    const auto& user = reply.json;
    EXPECT_EQ(user.value("id", std::int64_t{0}), diner);
    // The fallback of -1 equals none of the codes, so a missing key fails even for code 0.
    for (const char* key : keys) EXPECT_EQ(user.value(key, -1), code) << key;
    EXPECT_NE(user.value("role_id", std::string()), "1");
    EXPECT_TRUE(user.contains("username")) << "the full user record";
  }
  // Only a single digit from 0 to 7 passes: "12" fails although both its digits are in reach of
  // the rule's length, and "5 " fails for its trailing space.
  for (const char* refused : {"8", "-1", "12", "a", "", "5 "}) {
    auto reply = save(refused);
    EXPECT_EQ(reply.status, 422) << "'" << refused << "'";
  }
  auto me = get(api("users/me"));
  // 7 is the last code the loop above saved, so any other value means a refused save got through.
  for (const char* key : keys) EXPECT_EQ(me.json.value(key, -1), 7) << "a refused save keeps the codes";
}

TEST_F(SystemNotificationTest, TestModeSendsPromotionPushesNamingEachKindOfPicture) {
  struct Case {
    const char* picture;
    int status;
    bool png;
  };
  // Sending succeeds for all three names; they differ only when the picture is fetched.
  // "not-image" answers 200 with bytes that are no PNG, so a client cannot go by the status alone.
  for (const auto& c : {Case{"png", 200, true}, Case{"missing", 404, false}, Case{"not-image", 200, false}}) {
    auto sent = client->Post("/test-mode/push/picture", Json{{"token", device}, {"picture", c.picture}}.dump(),
                             "application/json");
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->status, 200) << c.picture;
    auto pushes = service->neighbours().pushes.poll(device, 0, std::chrono::milliseconds(0));
    ASSERT_TRUE(pushes && !pushes->empty());
    // Takes the newest push, so the check holds whether or not polling from 0 returns the earlier
    // ones again.
    const auto& payload = pushes->back().payload;
    EXPECT_EQ(payload["aps"]["mutable-content"], 1);
    auto image = payload["fcm_options"]["image"].get<std::string>();
    EXPECT_EQ(image, service->baseUrl() + "/test-mode/pictures/" + c.picture);
    auto answer = client->Get(image.substr(service->baseUrl().size()));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status) << c.picture;
    EXPECT_EQ(answer->body.starts_with("\x89PNG"), c.png) << c.picture;
  }
  // Zero seconds asks for the slow route without making the test wait.
  auto slow = client->Get("/test-mode/pictures/slow?seconds=0");
  ASSERT_TRUE(slow);
  EXPECT_TRUE(slow->body.starts_with("\x89PNG")) << "the slow picture is a picture when it comes";
  auto oversize = client->Get("/test-mode/pictures/oversize");
  ASSERT_TRUE(oversize) << httplib::to_string(oversize.error());
  // More than 10 MiB, that is 10,485,760 bytes, must arrive in full.
  EXPECT_GT(oversize->body.size(), 10u * 1024 * 1024);
  auto refused = client->Post("/test-mode/push/picture", Json{{"picture", "../etc/passwd"}}.dump(), "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
}

// On the service's own clock, where the lasagne order below costs what the money rules say.
struct PlacedOrderNotificationTest : ServiceTest {
  void SetUp() override {
    startService();
    ASSERT_EQ(signIn().status, 200);
  }
};

TEST_F(PlacedOrderNotificationTest, ANewOrderWritesOrderPlaced) {
  // The cart travels as JSON text inside a form field, hence the dump below.
  const auto cart = Json::array({Json{{"menu_id", 6}, {"restaurant_id", 1}, {"subaddons_name", ""}, {"quantity", 2}}});
  auto placed = postForm(api("orders/"), httplib::Params{{"restaurant_id", "1"},
                                                         {"order_type", "pickup"},
                                                         {"carts", cart.dump()},
                                                         {"payment_method", "Stripe"},
                                                         {"order_grand_total", "26.50"},
                                                         {"card_id", "8101"},
                                                         {"charity_amount", "0.0"}});
  ASSERT_EQ(placed.status, 200) << placed.raw;
  auto list = get(api("system-notifications"), {{"nopaginate", "1"}}).json;
  ASSERT_TRUE(list.is_array() && !list.empty());
  EXPECT_EQ(list[0].value("title", ""), "Order Placed");
  // The two fallbacks differ, 0 and -1, so ids missing on both sides cannot pass as equal.
  EXPECT_EQ(list[0].value("order_id", std::int64_t{0}), placed.json.value("id", std::int64_t{-1}));
  EXPECT_EQ(list[0].value("restaurant_name", ""), "Trattoria Lumo");
}

}  // namespace system_notification_tests
}  // namespace standin::testing
