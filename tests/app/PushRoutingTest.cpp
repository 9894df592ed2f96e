// The push routers: which notification a push shown in front and a tapped push post, with what.
#include <gtest/gtest.h>

#include <vector>

#include "app/PushRouting.h"
#include "network/NotificationNames.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/NotificationCenter.h"

namespace yumbora {
namespace push_routing_test {

using platform::foundation::Json;
using platform::foundation::Notification;
using platform::foundation::NotificationCenter;

// Every notification the routers may post, as it was posted.
struct PostedNotifications {
  // Each observer captures this, so the object must stay where it was built and must not be copied
  // or moved. The chat notification for pushes in front is not among the six names;
  // ForegroundChatPush watches that one.
  PostedNotifications() {
    for (auto name : {NotificationName::orderNotification, NotificationName::reservationNotification,
                      NotificationName::trackOrderClicked, NotificationName::orderReceiptClicked,
                      NotificationName::restaurantChatClicked, NotificationName::adminChatClicked})
      observations.push_back(NotificationCenter::defaultCenter().observe(
          std::string(name), [this](const Notification& n) { posted.push_back(n); }));
  }
  // Declared before the observations on purpose of lifetime: members are destroyed in reverse
  // order, so the observations go before the vector their callbacks write to.
  std::vector<Notification> posted;
  std::vector<platform::foundation::NotificationObservation> observations;
};

// One push and what both routers do with it. An empty name means nothing is posted, and the object
// beside it is then not compared.
struct RouteRow {
  const char* name;
  Json userInfo;
  // Expected from a push shown in front, and from a tap: the name posted ("" for none) and its object.
  std::string foregroundName;
  // Ids are expected as text even when the push carries a number: order_id 42 is posted as "42".
  Json foregroundObject;
  std::string tapName;
  Json tapObject;
  // Null for taps that carry their id as the object. A restaurant chat needs two ids, so its tap
  // posts a null object and puts both in the userInfo.
  Json tapUserInfo = nullptr;
};

// Dereferences the result unchecked, so the text must be valid JSON. Rows about malformed text
// keep it inside a string value, where the outer document still parses.
Json parse(const char* text) { return *platform::foundation::parseJson(text).value; }

// The rows fix how the fields are found. A "data" that is JSON text is parsed; if it is broken or
// an array, nothing is posted even with an outer "type". A "data" of another kind, such as 5,
// falls back to the outer object. A type inside "payload" beats the one beside it, and an
// unreadable payload text falls back to that one.
class PushRoutes : public ::testing::TestWithParam<RouteRow> {};

// The same push goes through both routers, the one for pushes in front first. For an order, the
// status matters to the tap only: "Delivered" and "Failed" lead to the receipt, another text such
// as "Preparing" or "x" leads to tracking, and a missing or non-text status posts nothing. The
// router in front posts OrderNotification in all of these cases.
TEST_P(PushRoutes, PostWhatTheTypeAndStatusAskFor) {
  const RouteRow& row = GetParam();
  {
    // Scoped so that this collector is gone before the tap is routed; the second one then sees the
    // tap's posts alone.
    PostedNotifications seen;
    // The options do not depend on the push: they are the same for an unknown type and even for
    // userInfo that is an array.
    EXPECT_EQ(routeForegroundPush(row.userInfo), kForegroundPresentationOptions);
    if (row.foregroundName.empty()) {
      EXPECT_TRUE(seen.posted.empty());
    } else {
      ASSERT_EQ(seen.posted.size(), 1u);
      EXPECT_EQ(seen.posted[0].name, row.foregroundName);
      EXPECT_EQ(seen.posted[0].object, row.foregroundObject);
    }
  }
  PostedNotifications seen;
  // Ids must be whole numbers that fit: 18446744073709551615, the largest unsigned 64-bit value,
  // is posted digit for digit, while one more, a fraction such as 4.5, or 1e30 makes the router
  // post nothing. Negative ids pass, as -3 does. A missing id is posted as empty text.
  routePushTap(row.userInfo);
  if (row.tapName.empty()) {
    EXPECT_TRUE(seen.posted.empty());
    return;
  }
  // Exactly one post: a tap that led to two screens would fail here.
  ASSERT_EQ(seen.posted.size(), 1u);
  EXPECT_EQ(seen.posted[0].name, row.tapName);
  EXPECT_EQ(seen.posted[0].object, row.tapObject);
  EXPECT_EQ(seen.posted[0].userInfo, row.tapUserInfo);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PushRoutes,
    ::testing::Values(
        RouteRow{"orderOnItsWay", parse(R"({"data":{"order_id":"12","type":"order","order_status":"Preparing"}})"),
                 "OrderNotification", "12", "TrackOrderClicked", "12"},
        RouteRow{"orderDelivered", parse(R"({"data":{"order_id":"12","type":"order","order_status":"Delivered"}})"),
                 "OrderNotification", "12", "OrderReceiptClicked", "12"},
        RouteRow{"orderFailed", parse(R"({"order_id":"3","type":"order","order_status":"Failed"})"),
                 "OrderNotification", "3", "OrderReceiptClicked", "3"},
        RouteRow{"orderIdAsNumber", parse(R"({"data":{"order_id":42,"type":"order","order_status":"Accepted"}})"),
                 "OrderNotification", "42", "TrackOrderClicked", "42"},
        RouteRow{"orderIdPastTheSignedIntegers",
                 parse(R"({"data":{"order_id":18446744073709551615,"type":"order","order_status":"Accepted"}})"),
                 "OrderNotification", "18446744073709551615", "TrackOrderClicked", "18446744073709551615"},
        RouteRow{"orderIdNegative", parse(R"({"data":{"order_id":-3,"type":"order","order_status":"Accepted"}})"),
                 "OrderNotification", "-3", "TrackOrderClicked", "-3"},
        RouteRow{"orderIdPastEveryInteger",
                 parse(R"({"data":{"order_id":18446744073709551616,"type":"order","order_status":"Accepted"}})"), "",
                 nullptr, "", nullptr},
        RouteRow{"orderIdAFraction", parse(R"({"data":{"order_id":4.5,"type":"booking"}})"), "", nullptr, "", nullptr},
        RouteRow{"restaurantIdPastEveryInteger",
                 parse(R"({"data":{"order_id":"9","type":"restaurantchat","restaurant_id":1e30}})"), "", nullptr, "",
                 nullptr},
        RouteRow{"orderWithoutId", parse(R"({"data":{"type":"order","order_status":"Accepted"}})"), "OrderNotification",
                 "", "TrackOrderClicked", ""},
        RouteRow{"orderWithoutStatus", parse(R"({"data":{"order_id":"5","type":"order"}})"), "OrderNotification", "5",
                 "", nullptr},
        RouteRow{"orderStatusNotText", parse(R"({"data":{"order_id":"5","type":"order","order_status":4}})"),
                 "OrderNotification", "5", "", nullptr},
        RouteRow{"dataAsJsonText", Json{{"data", R"({"order_id":"8","type":"order","order_status":"Delivered"})"}},
                 "OrderNotification", "8", "OrderReceiptClicked", "8"},
        RouteRow{"dataAsMalformedText", Json{{"data", "{\"order_id\":"}, {"type", "order"}}, "", nullptr, "", nullptr},
        RouteRow{"dataAsArrayText", Json{{"data", R"([{"type":"order"}])"}, {"type", "order"}}, "", nullptr, "",
                 nullptr},
        RouteRow{"missingType", parse(R"({"data":{"order_id":"5","order_status":"Delivered"}})"), "", nullptr, "",
                 nullptr},
        RouteRow{"typeInOtherCase", parse(R"({"data":{"order_id":"5","type":"Order","order_status":"Delivered"}})"), "",
                 nullptr, "", nullptr},
        RouteRow{"payloadTypeWinsOverTheOwnType",
                 parse(R"({"data":{"order_id":"6","type":"order","payload":{"type":"booking"}}})"),
                 "ReservationNotification", "6", "", nullptr},
        RouteRow{"payloadAsJsonText",
                 parse(R"({"data":{"order_id":"6","payload":"{\"type\":\"order\"}","order_status":"x"}})"),
                 "OrderNotification", "6", "TrackOrderClicked", "6"},
        RouteRow{"payloadTextMalformedFallsBack",
                 parse(R"({"data":{"order_id":"6","payload":"{oops","type":"booking"}})"), "ReservationNotification",
                 "6", "", nullptr},
        RouteRow{"booking", parse(R"({"data":{"order_id":"77","type":"booking"}})"), "ReservationNotification", "77",
                 "", nullptr},
        RouteRow{"restaurantChat", parse(R"({"data":{"order_id":"9","type":"restaurantchat","restaurant_id":4}})"), "",
                 nullptr, "RestaurantChatClicked", nullptr, Json{{"order_id", "9"}, {"restaurant_id", "4"}}},
        RouteRow{"restaurantChatWithoutRestaurant", parse(R"({"data":{"order_id":"9","type":"restaurantchat"}})"), "",
                 nullptr, "RestaurantChatClicked", nullptr, Json{{"order_id", "9"}, {"restaurant_id", ""}}},
        RouteRow{"supportChat", parse(R"({"data":{"type":"quillmerechat"}})"), "", nullptr, "AdminChatClicked",
                 nullptr},
        RouteRow{"notAnObject", Json::array({1, 2}), "", nullptr, "", nullptr},
        RouteRow{"dataOfAnotherKind", parse(R"({"data":5,"type":"order","order_id":"1","order_status":"x"})"),
                 "OrderNotification", "1", "TrackOrderClicked", "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// A chat on screen hears of a chat push shown in front, so it fetches at once; a tap still opens the chat.
TEST(ForegroundChatPush, TellsTheChatsWhichConversationItIsAbout) {
  // A null expectation means that no chat notification may be posted.
  struct Row {
    const char* userInfo;
    Json expected;
  };
  // The number 4 becomes the text "4", and an id the push lacks becomes empty text instead of a
  // missing key, so a listener finds all three keys each time. An order push tells the chats
  // nothing, and neither does a restaurant chat whose restaurant_id, 1e30, is out of range.
  for (const Row& row : {Row{R"({"data":{"order_id":"9","type":"restaurantchat","restaurant_id":4}})",
                             Json{{"type", "restaurantchat"}, {"order_id", "9"}, {"restaurant_id", "4"}}},
                         Row{R"({"data":{"order_id":"9","type":"restaurantchat"}})",
                             Json{{"type", "restaurantchat"}, {"order_id", "9"}, {"restaurant_id", ""}}},
                         Row{R"({"data":{"type":"quillmerechat"}})",
                             Json{{"type", "quillmerechat"}, {"order_id", ""}, {"restaurant_id", ""}}},
                         Row{R"({"data":{"order_id":"12","type":"order","order_status":"Preparing"}})", nullptr},
                         Row{R"({"data":{"order_id":"9","type":"restaurantchat","restaurant_id":1e30}})", nullptr}}) {
    // New for each row and declared before the observation, which is therefore destroyed first and
    // never outlives the vector it fills.
    std::vector<Notification> posted;
    auto observation = NotificationCenter::defaultCenter().observe(
        std::string(NotificationName::chatNotification), [&posted](const Notification& n) { posted.push_back(n); });
    routeForegroundPush(parse(row.userInfo));
    if (row.expected.is_null()) {
      EXPECT_TRUE(posted.empty()) << row.userInfo;
      // Leaves before posted[0] is read, since the vector is empty here.
      continue;
    }
    ASSERT_EQ(posted.size(), 1u) << row.userInfo;
    EXPECT_EQ(posted[0].userInfo, row.expected) << row.userInfo;
  }
}

// Valid JSON is not enough: an array and a plain string parse but are refused, just like text that
// ends too early. The result converts to false in those cases, so callers can test it before use.
TEST(JsonStringToDictionary, GivesOnlyObjects) {
  EXPECT_EQ(jsonStringToDictionary(R"({"a":1})"), Json({{"a", 1}}));
  EXPECT_FALSE(jsonStringToDictionary("[1]"));
  EXPECT_FALSE(jsonStringToDictionary("\"text\""));
  EXPECT_FALSE(jsonStringToDictionary("{"));
  EXPECT_FALSE(jsonStringToDictionary(""));
}

}  // namespace push_routing_test
}  // namespace yumbora
