// A diner with years of history: reading it costs what one page costs, whatever the history holds, and a whole
// chat comes in answers of bounded bytes that, read on from their last id as the app reads them, give every
// message once.
#include <algorithm>
#include <chrono>
#include <functional>

#include "ServiceFixture.h"
#include "service/ChatEndpoints.h"
#include "service/Database.h"
#include "service/ReadsAtOnce.h"
#include "service/SystemNotifications.h"
#include "tests/support/CallCost.h"

namespace standin::testing {
namespace long_history_tests {

using yumbora::testing::processCpuSeconds;
// Reads are timed in the test process's CPU time (the service's threads and the client's), which other work on a
// busy machine cannot lengthen.
using CpuTime = std::chrono::duration<double>;

constexpr std::int64_t kDemoDiner = 1;
// The demo diner's orders, cards and messages as the seed has them.
constexpr int kSeededOrders = 48;
// Ids far above anything the seed or a test gives.
constexpr std::int64_t kFirstAddedId = 10'000'000;
// Records of the demo diner's in the seed, which the history copies.
constexpr std::int64_t kSavedCard = 8101;
constexpr std::int64_t kNotification = 1;
constexpr std::int64_t kWalletEntry = 1;
constexpr std::int64_t kBooking = 701;
constexpr std::int64_t kSavedAddress = 1;

class LongHistoryTest : public ServiceTest {
protected:
  void SetUp() override {
    startService();
    ASSERT_EQ(signIn().status, 200);
  }

  // Copies of records under new ids, made in SQL on the stopped service's file so a history of thousands is made
  // in a moment; the service starts again on it. Each copy of a template gets what `members` makes of it (a JSON
  // object of members to set, in SQL, where ?3 is the first new id and n.i the copy's number).
  struct Copies {
    std::string kind;
    std::int64_t templateId;
    int count;
    std::string members;
  };
  void addRecords(const std::vector<Copies>& batches) {
    service.reset();
    {
      Database db(data.path() / "service.sqlite");
      for (const auto& copies : batches) {
        db.prepare(
              "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) "
              "INSERT INTO records (kind, id, parent, body) "
              "SELECT ?2, ?3 + n.i, ?4, json_patch(json_set(t.body, '$.id', ?3 + n.i), " +
              copies.members + ") FROM records t, n WHERE t.kind = ?2 AND t.id = ?5")
            .bind(1, std::int64_t{copies.count})
            .bind(2, copies.kind)
            .bind(3, nextId_)
            .bind(4, kDemoDiner)
            .bind(5, copies.templateId)
            .run();
        nextId_ += copies.count;
      }
    }
    startService();
    ASSERT_EQ(signIn().status, 200);
  }

  // `count` orders like one placed, made from a minute to years before now, every other one still under way;
  // with them `others` of the cards saved and deleted again, the notifications and the wallet's entries a
  // history of orders leaves, the tables booked (from years before to the furthest day ahead a table is booked,
  // a third of them cancelled, at the two ways a booking's time is written), the addresses saved and deleted
  // again, and the payments made like `intentId` (paid or given up).
  void addHistory(std::int64_t placedId, std::int64_t intentId, int count, int others) {
    const std::string before = "strftime('%Y-%m-%d %H:%M:%S', 1700000000 - (?3 + n.i) % 90000000, 'unixepoch')";
    const std::string bookedDay = "date(" + std::to_string(now) + " + (90 - n.i * 3 % 1200) * 86400, 'unixepoch')";
    addRecords({
        {"order", placedId, count,
         "json_object('created', " + before + ", 'status', CASE WHEN n.i % 2 = 0 THEN 'Pending' ELSE 'Delivered' END)"},
        {"card", kSavedCard, others, "json_object('deleted', json('true'))"},
        {"system_notification", kNotification, others, "json_object('created', " + before + ")"},
        {"wallet_entry", kWalletEntry, others, "json_object('created', " + before + ")"},
        {"booking", kBooking, others,
         "json_object('booking_date', " + bookedDay +
             ", 'booking_time', CASE WHEN n.i % 2 = 0 THEN '07:30 PM' ELSE '12:30' END, 'status', CASE WHEN n.i % 3 = "
             "0 "
             "THEN 'Cancel' ELSE 'Approved' END)"},
        {"address", kSavedAddress, others, "json_object('status', 0)"},
        {"payment_intent", intentId, others,
         "json_object('stripe_id', 'pi_' || (?3 + n.i), 'client_secret', 'pi_' || (?3 + n.i) || '_secret_copy', "
         "'status', CASE WHEN n.i % 2 = 0 THEN 'succeeded' ELSE 'canceled' END, 'created_seq', n.i)"},
    });
  }

  // The cheapest of a few tries: a busy moment inside the process (an allocator's, the kernel's) lengthens some.
  CpuTime quickest(const std::function<void()>& read) {
    auto best = CpuTime::max();
    for (int i = 0; i < 3; ++i) {
      const auto start = processCpuSeconds();
      read();
      best = std::min(best, CpuTime(processCpuSeconds() - start));
    }
    return best;
  }

  Reply placeCashOrder() {
    const std::string lines =
        Json::array({Json{{"menu_id", 6}, {"restaurant_id", 1}, {"subaddons_name", ""}, {"quantity", 2}}}).dump();
    return postForm(api("orders/"), httplib::Params{{"restaurant_id", "1"},
                                                    {"order_type", "pickup"},
                                                    {"carts", lines},
                                                    {"payment_method", "cod"},
                                                    {"order_grand_total", "26.50"},
                                                    {"charity_amount", "0.0"}});
  }

  std::int64_t nextId_ = kFirstAddedId;
};

// Every read of a diner's history the app makes takes as long with 5,000 orders as with 100: the page is found,
// ordered and counted in the data's indexes, never by reading every order. Reading every order costs seconds at
// 5,000; the bound, on the process's CPU time, leaves room for the moments a read of a few milliseconds varies by.
TEST_F(LongHistoryTest, ReadsOfTheHistoryTakeNoLongerForThousandsOfOrders) {
  auto placed = placeCashOrder();
  ASSERT_EQ(placed.status, 200) << placed.raw;
  const auto placedId = placed.json["id"].get<std::int64_t>();

  // A read, or a write refused after the read it makes first; each answers `status`.
  struct Read {
    const char* name;
    std::string path;
    httplib::Params query;
    bool posted = false;
    int status = 200;
  };
  const std::string lines =
      Json::array({Json{{"menu_id", 6}, {"restaurant_id", 1}, {"subaddons_name", ""}, {"quantity", 2}}}).dump();
  const std::vector<Read> reads{
      {"orders under way",
       api("orders/"),
       {{"upcoming_status", "1"}, {"completed", "1"}, {"per_page", "20"}, {"page", "1"}}},
      {"orders that are over",
       api("orders/"),
       {{"previous_status", "1"}, {"completed", "1"}, {"per_page", "20"}, {"page", "1"}}},
      {"a far page", api("orders/"), {{"previous_status", "1"}, {"completed", "1"}, {"per_page", "20"}, {"page", "3"}}},
      {"the support chat's orders", api("orders/"), {{"completed", "1"}, {"per_page", "6"}}},
      {"every order", api("orders/"), {}},
      {"the last order", api("orders/"), {{"last_order", "1"}, {"completed", "1"}, {"per_page", "1"}}},
      {"a restaurant's chat", api("order-help/"), {{"restaurant_id", "1"}, {"nopaginate", "1"}}},
      {"the chats", api("order-help/"), {{"restaurant_group", "1"}, {"nopaginate", "1"}}},
      {"favourites", api("favourite-restaurants/"), {}},
      {"cards", api("cards/"), {{"nopaginate", "1"}}},
      {"notifications", api("system-notifications"), {{"nopaginate", "1"}, {"status", "1"}}},
      {"the wallet's history", api("wallet-history/"), {{"nopaginate", "1"}}},
      {"bookings ahead", api("bookings"), {{"upcoming_status", "1"}, {"per_page", "20"}, {"page", "1"}}},
      {"bookings gone by", api("bookings"), {{"previous_status", "1"}, {"per_page", "20"}, {"page", "1"}}},
      {"a far page of bookings", api("bookings"), {{"previous_status", "1"}, {"per_page", "20"}, {"page", "3"}}},
      {"every booking", api("bookings"), {}},
      {"the address book", api("address-book"), {}},
      {"the address book for a restaurant", api("address-book"), {{"restaurant_id", "1"}}},
      // Found among the saved addresses before the total is checked.
      {"a delivery's address",
       api("orders/"),
       {{"restaurant_id", "1"},
        {"order_type", "delivery"},
        {"carts", lines},
        {"payment_method", "cod"},
        {"address", "Nowhere Lane ZZ9 9ZZ"},
        {"order_grand_total", "0.01"},
        {"charity_amount", "0.0"}},
       true,
       400},
      {"a payment", api("cards/payment-intent"), {{"stripe_token_id", "pm_card_visa"}, {"amount", "5.00"}}, true},
  };
  auto timeEach = [&] {
    std::vector<CpuTime> times;
    for (const auto& read : reads)
      times.push_back(quickest([&] {
        auto reply = read.posted ? postForm(read.path, read.query) : get(read.path, read.query);
        EXPECT_EQ(reply.status, read.status) << read.name << ": " << reply.raw;
      }));
    return times;
  };
  ASSERT_EQ(
      postForm(api("favourite-restaurants/"), httplib::Params{{"restaurant_id", "1"}, {"is_favourite", "1"}}).status,
      200);
  auto paying =
      postForm(api("cards/payment-intent"), httplib::Params{{"stripe_token_id", "pm_card_visa"}, {"amount", "5.00"}});
  ASSERT_EQ(paying.status, 200) << paying.raw;
  // A payment's record keeps its number in its "pi_" id.
  const auto intentId = std::stoll(paying.json["intent_id"].get<std::string>().substr(3));

  // As many of the others as a list answers already, so each answer is as long before as after.
  addHistory(placedId, intentId, 100 - kSeededOrders - 1, 100);
  const auto hundred = timeEach();
  addHistory(placedId, intentId, 4900, 4900);
  const auto thousands = timeEach();
  for (std::size_t i = 0; i < reads.size(); ++i) {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    EXPECT_LE(thousands[i], 2 * hundred[i] + milliseconds(50))
        << reads[i].name << ": " << duration_cast<milliseconds>(hundred[i]).count() << " ms at 100 orders, "
        << duration_cast<milliseconds>(thousands[i]).count() << " ms at 5,000";
  }

  // The pages are the history's, newest first, counted whole.
  auto over = get(api("orders/"), {{"previous_status", "1"}, {"completed", "1"}, {"per_page", "20"}});
  ASSERT_EQ(over.status, 200) << over.raw;
  const auto added = 100 - kSeededOrders - 1 + 4900;
  const auto underWay = get(api("orders/"), {{"upcoming_status", "1"}, {"completed", "1"}, {"per_page", "100"}});
  EXPECT_EQ(over.json["total"].get<std::int64_t>() + underWay.json["total"].get<std::int64_t>(),
            kSeededOrders + 1 + added);
  EXPECT_EQ(over.json["last_page"], (over.json["total"].get<std::int64_t>() + 19) / 20);
  ASSERT_EQ(over.json["data"].size(), 20u);
  std::vector<std::string> created;
  for (const auto& order : over.json["data"]) {
    EXPECT_NE(order["status"], "Pending") << "an order under way is not over";
    created.push_back(order["created"].get<std::string>());
  }
  EXPECT_TRUE(std::is_sorted(created.rbegin(), created.rend())) << "newest first";
  EXPECT_TRUE(std::any_of(underWay.json["data"].begin(), underWay.json["data"].end(), [&](const Json& order) {
    return order["id"] == placedId;
  })) << "the order placed now is under way";
  EXPECT_LT(get(api("cards/"), {{"nopaginate", "1"}}).json.size(), 10u) << "deleted cards are not listed";
  auto notifications = get(api("system-notifications"), {{"nopaginate", "1"}});
  ASSERT_EQ(notifications.json.size(), static_cast<std::size_t>(kNotificationsAnswered)) << "the newest";
  EXPECT_GE(notifications.json[0]["created"].get<std::string>(), "2026") << "newest first";
}

// A chat of long messages full of characters that cost six bytes each in JSON comes in answers of bounded bytes;
// read on from each answer's last id, the answers give every message once, oldest first.
TEST_F(LongHistoryTest, AWholeChatComesInAnswersOfBoundedBytes) {
  // Messages of the longest text a diner may send, every character a control character.
  const std::string members = "json_object('message', replace(hex(zeroblob(" +
                              std::to_string(kMaxChatMessageBytes / 2) +
                              ")), '0', char(1)), 'created', '2027-01-14T10:00:00.000000Z')";
  struct Chat {
    const char* name;
    const char* kind;
    std::string path;
    httplib::Params query;
  };
  const Chat chats[] = {
      {"support", kSupportMessageKind, api("chat/"), {{"user_id", "1"}}},
      {"a restaurant", kOrderHelpMessageKind, api("order-help/"), {{"customer_id", "1"}, {"restaurant_id", "13"}}},
  };
  constexpr int kMessages = 200;
  for (const auto& chat : chats) {
    SCOPED_TRACE(chat.name);
    auto seeded = get(chat.path, [&] {
      auto query = chat.query;
      query.emplace("nopaginate", "1");
      return query;
    }());
    ASSERT_EQ(seeded.status, 200) << seeded.raw;
    ASSERT_FALSE(seeded.json.empty());
    const auto seededCount = seeded.json.size();
    addRecords({{chat.kind, seeded.json.back()["id"].get<std::int64_t>(), kMessages, members}});

    std::vector<std::int64_t> ids;
    std::int64_t lastId = 0;
    int answers = 0;
    for (; answers < 100; ++answers) {
      auto query = chat.query;
      query.emplace("nopaginate", "1");
      if (lastId != 0) query.emplace("last_id", std::to_string(lastId));
      auto answer = get(chat.path, query);
      ASSERT_EQ(answer.status, 200) << answer.raw;
      ASSERT_TRUE(answer.body);
      EXPECT_LE(answer.body->size(), kWholeAnswerBytes);
      if (answer.json.empty()) break;
      for (const auto& message : answer.json) ids.push_back(message["id"].get<std::int64_t>());
      lastId = ids.back();
    }
    EXPECT_GT(answers, 1) << "more than one answer's bytes";
    EXPECT_EQ(ids.size(), seededCount + kMessages);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "each message once";
  }
}

// A diner's whole reads run a few at a time: one more waits for none of them but is turned away until one ends,
// and another diner's reads are not counted with them.
TEST(ReadsAtOnceTest, ADinersReadsPastTheLimitAreTurnedAwayUntilOneEnds) {
  ReadsAtOnce reads(2);
  auto first = reads.take(kDemoDiner);
  auto second = reads.take(kDemoDiner);
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(reads.take(kDemoDiner)) << "a third at once";
  EXPECT_TRUE(reads.take(kDemoDiner + 1)) << "another diner's";
  first.reset();
  auto again = reads.take(kDemoDiner);
  EXPECT_TRUE(again) << "once one has ended";
  EXPECT_FALSE(reads.take(kDemoDiner));
  auto moved = std::move(again);
  again.reset();
  EXPECT_FALSE(reads.take(kDemoDiner)) << "a turn moved on is still held";
}

}  // namespace long_history_tests
}  // namespace standin::testing
