// The diner's order history as the receipt and the cards read it: each line with its restaurant and time,
// only orders that went ahead, the seeded bills, which finished orders take a review, and the restaurants'
// reviews as the reviews list shows them.
#include "ServiceFixture.h"

namespace standin::testing {
namespace order_history_tests {

// Starts the service but leaves signing in to each test, because the restaurant reviews are read
// without it. Ids written out in the tests, such as 5001 or 800, are seeded orders; those placed
// by a test take their id from the reply.
struct OrderHistoryTest : ServiceTest {
  void SetUp() override { startService(); }

  Json order(std::int64_t id) {
    // Reads as whoever is signed in. A failed request is reported with its raw text but does not
    // end the test, since ASSERT cannot be used in a function that returns a value.
    auto reply = get(api("orders/" + std::to_string(id)));
    EXPECT_EQ(reply.status, 200) << reply.raw;
    return reply.json;
  }

  // Two Lasagne of restaurant 1 for collection, by card or cash.
  Reply place(const std::string& method) {
    // The cart travels as JSON text inside one form field, so it is dumped before it goes into the
    // form.
    const std::string lines =
        Json::array({Json{{"menu_id", 6}, {"restaurant_id", 1}, {"subaddons_name", ""}, {"quantity", 2}}}).dump();
    // card_id is sent for either method, so payment_method alone tells the two kinds of order
    // apart.
    return postForm(api("orders/"), httplib::Params{{"restaurant_id", "1"},
                                                    {"order_type", "pickup"},
                                                    {"carts", lines},
                                                    {"payment_method", method},
                                                    {"order_grand_total", "26.50"},
                                                    {"card_id", "8101"},
                                                    {"charity_amount", "0.0"}});
  }

  // Keeps the order of the reply. An object without "data" yields an empty list and no failure, so
  // a check for an absent id should stand beside one that expects some.
  std::vector<std::int64_t> listedIds(const httplib::Params& query) {
    std::vector<std::int64_t> ids;
    auto reply = get(api("orders/"), query);
    for (const auto& row : reply.json["data"]) ids.push_back(row.value("id", std::int64_t{0}));
    return ids;
  }
};

TEST_F(OrderHistoryTest, EveryLineCarriesItsRestaurantAndWhenItWasOrdered) {
  signIn();
  auto placed = place("cod");
  ASSERT_EQ(placed.status, 200) << placed.raw;
  const auto placedId = placed.json["id"].get<std::int64_t>();
  // Seeded orders and one just placed must look the same: 5005 was a collection, 5024 failed, and
  // the last comes from place().
  for (std::int64_t id : {std::int64_t{5001}, std::int64_t{5005}, std::int64_t{5024}, placedId}) {
    SCOPED_TRACE(id);
    auto shown = order(id);
    ASSERT_TRUE(shown["cart_view"].is_array());
    // Without this an empty cart would skip the loop and pass unchecked.
    ASSERT_FALSE(shown["cart_view"].empty());
    for (const auto& line : shown["cart_view"]) {
      EXPECT_EQ(line["restaurant"]["id"], shown["restaurant_id"]);
      // A missing field reads as empty through the default, so absent and blank both fail.
      EXPECT_FALSE(line["restaurant"].value("restaurant_name", "").empty());
      EXPECT_FALSE(line["restaurant"].value("sourcelatitude", "").empty()) << "a collection finds it on a map";
      // The line carries a shortened restaurant: enough to name and find it, without its opening
      // times.
      EXPECT_FALSE(line["restaurant"].contains("restaurant_timing"));
      const auto created = line.value("created", "");
      // "2027-01-15T08:00:00" has 19 characters: ten for the date, then the T at index 10. The
      // length is asserted first because reading index 10 of a shorter text would be out of range.
      ASSERT_GE(created.size(), 19u);
      EXPECT_EQ(created[10], 'T') << created;
    }
  }
}

TEST_F(OrderHistoryTest, CompletedListsOnlyOrdersThatWentAhead) {
  signIn();
  // Placed to be paid by card, but no payment follows. The service accepts the order all the same,
  // and it is listed unless "completed" is 1.
  auto unpaidCard = place("Stripe");
  auto cash = place("cod");
  ASSERT_EQ(unpaidCard.status, 200) << unpaidCard.raw;
  ASSERT_EQ(cash.status, 200) << cash.raw;
  const auto unpaidId = unpaidCard.json["id"].get<std::int64_t>();
  const auto cashId = cash.json["id"].get<std::int64_t>();
  auto has = [](const std::vector<std::int64_t>& ids, std::int64_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  struct Case {
    httplib::Params query;
    bool unpaidListed;
    bool cashListed;
    // Seeded orders expected in the list besides the two placed here.
    std::size_t seededUpcoming;
  } cases[] = {
      {{{"upcoming_status", "1"}, {"per_page", "100"}}, true, true, 3},
      {{{"upcoming_status", "1"}, {"per_page", "100"}, {"completed", "1"}}, false, true, 3},
      {{{"upcoming_status", "1"}, {"per_page", "100"}, {"completed", "0"}}, true, true, 3},
  };
  // Sending "completed" as 0 must give the same list as not sending it.
  for (const auto& c : cases) {
    auto ids = listedIds(c.query);
    EXPECT_EQ(has(ids, unpaidId), c.unpaidListed);
    EXPECT_EQ(has(ids, cashId), c.cashListed);
    // Leaving out the two placed orders shows that the filter hides the unpaid one without losing
    // a seeded one.
    EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [&](std::int64_t id) { return id != unpaidId && id != cashId; }),
              static_cast<std::ptrdiff_t>(c.seededUpcoming))
        << "seeded orders went ahead";
  }
  // A page of 100 holds all 45, so the count is that of the whole list and not of one page. The
  // two new orders are upcoming and do not add to it.
  EXPECT_EQ(listedIds({{"previous_status", "1"}, {"per_page", "100"}, {"completed", "1"}}).size(), 45u);
}

// The seeded bills add up: what was charged is the subtotal with every charge, less every discount.
TEST_F(OrderHistoryTest, SeededOrdersCarryEveryKindOfBill) {
  signIn();
  struct Case {
    std::int64_t id;
    const char* what;
    // Checks what sets this bill apart, while the sum below is the same for all. The lambdas index
    // a const Json, so the fields they name must exist.
    std::function<bool(const Json&)> holds;
  } cases[] = {
      {5002, "a voucher", [](const Json& o) { return o["voucher_amount"] == 5.0 && o["voucher_code"] == "WELCOME5"; }},
      {5006, "an offer", [](const Json& o) { return o["offer_amount"] > 0 && o["offer_percentage"] == 10.0; }},
      {5008, "tax and surcharges", [](const Json& o) { return o["tax_amount"] == 1.2 && o["surcharges"].size() == 2; }},
      {5012, "wallet pay", [](const Json& o) { return o["payment_method"] == "wallet" && o["wallet_amount"] > 0; }},
      {5005, "a collected pickup",
       [](const Json& o) { return o["status"] == "Delivered" && o["order_type"] == "pickup" && o["address"] == ""; }},
      {5024, "a failure as the service writes it",
       [](const Json& o) { return o["status"] == "Failed" && !o.value("failed_reason", "").empty(); }},
  };
  for (const auto& c : cases) {
    auto o = order(c.id);
    EXPECT_TRUE(c.holds(o)) << c.what << ": " << o.dump();
    // Surcharges come as a list and are added up first; an order without any adds 0. The other
    // amounts must be there, as get<double> throws on a missing one.
    double surcharges = 0;
    for (const auto& s : o["surcharges"]) surcharges += s.value("surcharge_amount", 0.0);
    // wallet_amount is left out: order 5012 must balance without it, so it is not a discount on
    // the bill.
    const double expected = o["order_sub_total"].get<double>() + o["service_charge"].get<double>() +
                            o["tax_amount"].get<double>() + o["driver_tip"].get<double>() +
                            o["delivery_charge"].get<double>() - o["voucher_amount"].get<double>() -
                            o["offer_amount"].get<double>() + surcharges;
    // Half a penny of tolerance, because amounts like 1.2 have no exact binary form and their sum
    // can be off in the last digits.
    EXPECT_NEAR(o["order_grand_total"].get<double>(), expected, 0.005) << c.what;
  }
}

TEST_F(OrderHistoryTest, OnlyAnOwnDeliveredOrCollectedOrderWithoutAReviewTakesOne) {
  signIn();
  struct Case {
    std::int64_t order;
    int status;
  } cases[] = {
      {5002, 200},  // Delivered
      {5005, 200},  // Delivered, a collection
      {5001, 422},  // Delivered, reviewed already
      {5015, 422},  // Failed, not delivered
      {5022, 422},  // Failed, rejected
      {5024, 422},  // Failed
      {5003, 422},  // Failed, a collection
      {5046, 422},  // Pending
      {5047, 422},  // Accepted
  };
  // One session runs through all cases, and the two accepted reviews remain. The checks below rely
  // on the one given to 5005.
  for (const auto& c : cases) {
    auto reply =
        postForm(api("reviews/"),
                 httplib::Params{{"order_id", std::to_string(c.order)}, {"rating", "4"}, {"message", "Hot & fresh"}});
    EXPECT_EQ(reply.status, c.status) << c.order << ": " << reply.raw;
  }
  // The review shows up in the order itself. Its "&" must come through the form encoding whole;
  // unencoded it would end the field after "Hot ".
  auto reviewed = order(5005);
  EXPECT_EQ(reviewed["reviews"]["rating"], 4);
  EXPECT_EQ(reviewed["reviews"]["message"], "Hot & fresh");
  EXPECT_EQ(
      postForm(api("reviews/"), httplib::Params{{"order_id", "5005"}, {"rating", "5"}, {"message", "Again"}}).status,
      422)
      << "once";

  // Signing up also switches the session to the new diner, so the next request no longer comes
  // from the owner of the seeded orders.
  postForm(
      api("users/signup/"),
      httplib::Params{{"username", "second@yumbora.test"}, {"password", "second-diner"}, {"first_name", "Second"}});
  // Order 5006 was not reviewed above, so the refusal can only come from whose order it is, and it
  // is 404 where the owner's refusals were 422.
  EXPECT_EQ(
      postForm(api("reviews/"), httplib::Params{{"order_id", "5006"}, {"rating", "4"}, {"message", "Mine"}}).status,
      404)
      << "another diner's order is nobody's to review";
}

TEST_F(OrderHistoryTest, RestaurantReviewsCarryTheCasesTheListShows) {
  auto reviews = get(api("reviews/"), {{"restaurant_id", "10"}});
  ASSERT_EQ(reviews.status, 200);
  // Each flag turns true once some review shows its case; one review may serve several, and their
  // order does not matter.
  bool nameless = false, wordless = false, dateOnly = false, withTime = false, replied = false;
  for (const auto& review : reviews.json) {
    // The default "x" keeps a missing field from counting as an empty one: the name must be there
    // and blank. The same goes for the message.
    nameless = nameless || review.value("first_name", "x").empty();
    wordless = wordless || review.value("message", "x").empty();
    const auto created = review.value("created", "");
    // A bare date such as "2027-01-15" has ten characters; one with a time has a T in it.
    dateOnly = dateOnly || created.size() == 10;
    withTime = withTime || created.find('T') != std::string::npos;
    // Here the default is empty, so a review without this field does not count as answered.
    replied = replied || !review.value("responce", "").empty();
  }
  EXPECT_TRUE(nameless);
  EXPECT_TRUE(wordless);
  EXPECT_TRUE(dateOnly);
  EXPECT_TRUE(withTime);
  EXPECT_TRUE(replied);
}

// A restaurant's till knows the diner by its own number: naming it gives that restaurant's dine-in orders only,
// naming none gives every till's, and a number no till of the diner's uses gives none.
TEST_F(OrderHistoryTest, DineInOrdersComeFromTheTillTheRequestNames) {
  signIn();
  struct Case {
    const char* tillNumber;  // nullptr: "customer_id" not sent
    std::vector<std::int64_t> orders;
  } cases[] = {
      {"4701", {800, 806}},  // Trattoria Lumo's till, newest first
      {"4702", {801}},
      {nullptr, {800, 801, 806, 805, 804, 803, 802}},
      {"0", {}},     // a restaurant without a till record for the diner
      {"1", {}},     // the diner's own account number is no till's
      {"47x1", {}},  // not a number
  };
  for (const auto& c : cases) {
    // The trace needs a text, so the null of the unnamed case is replaced.
    SCOPED_TRACE(c.tillNumber ? c.tillNumber : "none");
    // With "nopaginate" the reply is read as a bare list of orders, not as a page with "data".
    httplib::Params query{{"nopaginate", "1"}};
    if (c.tillNumber) query.emplace("customer_id", c.tillNumber);
    auto reply = get(api("dinein-orders/order-history"), query);
    ASSERT_EQ(reply.status, 200) << reply.raw;
    std::vector<std::int64_t> ids;
    for (const auto& order : reply.json) {
      ids.push_back(order.value("id", std::int64_t{0}));
      // Runs only for orders that came back. The cases expecting none, "47x1" among them, do not
      // reach the conversion unless they have already gone wrong.
      if (c.tillNumber) EXPECT_EQ(order["customer"]["id"].get<std::int64_t>(), std::stoll(c.tillNumber));
    }
    // Order counts too. With no till named the lists are merged: 801 of till 4702 falls between
    // 800 and 806 of till 4701, so ids do not follow age.
    EXPECT_EQ(ids, c.orders);
  }

  // From here the new diner is signed in, who has no till record.
  postForm(api("users/signup/"),
           httplib::Params{{"username", "till@yumbora.test"}, {"password", "till-diner"}, {"first_name", "Till"}});
  // The answer must be an empty list, neither an error nor null.
  EXPECT_EQ(get(api("dinein-orders/order-history"), {{"customer_id", "4701"}}).json, Json::array())
      << "another diner naming the demo diner's till number gets nothing of theirs";
}

}  // namespace order_history_tests
}  // namespace standin::testing
