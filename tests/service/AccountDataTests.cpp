// The diner's account data on the stand-in: who the caller is, what another diner may see, paging, card
// masking, reviews, bookings and wallet credit.
#include <ctime>
#include <set>

#include "ServiceFixture.h"

namespace standin::testing {
namespace account_data_tests {

// Gives each test a service of its own, started in SetUp, so a cancelled booking or a deleted card
// does not reach the next test. The session is carried in the fixture's tokens, and a test without
// signIn runs signed out.
class AccountDataTest : public ServiceTest {
protected:
  // The clock is set before the service starts, so it is already in place for anything that
  // start-up dates by it.
  void SetUp() override {
    now = static_cast<std::int64_t>(std::time(nullptr));  // bookings are upcoming by today's date
    startService();
  }

  // A second diner, signed in.
  std::int64_t signUpOther() {
    // Leaves the fixture signed in as the new diner, so the caller can go straight on with
    // requests. The id is 0 if the answer has none, and a failed sign-up is reported without
    // stopping the test.
    auto reply = postForm(
        api("users/signup/"),
        httplib::Params{{"username", "second@yumbora.test"}, {"password", "second-diner"}, {"first_name", "Second"}});
    EXPECT_EQ(reply.status, 200) << reply.message();
    return reply.json.value("id", std::int64_t{0});
  }

  // Calls the client directly, so it has to do the session's work itself: send the headers, then
  // keep any tokens the answer brings for the next request.
  Reply deleteAt(const std::string& path) {
    auto reply = toReply(client->Delete(path, sessionHeaders()));
    keepTokens(reply);
    return reply;
  }
};

TEST_F(AccountDataTest, TheCallerIsTheSessionWhateverIdsTheRequestNames) {
  ASSERT_EQ(signIn().status, 200);
  // Real ids of the demo diner's order, booking and card are collected first, so that the refusals
  // below concern records that exist.
  auto demo = get(api("orders/"), {{"previous_status", "1"}, {"per_page", "100"}});
  ASSERT_EQ(demo.status, 200);
  ASSERT_EQ(demo.json["total"], 45);
  const auto demoOrder = demo.json["data"][0]["id"].get<std::int64_t>();
  auto demoBooking = get(api("bookings/"), {{"upcoming_status", "1"}}).json["data"][0]["id"].get<std::int64_t>();
  auto demoCard = get(api("cards/")).json[0]["id"].get<std::int64_t>();

  // Both tokens are dropped, so that the sign-up is not sent as the demo diner.
  token.clear();
  refreshToken.clear();
  signUpOther();
  // The queries name customer 1 while the second diner is signed in. The expected answer is a
  // normal 200 with that diner's own empty list, not an error.
  struct Case {
    const char* path;
    httplib::Params query;
  } lists[] = {
      {"orders/", {{"previous_status", "1"}, {"customer_id", "1"}}},
      {"orders/", {{"last_order", "1"}, {"customer_id", "1"}}},
      {"bookings/", {{"upcoming_status", "1"}, {"customer_id", "1"}}},
      {"dinein-orders/order-history", {{"customer_id", "1"}, {"user_id", "1"}}},
  };
  for (const auto& c : lists) {
    auto reply = get(api(c.path), c.query);
    ASSERT_EQ(reply.status, 200) << c.path;
    // Some lists come as a bare array and others as an object with the rows under "data". This
    // accepts both, and the total is compared where the answer has one.
    const Json& rows = reply.json.is_array() ? reply.json : reply.json["data"];
    EXPECT_TRUE(rows.empty()) << c.path << ": " << reply.json.dump();
    if (reply.json.is_object() && reply.json.contains("total")) EXPECT_EQ(reply.json["total"], 0) << c.path;
  }
  for (const char* path : {"cards/", "wallet-history/", "referrals/referral-pending"}) {
    auto reply = get(api(path), {{"customer_id", "1"}, {"nopaginate", "1"}});
    ASSERT_EQ(reply.status, 200) << path;
    EXPECT_EQ(reply.json, Json::array()) << path;
  }

  // Another diner's record is answered with 404, the same as an id that does not exist, so the
  // answer does not tell that the record is there.
  struct Foreign {
    const char* method;
    std::string path;
  } foreign[] = {
      {"GET", api("orders/" + std::to_string(demoOrder))},
      {"GET", api("bookings/" + std::to_string(demoBooking))},
      {"POST", api("bookings/" + std::to_string(demoBooking))},
      {"DELETE", api("cards/" + std::to_string(demoCard))},
      {"POST", api("reviews/")},
  };
  for (const auto& f : foreign) {
    Reply reply;
    if (std::string(f.method) == "GET")
      reply = get(f.path);
    else if (std::string(f.method) == "DELETE")
      reply = deleteAt(f.path);
    else
      reply = postForm(
          f.path,
          httplib::Params{
              {"status", "Cancel"}, {"order_id", std::to_string(demoOrder)}, {"rating", "5"}, {"customer_id", "1"}});
    EXPECT_EQ(reply.status, 404) << f.method << " " << f.path << ": " << reply.message();
  }

  // The demo diner's data is untouched.
  token.clear();
  refreshToken.clear();
  signIn();
  // Signed in again as the demo diner: the card that the second diner tried to delete is still
  // among the six.
  EXPECT_EQ(get(api("cards/")).json.size(), 6u);
  EXPECT_EQ(get(api("orders/" + std::to_string(demoOrder))).status, 200);
}

TEST_F(AccountDataTest, AccountDataNeedsASession) {
  // No signIn comes before this, so the requests carry no session, and naming a customer must not
  // take its place.
  for (const char* path : {"orders/", "orders/5001", "bookings/", "cards/", "wallet-history/",
                           "referrals/referral-pending", "rewards/", "dinein-orders/order-history"}) {
    auto reply = get(api(path), {{"customer_id", "1"}});
    EXPECT_EQ(reply.status, 401) << path;
  }
  EXPECT_EQ(get(api("account-help/")).status, 200) << "help is for everyone";
  EXPECT_EQ(get("/V2/public/api/faqs/home", {{"user_id", "1"}}).status, 200);
}

TEST_F(AccountDataTest, OrdersArePagedByTabWithTheirTotal) {
  signIn();
  // Three pages of 20 hold 45 orders, the last one 45 - 40 = 5, and pages beyond are empty with
  // the total unchanged. The huge page number times 20 would not fit a signed 64-bit offset and
  // still has to give an empty page. A negative size and a page that is no number fall back to 20
  // rows from a valid page. Without a tab both groups come together: 45 + 3 = 48.
  struct Case {
    httplib::Params query;
    std::size_t rows;
    std::int64_t total;
  } cases[] = {
      {{{"previous_status", "1"}, {"per_page", "20"}, {"page", "1"}}, 20, 45},
      {{{"previous_status", "1"}, {"per_page", "20"}, {"page", "2"}}, 20, 45},
      {{{"previous_status", "1"}, {"per_page", "20"}, {"page", "3"}}, 5, 45},
      {{{"previous_status", "1"}, {"per_page", "20"}, {"page", "4"}}, 0, 45},
      {{{"previous_status", "1"}, {"per_page", "20"}, {"page", "999999999999999999"}}, 0, 45},
      {{{"previous_status", "1"}, {"per_page", "5000"}}, 45, 45},
      {{{"previous_status", "1"}, {"per_page", "-3"}, {"page", "zero"}}, 20, 45},
      {{{"upcoming_status", "1"}, {"per_page", "20"}, {"page", "1"}}, 3, 3},
      {{{"per_page", "100"}}, 48, 48},
  };
  for (const auto& c : cases) {
    auto reply = get(api("orders/"), c.query);
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json["data"].size(), c.rows) << reply.json["current_page"];
    EXPECT_EQ(reply.json["total"], c.total);
  }
  auto previous = get(api("orders/"), {{"previous_status", "1"}, {"per_page", "100"}}).json["data"];
  // Newest first, with equal times allowed. The dates are compared as text, which gives the order
  // of time as long as they share one fixed-width format.
  for (std::size_t i = 1; i < previous.size(); ++i)
    EXPECT_GE(previous[i - 1]["created"].get<std::string>(), previous[i]["created"].get<std::string>());

  auto last = get(api("orders/"), {{"last_order", "1"}, {"per_page", "1"}, {"completed", "1"}});
  ASSERT_EQ(last.json["data"].size(), 1u);
  EXPECT_EQ(last.json["data"][0]["status"], "Delivered");
  // The list runs newest first, so its first delivered order is the one that the last_order query
  // must return. The loop stops there, because older ones would not match.
  for (const auto& order : previous)
    if (order["status"] == "Delivered") {
      EXPECT_EQ(order["id"], last.json["data"][0]["id"]) << "the latest delivered order";
      break;
    }
}

TEST_F(AccountDataTest, CardNumbersLeaveMaskedToTheLastFourDigits) {
  signIn();
  auto cards = get(api("cards/"));
  ASSERT_EQ(cards.json.size(), 6u);
  std::set<std::string> numbers;
  for (const auto& card : cards.json) {
    auto number = card["card_number"].get<std::string>();
    // The mask is four stars and a space, three times over: 3 * 5 = 15 characters. What follows
    // from position 15 is the part left readable.
    EXPECT_EQ(number.substr(0, 15), "**** **** **** ");
    numbers.insert(number.substr(15));
    // The stored last digits and the owner's id are not to leave the service as fields of their
    // own.
    EXPECT_FALSE(card.contains("last4"));
    EXPECT_FALSE(card.contains("customer_id"));
  }
  EXPECT_EQ(numbers, (std::set<std::string>{"4242", "3155", "3184", "0002", "9995", "4444"}));
  auto orders = get(api("orders/"), {{"per_page", "100"}}).json["data"];
  // Orders without a card have no object here and are passed over. A masked number is 15 + 4 = 19
  // characters long, so a longer one would show that more than the mask got out.
  for (const auto& order : orders)
    if (order["card_view"].is_object()) EXPECT_EQ(order["card_view"]["card_number"].get<std::string>().size(), 19u);

  auto deleted = deleteAt(api("cards/8106"));
  ASSERT_EQ(deleted.status, 200);
  EXPECT_EQ(deleted.json["card_number"], "**** **** **** 4444");
  // One of the six is gone, and the payment below checks that its token has stopped working too.
  EXPECT_EQ(get(api("cards/")).json.size(), 5u);
  EXPECT_EQ(postForm(api("cards/payment-intent/"),
                     httplib::Params{{"amount", "10"}, {"stripe_token_id", "pm_card_mastercard"}})
                .status,
            404)
      << "a deleted card pays no more";
  // Deleting again finds nothing, and an id that is not a number is treated as an unknown card,
  // not as a server error.
  EXPECT_EQ(deleteAt(api("cards/8106")).status, 404);
  EXPECT_EQ(deleteAt(api("cards/x")).status, 404);
}

TEST_F(AccountDataTest, AReviewTakesItsRestaurantFromTheOrder) {
  signIn();
  auto orders = get(api("orders/"), {{"previous_status", "1"}, {"per_page", "100"}}).json["data"];
  Json delivered;
  // There is no break, so the last match is kept, which is the oldest, as the list runs newest
  // first.
  for (const auto& order : orders)
    if (order["status"] == "Delivered" && order["reviews"].is_array()) delivered = order;
  ASSERT_TRUE(delivered.is_object());
  const auto orderId = std::to_string(delivered["id"].get<std::int64_t>());
  const auto restaurantId = delivered["restaurant_id"].get<std::int64_t>();

  // A rating has to be a whole number from 1 to 5, so 0, 6, 4.5 and a missing one give 422. A
  // missing or unknown order gives 404 even with a good rating. The last case has a good order and
  // rating and fails for its message of 2001 characters.
  struct Case {
    httplib::Params form;
    int status;
  } refused[] = {
      {{{"order_id", orderId}, {"rating", "0"}}, 422},
      {{{"order_id", orderId}, {"rating", "6"}}, 422},
      {{{"order_id", orderId}, {"rating", "4.5"}}, 422},
      {{{"order_id", orderId}}, 422},
      {{{"rating", "4"}}, 404},
      {{{"order_id", "999999"}, {"rating", "4"}}, 404},
      {{{"order_id", orderId}, {"rating", "4"}, {"message", std::string(2001, 'm')}}, 422},
  };
  for (const auto& c : refused) EXPECT_EQ(postForm(api("reviews/"), c.form).status, c.status);

  // Accepted after all the refusals above, which shows that none of them used up the order's
  // review. The restaurant and customer named here are to be ignored: the name in the answer is
  // that of the signed-in diner.
  auto review = postForm(api("reviews/"), httplib::Params{{"order_id", orderId},
                                                          {"rating", "5"},
                                                          {"message", "Spot on."},
                                                          {"restaurant_id", "1"},
                                                          {"customer_id", "999"}});
  ASSERT_EQ(review.status, 200) << review.message();
  EXPECT_EQ(review.json["rating"], 5);
  EXPECT_EQ(review.json["first_name"], "Demo");
  // The new review is looked up by id in the list of the order's own restaurant, as its place in
  // that list is not part of the check.
  bool listed = false;
  for (const auto& shown : get(api("reviews/"), {{"restaurant_id", std::to_string(restaurantId)}}).json)
    listed = listed || shown["id"] == review.json["id"];
  EXPECT_TRUE(listed) << "the review joins the order's restaurant, not the one the request named";
  // The rating is valid, so the 422 comes from the order already having its review.
  EXPECT_EQ(postForm(api("reviews/"), httplib::Params{{"order_id", orderId}, {"rating", "4"}}).status, 422);
}

TEST_F(AccountDataTest, ABookingTakesOnlyACancellationAndOnlyWhileUpcoming) {
  signIn();
  auto upcoming = get(api("bookings/"), {{"upcoming_status", "1"}}).json;
  ASSERT_EQ(upcoming["total"], 4);
  auto previous = get(api("bookings/"), {{"previous_status", "1"}}).json;
  ASSERT_EQ(previous["total"], 6);
  const auto bookingPath = api("bookings/" + std::to_string(upcoming["data"][0]["id"].get<std::int64_t>()));
  // The status has to be exactly "Cancel": another case, a longer word, an empty text and, below,
  // no status at all are refused. The booking stays upcoming throughout, or the cancellation that
  // follows would fail.
  for (const char* status : {"Approved", "cancel", "Cancelled", ""})
    EXPECT_EQ(postForm(bookingPath, httplib::Params{{"status", status}}).status, 422) << status;
  EXPECT_EQ(postForm(bookingPath, httplib::Params{}).status, 422);

  auto cancelled = postForm(bookingPath, httplib::Params{{"status", "Cancel"}, {"cancel_reason", "Ill"}});
  ASSERT_EQ(cancelled.status, 200);
  EXPECT_EQ(cancelled.json["status"], "Cancel");
  EXPECT_EQ(cancelled.json["cancel_reason"], "Ill");
  EXPECT_EQ(postForm(bookingPath, httplib::Params{{"status", "Cancel"}}).status, 422) << "not upcoming any more";
  // A booking from the previous list is refused although its request is well formed.
  const auto pastPath = api("bookings/" + std::to_string(previous["data"][0]["id"].get<std::int64_t>()));
  EXPECT_EQ(postForm(pastPath, httplib::Params{{"status", "Cancel"}}).status, 422);
  // One cancellation took effect, 4 - 1 = 3, and the refused requests changed nothing.
  EXPECT_EQ(get(api("bookings/"), {{"upcoming_status", "1"}}).json["total"], 3);
}

TEST_F(AccountDataTest, WalletCreditComesOnlyFromAPaidTopUp) {
  signIn();
  // Each case lacks something different that a credit needs, and each must be refused with a
  // message that can be shown to the diner.
  struct Case {
    const char* name;
    httplib::Params form;
  } refused[] = {
      {"no intent named", {{"transaction_type", "Credited"}, {"amount", "50"}, {"customer_id", "1"}}},
      {"an intent that does not exist",
       {{"transaction_type", "Credited"}, {"amount", "50"}, {"payment_intent_id", "pi_made_up"}}},
      {"a debit", {{"transaction_type", "Debited"}, {"amount", "-50"}}},
      {"no type", {{"amount", "50"}}},
  };
  for (const auto& c : refused) {
    auto reply = postForm(api("wallet-history/"), c.form);
    EXPECT_EQ(reply.status, 422) << c.name;
    EXPECT_FALSE(reply.message().empty()) << c.name;
  }
  // Balance and history are both read, since a refused request could still have left a trace in
  // one of them.
  auto me = get(api("users/me"));
  EXPECT_EQ(me.json["wallet_amount"], 15.0) << "no credit was made";
  EXPECT_EQ(get(api("wallet-history/")).json.size(), 4u);
}

TEST_F(AccountDataTest, HelpTopicsFaqsAndRewardsAreSeeded) {
  auto help = get(api("account-help/"), {{"nopaginate", "1"}});
  ASSERT_EQ(help.json.size(), 4u);
  for (const auto& topic : help.json) EXPECT_FALSE(topic["account_answer"].empty());
  // The questions come under "data" even with nopaginate, while the help topics above are a bare
  // array.
  auto faqs = get("/V2/public/api/faqs/home", {{"disabled", "0"}, {"page", "yumbora"}, {"nopaginate", "1"}});
  EXPECT_EQ(faqs.json["data"].size(), 8u);
  // Help and questions were read signed out. Rewards and dine-in orders belong to a diner and
  // would be answered with 401 without this.
  signIn();
  auto rewards = get(api("rewards/"));
  EXPECT_EQ(rewards.json["reward_totalpoint"], 500.0);
  EXPECT_EQ(rewards.json["reward_percentage"], 10.0);
  auto dineIn = get(api("dinein-orders/order-history"), {{"nopaginate", "1"}});
  EXPECT_EQ(dineIn.json.size(), 7u);
}

}  // namespace account_data_tests
}  // namespace standin::testing
