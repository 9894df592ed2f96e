// The money rules of the stand-in: who may pay what, and what an order costs.
#include "ServiceFixture.h"

namespace standin::testing {
namespace basket_service_tests {

// Starts a new service for each test and builds orders whose total is known in advance, so a test
// can alter one field and tie the answer to it.
struct BasketServiceTest : ServiceTest {
  void SetUp() override { startService(); }

  // Two Lasagne (15.00 each) of restaurant 1, for collection.
  static std::string carts(int quantity = 2, const std::string& choices = "") {
    // The basket as the JSON text that goes into the "carts" field. The prices in it are fixed
    // texts that do not follow the quantity: with a quantity of 3, total_price would still read
    // "30.00".
    return Json::array({Json{{"menu_id", 6},
                             {"restaurant_id", 1},
                             {"subaddons_name", choices},
                             {"menu_name", "Lasagne"},
                             {"quantity", quantity},
                             {"total_price", "30.00"},
                             {"menu_price", "15.00"},
                             {"menu_description", ""}}})
        .dump();
  }

  // Restaurant 1 for collection: no service charge, no tax, surcharges 1.50, the best offer on 30 (5.00).
  httplib::Params order(const std::string& method, const std::string& total, const std::string& basket = carts()) {
    // With the default basket the matching total is 30.00 + 1.50 - 5.00 = 26.50, the amount used
    // for accepted orders below. The card 8101 belongs to the demo diner, which matters when
    // another diner sends this same order.
    return {{"restaurant_id", "1"},     {"order_type", "pickup"},     {"carts", basket},
            {"payment_method", method}, {"order_grand_total", total}, {"delivery_date", "2026-12-17"},
            {"card_id", "8101"},        {"charity_amount", "0.0"}};
  }

  // Drops the current session and signs up a second diner, whose requests follow from here on. The
  // assertion inside ends only this helper, not the test that called it.
  void signUpOther() {
    token.clear();
    refreshToken.clear();
    auto reply = postForm(api("users/signup/"), httplib::Params{{"username", "other@yumbora.test"},
                                                                {"password", "other-diner-1"},
                                                                {"first_name", "Ola"},
                                                                {"phone_number", "07700900123"},
                                                                {"referred_by", ""},
                                                                {"device_type", "iOS"},
                                                                {"role_id", "5"}});
    ASSERT_EQ(reply.status, 200) << reply.raw;
  }
};

TEST_F(BasketServiceTest, AnOrderCostsWhatTheServiceWorksOut) {
  ASSERT_EQ(signIn().status, 200);
  // The offer check needs neither a payment method nor a true total: it works out the best offer
  // and the points from the basket alone. A subtotal of 30.00 gives 30 points.
  auto check = postForm(api("order/offer-check/"), order("", "0"));
  ASSERT_EQ(check.status, 200) << check.raw;
  EXPECT_DOUBLE_EQ(check.json["offer_amount"].get<double>(), 5.0);
  EXPECT_EQ(check.json["order_point"], 30);

  // One order per case, each differing from an acceptable one in a single respect. The message is
  // compared only for refusals, so it stays empty for the accepted case.
  struct Case {
    const char* name;
    httplib::Params params;
    int status;
    const char* message;
  } cases[] = {
      {"a penny out is still the same total", order("cod", "26.49"), 200, ""},
      {"a doctored total", order("cod", "20.00"), 400, "The order total does not match the basket."},
      {"a method the restaurant does not take", order("paypal", "26.50"), 400,
       "The restaurant does not take this payment method."},
      {"an unknown add-on", order("cod", "26.50", carts(2, "Gold leaf")), 400,
       "\"Gold leaf\" is not on the menu of Lasagne."},
      {"an item of another restaurant", order("cod", "26.50", R"([{"menu_id":20,"quantity":1}])"), 400,
       "An item of the basket is not on this restaurant's menu."},
      {"a basket that is no list", order("cod", "26.50", "%7B%7D"), 400, "The basket could not be read."},
  };
  // The first case really places an order while the later ones are refused. Each is posted on its
  // own, with the basket carried in its parameters.
  for (auto& c : cases) {
    auto reply = postForm(api("orders/"), c.params);
    EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.raw;
    if (c.status != 200) EXPECT_EQ(reply.message(), c.message) << c.name;
  }

  // The fields form a multimap, so the old restaurant_id is erased before the new one is added.
  // The basket still holds a dish of restaurant 1, yet the expected answer is that restaurant 11
  // is closed: that check comes before the one on the menu.
  auto closed = order("cod", "26.50");
  closed.erase("restaurant_id");
  closed.emplace("restaurant_id", "11");
  EXPECT_EQ(postForm(api("orders/"), closed).message(), "The restaurant is closed.");
  // One regular Garlic Bread at 4.75 is below the delivery minimum of 12.50. The total sent is 0
  // and would not match either, so the test also fixes that the minimum is checked before the
  // total.
  auto delivery = order("cod", "0");
  delivery.erase("order_type");
  delivery.emplace("order_type", "delivery");
  delivery.erase("carts");
  delivery.emplace("carts", R"([{"menu_id":1,"quantity":1}])");
  EXPECT_EQ(postForm(api("orders/"), delivery).message(), "Restaurant minimum order for delivery is \u00A312.50");
}

// The receipt shows a line's variant: the size or style the diner chose, none for a dish that offers one only.
TEST_F(BasketServiceTest, APlacedLineNamesTheVariantChosenAndNoneWhereTheDishOffersOne) {
  ASSERT_EQ(signIn().status, 200);
  // The lines carry no prices at all; the service has to find them by menu_id and chosen variant.
  const auto basket =
      Json::array({Json{{"menu_id", 6}, {"restaurant_id", 1}, {"subaddons_name", ""}, {"quantity", 2}},
                   Json{{"menu_id", 1}, {"restaurant_id", 1}, {"subaddons_name", "Large"}, {"quantity", 1}},
                   Json{{"menu_id", 1}, {"restaurant_id", 1}, {"subaddons_name", ""}, {"quantity", 1}}})
          .dump();
  // The offer depends on the basket, so it is asked for first and then taken off the total that
  // the order must state.
  auto check = postForm(api("order/offer-check/"), order("", "0", basket));
  ASSERT_EQ(check.status, 200) << check.raw;
  // Two Lasagne, a large and a regular Garlic Bread, the surcharges, less the offer.
  const double total = 30 + 7.25 + 4.75 + 1.5 - check.json["offer_amount"].get<double>();
  // Formats the total with two decimals, as the order field expects: lines and surcharges come to
  // 43.50, so an offer of 5.00 would be sent as "38.50".
  char sent[32];
  std::snprintf(sent, sizeof sent, "%.2f", total);
  auto placed = postForm(api("orders/"), order("cod", sent, basket));
  ASSERT_EQ(placed.status, 200) << placed.raw;
  std::vector<std::string> variants;
  // The key is spelt "varaint" in the answer and must be read that way. The fallback "?" tells a
  // missing member from an empty one, which is the right answer for Lasagne.
  for (const auto& line : placed.json["cart_view"]) variants.push_back(line.value("varaint", "?"));
  // Lasagne has a single variant and shows none. Garlic Bread shows "Large" where it was chosen,
  // and "Regular" where the line named nothing, so the default variant is spelt out.
  EXPECT_EQ(variants, (std::vector<std::string>{"", "Large", "Regular"}));
}

TEST_F(BasketServiceTest, ChoicesAreReadAsTheAppWritesThemVariantFirstThenGroupByGroup) {
  ASSERT_EQ(signIn().status, 200);
  // Ten chicken pakoras (4.50, sauces BBQ 0.50 and Mayo 0.30) of the showcase restaurant, for collection.
  struct Case {
    // The text in the app's notation. For the first row each portion costs 4.50 + 0.50 + 0.30 =
    // 5.30, and ten make 53. The fourth row names no variant and adds a price in brackets to the
    // sauce; it still counts as regular with BBQ, 5.00 each and 50 in all.
    const char* choices;
    int points;  // the subtotal, in whole pounds
    // Null for a choice that is accepted. Otherwise it is the exact message, and points is not
    // looked at.
    const char* refusal;
  } cases[] = {
      {"Regular,Sauce: (BBQ) + (Mayo)", 53, nullptr},
      {"Regular,Sauce: (BBQ)", 50, nullptr},
      {"Regular", 45, nullptr},
      {"BBQ (\u00A30.50)", 50, nullptr},
      {"Regular,Sauce: (Gold leaf)", 0, "\"Gold leaf\" is not on the menu of Chicken Pakora."},
  };
  for (const auto& c : cases) {
    // Ten portions turn each sauce into whole pounds (0.50 into 5, 0.30 into 3), so a sauce that
    // was missed shows up in the points, which are whole numbers.
    auto carts = Json::array(
        {Json{{"menu_id", 90003}, {"restaurant_id", 9001}, {"subaddons_name", c.choices}, {"quantity", 10}}});
    auto check = postForm(api("order/offer-check/"), httplib::Params{{"restaurant_id", "9001"},
                                                                     {"order_type", "pickup"},
                                                                     {"carts", carts.dump()},
                                                                     {"delivery_date", "2026-12-17"}});
    if (c.refusal) {
      EXPECT_EQ(check.message(), c.refusal) << c.choices;
      continue;
    }
    ASSERT_EQ(check.status, 200) << c.choices << ": " << check.raw;
    EXPECT_EQ(check.json["order_point"], c.points) << c.choices;
  }
}

// Places a card order as the demo diner, then tries to pay for it, and to order with the same
// card, as somebody else. Each of these attempts is answered 404, as if the order or card did not
// exist.
TEST_F(BasketServiceTest, AnotherDinersCardOrderAndIntentAnswerNotFound) {
  ASSERT_EQ(signIn().status, 200);
  auto placed = postForm(api("orders/"), order("Stripe", "26.50"));
  ASSERT_EQ(placed.status, 200) << placed.raw;
  auto orderId = std::to_string(placed.json["id"].get<std::int64_t>());
  EXPECT_EQ(placed.json["payment_status"], "NP") << "unpaid until its intent succeeds";
  // The size and the two pieces below pin the shape of a time such as 2026-12-17T10:30:00.000Z: 24
  // characters, "T" at index 10, and ".000Z" from index 19 on. The date and time themselves are
  // not compared.
  const auto created = placed.json["cart_view"][0].value("created", std::string());
  EXPECT_EQ(created.size(), 24u) << "a line tells when it was ordered: " << created;
  EXPECT_EQ(created.substr(10, 1) + created.substr(19), "T.000Z") << created;
  auto intent = postForm(api("cards/payment-intent/"), httplib::Params{{"amount", "26.50"},
                                                                       {"order_id", orderId},
                                                                       {"stripe_token_id", "pm_card_visa"},
                                                                       {"service_type", "connect"}});
  ASSERT_EQ(intent.status, 200) << intent.raw;
  // The same order and card with 25.00 in place of 26.50: an intent may not be made for an amount
  // other than the order's total.
  EXPECT_EQ(postForm(api("cards/payment-intent/"),
                     httplib::Params{{"amount", "25.00"}, {"order_id", orderId}, {"stripe_token_id", "pm_card_visa"}})
                .message(),
            "The amount does not match the order.");

  // From here the session is the second diner's, while orderId and the card still belong to the
  // first.
  signUpOther();
  EXPECT_EQ(postForm(api("cards/payment-intent/"),
                     httplib::Params{{"amount", "26.50"}, {"order_id", orderId}, {"stripe_token_id", "pm_card_visa"}})
                .status,
            404)
      << "the demo diner's card";
  EXPECT_EQ(
      postForm(api("cards/apple-payment-intent/"), httplib::Params{{"amount", "26.50"}, {"order_id", orderId}}).status,
      404)
      << "the demo diner's order";
  // The order itself is sound and would be accepted from the demo diner; only the card_id it
  // carries belongs to someone else.
  auto foreign = order("Stripe", "26.50");
  EXPECT_EQ(postForm(api("orders/"), foreign).status, 404) << "the demo diner's card";
}

TEST_F(BasketServiceTest, TheBasketMirrorAndCheckoutLists) {
  ASSERT_EQ(signIn().status, 200);
  // Stores the basket in one call. Two portions of Lasagne are one line with a quantity of 2,
  // hence the size of 1 below.
  auto bulk = postForm(api("cart/cart-bulk/"), httplib::Params{{"customer_id", "1"}, {"carts", carts()}});
  ASSERT_EQ(bulk.status, 200) << bulk.raw;
  EXPECT_EQ(get(api("cart/"), {}).json.size(), 1u);
  auto cleared = toReply(client->Delete(api("cart/delete-all/"), sessionHeaders()));
  EXPECT_EQ(cleared.status, 200);
  // An emptied basket is an empty list, not null or an error.
  EXPECT_EQ(get(api("cart/"), {}).json, Json::array());

  auto extras = get(api("checkout-list"), {{"restaurant_id", "1"}, {"nopaginate", "1"}});
  ASSERT_EQ(extras.status, 200);
  EXPECT_EQ(extras.json.size(), 3u);
  // The date is written day first. 15 January 2027 is a Friday, so "tomorrow" is the Saturday, and
  // its first slot comes half an hour after opening at 10:00, with the next one 30 minutes later.
  auto slots = get(api("restaurants/time-slot/"), {{"restaurant_id", "1"}, {"date", "15-01-2027"}});
  ASSERT_EQ(slots.status, 200) << slots.raw;
  EXPECT_TRUE(slots.json["delivery"]["tomorrow"].get<std::string>().starts_with("10:30 AM,11:00 AM"))
      << "Saturday opens at 10:00";
  // The year-first form that orders use for delivery_date is refused by this endpoint.
  EXPECT_EQ(get(api("restaurants/time-slot/"), {{"restaurant_id", "1"}, {"date", "2026-12-17"}}).status, 422);
  // The code is part of the path, and the restaurant goes in the form. An unknown code gets 404
  // below.
  auto voucher = postForm(api("vouchers/find/TENOFF-01"), httplib::Params{{"restaurant_id", "1"}});
  EXPECT_EQ(voucher.json["offer_mode"], "percentage");
  EXPECT_EQ(postForm(api("vouchers/find/NOPE"), httplib::Params{{"restaurant_id", "1"}}).status, 404);
}

}  // namespace basket_service_tests
}  // namespace standin::testing
