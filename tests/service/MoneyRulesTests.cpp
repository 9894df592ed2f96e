// Money that cannot be cheated: an order is paid only by an intent for what it owes, only with the
// diner's own method; vouchers are spent once and only on the days they are for.
#include <fstream>

#include "ServiceFixture.h"
#include "config/BuildConfig.h"

namespace standin::testing {
namespace money_rules_tests {

// Plays the app against a running service over HTTP, placing baskets, spending vouchers and paying
// intents, and judges the service by its answers and by the order history. The helpers build on
// each other: lasagne makes the basket, order wraps it in a whole request, and delivery turns that
// into one with an address. For a card payment, the id of a placed order goes to cardIntent, and
// the secret and id it gives go to confirm. SetUp starts the service but signs nobody in, so a
// test that needs a diner signs in first, and a later sign-in changes whom the next requests speak
// for.
struct MoneyRulesTest : ServiceTest {
  void SetUp() override { startService(); }

  // Two Lasagne (15.00 each) of restaurant 1 for collection: 26.50 with the surcharges and the offer.
  static std::string lasagne(int quantity = 2) {
    return Json::array({Json{{"menu_id", 6}, {"restaurant_id", 1}, {"subaddons_name", ""}, {"quantity", quantity}}})
        .dump();
  }

  // Gives a complete pickup order in which extra replaces fields as well as adding them. With
  // charity_amount 0.5 in extra, the 0.0 set here goes and 0.5 is sent. The total is not worked
  // out from the basket, so a caller that changes what is owed must pass the matching total.
  static httplib::Params order(const std::string& method, const std::string& total, httplib::Params extra = {}) {
    httplib::Params params{{"restaurant_id", "1"},     {"order_type", "pickup"},     {"carts", lasagne()},
                           {"payment_method", method}, {"order_grand_total", total}, {"card_id", "8101"},
                           {"charity_amount", "0.0"}};
    for (auto& [name, value] : extra) {
      // Params is a multimap, so without the erase the default would stay beside the new value and
      // the field would be sent twice.
      params.erase(name);
      params.emplace(name, value);
    }
    return params;
  }

  // The intent of a card order: its client secret and "pi_..." id.
  std::pair<std::string, std::string> cardIntent(std::int64_t orderId, const std::string& amount) {
    auto intent = postForm(api("cards/payment-intent/"), httplib::Params{{"amount", amount},
                                                                         {"order_id", std::to_string(orderId)},
                                                                         {"stripe_token_id", "pm_card_visa"}});
    // EXPECT rather than ASSERT, since ASSERT can only return from a void method. After a refusal
    // the test runs on, with empty strings for members the answer lacks.
    EXPECT_EQ(intent.status, 200) << intent.raw;
    // The member named payment_intent_id holds the client secret and intent_id the "pi_" id.
    // confirm relies on this order: it sends the first as the secret and puts the second in the
    // path.
    return {intent.json.value("payment_intent_id", ""), intent.json.value("intent_id", "")};
  }

  static httplib::Headers paymentKey() {
    return {{"Authorization", "Bearer " + std::string(yumbora::config::paymentPublishableKey())}};
  }

  // Confirms at the payment service, as the app's payment client does: the status and the answer.
  std::pair<int, Json> confirm(const std::pair<std::string, std::string>& intent, const std::string& method = "") {
    httplib::Params form{{"client_secret", intent.first}};
    // An empty method leaves the field out, so the payment rests on the method the intent was made
    // with, as with pm_card_visa from cardIntent.
    if (!method.empty()) form.emplace("payment_method", method);
    auto result = client->Post("/payments/v1/payment_intents/" + intent.second + "/confirm", paymentKey(), form);
    if (!result) return {0, Json()};
    return {result->status, Json::parse(result->body, nullptr, false)};
  }

  // A cash delivery of the Lasagne to `address`, as the app writes it (street, then postcode), with no
  // position unless `latitude` is given.
  static httplib::Params delivery(const std::string& address, const std::string& latitude = "") {
    httplib::Params extra{{"order_type", "delivery"}, {"address", address}, {"flat_no", "12"}};
    if (!latitude.empty()) extra.emplace("destination_latitude", latitude);
    // The order_type in extra replaces order's pickup. The total of 0 is wrong on purpose: an
    // address that is accepted is still refused for its total, and the message tells which check
    // was reached.
    return order("cod", "0", extra);
  }

  // Makes a card at the payment service under the publishable key, with nothing in the request to
  // say whose it is. It becomes a diner's own when the test saves it through cards/. Gives an
  // empty id if the call fails or the answer has none.
  std::string newCardMethod() {
    auto result = client->Post("/payments/v1/payment_methods", paymentKey(),
                               httplib::Params{{"type", "card"},
                                               {"card[number]", "4242424242424242"},
                                               {"card[exp_month]", "12"},
                                               {"card[exp_year]", "2031"},
                                               {"card[cvc]", "737"}});
    return result ? Json::parse(result->body, nullptr, false).value("id", "") : "";
  }

  // Finds an order in the signed-in diner's history, whether the answer is a plain array or an
  // object with its orders under data. It reads that one answer and asks for no further page. An
  // order not found gives null, on which the callers' value() throws, so a missing order fails the
  // test.
  Json orderInHistory(std::int64_t id) {
    auto history = get(api("orders/"));
    if (history.json.is_array())
      for (const auto& order : history.json)
        if (order.value("id", std::int64_t{0}) == id) return order;
    if (history.json.is_object() && history.json.contains("data"))
      for (const auto& order : history.json["data"])
        if (order.value("id", std::int64_t{0}) == id) return order;
    return Json();
  }

  void signUp(const std::string& email) {
    // The tokens of whoever was signed in are dropped first, so that the new account is not asked
    // for in an earlier diner's name.
    token.clear();
    refreshToken.clear();
    auto reply = postForm(api("users/signup/"),
                          httplib::Params{{"username", email}, {"password", "other-diner-1"}, {"first_name", "Ola"}});
    // A failed ASSERT leaves this method but not the test that called it.
    ASSERT_EQ(reply.status, 200) << reply.raw;
  }
};

TEST_F(MoneyRulesTest, PlacingTheBasketAgainForMoreMakesANewOrderTheOldIntentCannotPay) {
  ASSERT_EQ(signIn().status, 200);
  auto first = postForm(api("orders/"), order("Stripe", "26.50"));
  ASSERT_EQ(first.status, 200) << first.raw;
  auto firstId = first.json["id"].get<std::int64_t>();
  auto intent = cardIntent(firstId, "26.50");

  // The same basket with a gift for charity costs more: it is another order, not the first rewritten.
  auto again = postForm(api("orders/"), order("Stripe", "26.50", {{"charity_amount", "0.5"}}));
  ASSERT_EQ(again.status, 200) << again.raw;
  auto againId = again.json["id"].get<std::int64_t>();
  EXPECT_NE(againId, firstId);
  // Sent after the dearer order, so it also shows that the newer order did not take the first
  // one's place.
  auto same = postForm(api("orders/"), order("Stripe", "26.50"));
  EXPECT_EQ(same.json.value("id", std::int64_t{0}), firstId) << "the very same order is taken up again";

  auto [status, paid] = confirm(intent);
  EXPECT_EQ(status, 200) << paid.dump();
  EXPECT_EQ(paid.value("status", ""), "succeeded");
  // The answer counts in pence: 26.50 is 2650.
  EXPECT_EQ(paid.value("amount", 0), 2650);
  EXPECT_EQ(orderInHistory(firstId).value("payment_status", ""), "P");
  EXPECT_EQ(orderInHistory(againId).value("payment_status", ""), "NP") << "26.50 paid for 27.00 owed";
  EXPECT_EQ(confirm(intent).first, 400) << "an intent pays once";
}

TEST_F(MoneyRulesTest, AnIntentIsPaidOnlyWithAMethodOfItsOwnDiner) {
  // Another diner saves a card of their own and has an Apple Pay order waiting.
  signUp("second@yumbora.test");
  // Both the card and the Apple Pay intent must be made before the demo diner signs in below,
  // because they belong to whoever is signed in at the time.
  auto theirs = newCardMethod();
  auto saved = postForm(api("cards/"), httplib::Params{{"stripe_token_id", theirs}, {"customer_name", "Ola"}});
  ASSERT_EQ(saved.status, 200) << saved.raw;
  auto theirOrder = postForm(api("orders/"), order("Apple Pay", "26.50"));
  ASSERT_EQ(theirOrder.status, 200) << theirOrder.raw;
  // No stripe_token_id is sent here, so the intent is made without naming a method and one has to
  // come with the confirmation.
  auto wallet = postForm(api("cards/apple-payment-intent/"),
                         httplib::Params{{"amount", "26.50"}, {"order_id", theirOrder.json["id"].dump()}});
  ASSERT_EQ(wallet.status, 200) << wallet.raw;
  std::pair<std::string, std::string> theirIntent{wallet.json.value("payment_intent_id", ""),
                                                  wallet.json.value("intent_id", "")};

  ASSERT_EQ(signIn().status, 200);
  auto placed = postForm(api("orders/"), order("Stripe", "26.50"));
  ASSERT_EQ(placed.status, 200) << placed.raw;
  auto intent = cardIntent(placed.json["id"].get<std::int64_t>(), "26.50");
  // The order of the cases matters. The two refusals come first and must leave the demo diner's
  // intent open, because the last case pays that same intent and an intent pays once.
  struct Case {
    const char* name;
    std::pair<std::string, std::string> intent;
    std::string method;
    int status;
  } cases[] = {
      {"the demo diner's intent with the other diner's card", intent, theirs, 404},
      {"the other diner's intent with the demo diner's card", theirIntent, "pm_card_visa", 404},
      {"the demo diner's intent with their own card", intent, "pm_card_visa", 200},
  };
  for (const auto& c : cases) {
    auto [status, answer] = confirm(c.intent, c.method);
    EXPECT_EQ(status, c.status) << c.name << ": " << answer.dump();
  }
  EXPECT_EQ(orderInHistory(placed.json["id"].get<std::int64_t>()).value("payment_status", ""), "P");
}

TEST_F(MoneyRulesTest, AVoucherIsSpentOnceAndOnlyOnDaysItIsFor) {
  ASSERT_EQ(signIn().status, 200);
  // WELCOME10: 10.00 off over 30.00, the demo diner's own, until 2027-12-31. Today is 2027-01-15.
  auto withVoucher = [](const std::string& total, const std::string& date) {
    httplib::Params extra{{"voucher_code", "WELCOME10"}};
    if (!date.empty()) extra.emplace("delivery_date", date);
    return order("cod", total, extra);
  };
  EXPECT_EQ(postForm(api("orders/"), withVoucher("21.50", "2026-12-17")).message(),
            "Voucher not applicable for selected date.")
      << "a day gone by";
  EXPECT_EQ(postForm(api("orders/"), withVoucher("21.50", "2027-02-30")).message(),
            "The delivery date is written yyyy-MM-dd.")
      << "no such day";
  // The two refused orders above must not have spent the voucher, or this one would fail.
  auto spent = postForm(api("orders/"), withVoucher("21.50", "2027-01-16"));
  ASSERT_EQ(spent.status, 200) << spent.raw;
  // The very same request is refused here, unlike the unpaid card order in the first test, which
  // is taken up again.
  EXPECT_EQ(postForm(api("orders/"), withVoucher("21.50", "2027-01-16")).message(),
            "This voucher has already been used.");
  EXPECT_EQ(postForm(api("vouchers/find/WELCOME10"), httplib::Params{{"restaurant_id", "1"}}).status, 200)
      << "finding it still shows it";

  // The clock is moved before the restart, so the service comes up in 2030. WELCOME10 is spent by
  // now, so another voucher is used to show expiry by itself. No delivery date is sent, so today's
  // date has to decide.
  now = 1'900'000'000;  // 2030
  restartService();
  ASSERT_EQ(signIn().status, 200);
  EXPECT_EQ(postForm(api("orders/"), order("cod", "26.50", {{"voucher_code", "SAVE5-01"}})).message(),
            "This voucher has expired.");
}

TEST_F(MoneyRulesTest, AFirstOrderVoucherIsForADinerWithNoOrderYet) {
  // HELLO5: 5.00 off over 15.00 on a first order, the newcomer's own. The demo diner has orders already.
  ASSERT_EQ(signIn().status, 200);
  // The demo diner fails on two counts, as the voucher is not theirs and they have orders already.
  // The message shows that ownership is the one answered.
  EXPECT_EQ(postForm(api("orders/"), order("cod", "26.50", {{"voucher_code", "HELLO5"}})).message(),
            "Invalid voucher!!")
      << "another diner's";
  ASSERT_EQ(signIn("unverified@yumbora.test", "demo-diner-2").status, 200);
  // Asked before this diner has any order, so the voucher must be accepted here. The same voucher
  // is refused below once the cash order stands.
  auto offer =
      postForm(api("order/offer-check/"),
               httplib::Params{
                   {"restaurant_id", "1"}, {"order_type", "pickup"}, {"carts", lasagne()}, {"voucher_code", "HELLO5"}});
  EXPECT_EQ(offer.status, 200) << offer.raw;

  // A first order placed without it leaves it for no other.
  auto cash = postForm(api("orders/"), order("cod", "26.50"));
  ASSERT_EQ(cash.status, 200) << cash.raw;
  EXPECT_EQ(postForm(api("orders/"), order("cod", "26.50", {{"voucher_code", "HELLO5"}})).message(),
            "This voucher is for a first order only.");
}

TEST_F(MoneyRulesTest, AFirstOrderVoucherPaysForTheFirstOrder) {
  ASSERT_EQ(signIn("unverified@yumbora.test", "demo-diner-2").status, 200);
  auto placed = postForm(api("orders/"), order("cod", "26.50", {{"voucher_code", "HELLO5"}}));
  ASSERT_EQ(placed.status, 200) << placed.raw;
  EXPECT_EQ(placed.json.value("voucher_amount", 0.0), 5.0);
  // Two rules now stand against the voucher, as it is spent and this is no longer a first order.
  // The status alone is checked, so either may answer.
  EXPECT_EQ(postForm(api("orders/"), order("cod", "26.50", {{"voucher_code", "HELLO5"}})).status, 400)
      << "and once only";
}

TEST_F(MoneyRulesTest, AHiddenDishCannotBeOrdered) {
  // The seed with the Garlic Bread (menu 1 of restaurant 1) taken off the menu, on fresh data.
  TempFolder seed, fresh;
  // The change is made in a copy, so the seed that other tests start from stays as it is.
  std::filesystem::copy(Service::defaultSeedDir(), seed.path(), std::filesystem::copy_options::recursive);
  {
    std::ifstream in(seed.path() / "menu.json");
    auto menu = Json::parse(in);
    for (auto& dish : menu)
      if (dish["id"] == 1) dish["delete_status"] = "1";
    // The unnamed stream is closed at the end of this statement, so the file is fully written
    // before the service reads it.
    std::ofstream(seed.path() / "menu.json") << menu.dump();
  }
  // The service started by SetUp is stopped before another is started on the changed seed.
  service.reset();
  auto o = options();
  o.dataDir = fresh.path();
  o.seedDir = seed.path();
  startService(o);
  ASSERT_EQ(signIn().status, 200);

  auto basket = [](std::initializer_list<int> dishes) {
    auto lines = Json::array();
    for (int dish : dishes)
      lines.push_back(Json{{"menu_id", dish}, {"restaurant_id", 1}, {"subaddons_name", ""}, {"quantity", 2}});
    return lines.dump();
  };
  // The second basket mixes a dish still on the menu with the hidden one: a single hidden line
  // refuses the whole basket.
  struct Case {
    const char* path;
    std::string carts;
  } cases[] = {
      {"orders/", basket({1})},
      {"orders/", basket({6, 1})},
      {"order/offer-check/", basket({1})},
  };
  for (const auto& c : cases) {
    auto reply = postForm(api(c.path), order("cod", "26.50", {{"carts", c.carts}}));
    // The total sent is 26.50 whatever the basket, so the message is compared and not just the
    // status. A refusal over the total would not pass for one over the menu.
    EXPECT_EQ(reply.message(), "An item of the basket is not on this restaurant's menu.") << c.path << " " << c.carts;
  }
  EXPECT_EQ(postForm(api("orders/"), order("cod", "26.50")).status, 200) << "the dishes still shown are ordered";
}

// Today is Friday 2027-01-15.
TEST_F(MoneyRulesTest, AnOfferForOneWeekdayNeedsAnOrderForThatDay) {
  // Restaurant 1 takes 15% off 15.00 or more on Tuesdays; its offers of any day start at 20.00.
  auto offer = [this](const std::string& date) {
    httplib::Params params{{"restaurant_id", "1"}, {"order_type", "pickup"}, {"carts", lasagne(1)}};
    if (!date.empty()) params.emplace("delivery_date", date);
    auto check = postForm(api("order/offer-check/"), params);
    EXPECT_EQ(check.status, 200) << check.raw;
    // The fallback of -1.0 keeps a missing offer_amount apart from a true offer of 0.0.
    return check.json.value("offer_amount", -1.0);
  };
  struct Case {
    const char* name;
    const char* date;
    double offer;
  } cases[] = {
      {"a Thursday", "2027-01-21", 0.0},
      {"next Tuesday", "2027-01-19", 2.25},
      {"no day named is no Tuesday", "", 0.0},
      {"last Tuesday, for an order placed today", "2027-01-12", 0.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(offer(c.date), c.offer) << c.name;
}

TEST_F(MoneyRulesTest, OrdersTheRestaurantCannotTakeAreRefused) {
  ASSERT_EQ(signIn().status, 200);
  // Refusals are told apart by their message, which shows the check that stopped the order. For an
  // address near by, the complaint about the total is the good outcome: the address was found and
  // lies inside the area.
  struct Case {
    const char* name;
    httplib::Params params;
    const char* message;  // nullptr: placed
  } cases[] = {
      {"cash spelt otherwise", order("CASH", "26.50"), nullptr},
      {"the card spelt otherwise", order("stripe", "26.50"), nullptr},
      {"a method nobody takes", order("Bitcoin", "26.50"), "The restaurant does not take this payment method."},
      {"more lines than one order takes",
       order("cod", "26.50",
             {{"carts",
               [] {
                 auto lines = Json::array();
                 // Each line is a dish on the menu, so it is the number of lines that refuses the
                 // basket.
                 for (int i = 0; i < 101; ++i)
                   lines.push_back(Json{{"menu_id", 6}, {"quantity", 1}});
                 return lines.dump();
               }()}}),
       "The basket holds more lines than one order takes."},
      {"a delivery 300 miles away",
       order("cod", "0",
             {{"order_type", "delivery"}, {"destination_latitude", "55.95"}, {"destination_longitude", "-3.19"}}),
       "This address is outside the restaurant's delivery area."},
      // Without a position the address text places the delivery. Past the area check only the total
      // (sent as 0) is wrong.
      {"a saved address near by", delivery("Market Street YB1 2AB"), "The order total does not match the basket."},
      {"a saved address written otherwise", delivery(" market street,  yb1 2ab "),
       "The order total does not match the basket."},
      {"a saved address 8 miles away", delivery("Moorside Lane YB9 1QR"),
       "This address is outside the restaurant's delivery area."},
      {"a demo postcode near by", delivery("3 Station Approach YB14ST"), "The order total does not match the basket."},
      {"a postcode nobody knows", delivery("1 Nowhere Road ZZ9 9ZZ"), "We could not find where this address is."},
      {"no address at all", delivery(" "), "We could not find where this address is."},
      {"a position that is no number", delivery("1 Nowhere Road", "north"), "We could not find where this address is."},
  };
  for (const auto& c : cases) {
    auto reply = postForm(api("orders/"), c.params);
    if (c.message)
      EXPECT_EQ(reply.message(), c.message) << c.name;
    else
      EXPECT_EQ(reply.status, 200) << c.name << ": " << reply.raw;
  }
  // An order paid by card under any spelling still waits for its payment.
  auto card = postForm(api("orders/"), order("card", "26.50"));
  ASSERT_EQ(card.status, 200) << card.raw;
  // The order keeps the service's own name for the method, not the spelling that was sent.
  EXPECT_EQ(card.json.value("payment_method", ""), "Stripe");
  EXPECT_EQ(card.json.value("payment_status", ""), "NP");
}

TEST_F(MoneyRulesTest, OpenIntentsOfOneDinerAndTheirMakingAreCapped) {
  ASSERT_EQ(signIn().status, 200);
  std::vector<std::pair<std::string, std::string>> intents;
  // All thirty requests succeed: past the cap a new intent is not refused, but older open ones are
  // given up to make room. The first and last made are then confirmed to show which end was
  // dropped.
  for (int i = 0; i < 30; ++i) {
    auto intent = postForm(api("cards/payment-intent/"),
                           httplib::Params{{"amount", "5.00"}, {"stripe_token_id", "pm_card_visa"}});
    ASSERT_EQ(intent.status, 200) << intent.raw;
    intents.emplace_back(intent.json.value("payment_intent_id", ""), intent.json.value("intent_id", ""));
  }
  EXPECT_EQ(confirm(intents.front()).first, 400) << "the oldest were given up";
  EXPECT_EQ(confirm(intents.back()).first, 200);

  // Making intents without end is refused long before the ledger grows.
  Reply last;
  // Stops at the first 429. The bound of 200 lets the test end and fail if no refusal ever comes.
  for (int i = 0; i < 200 && last.status != 429; ++i)
    last = postForm(api("cards/payment-intent/"),
                    httplib::Params{{"amount", "5.00"}, {"stripe_token_id", "pm_card_visa"}});
  EXPECT_EQ(last.status, 429);
  // Only the making of intents is held back: another read is still answered right after the 429.
  EXPECT_EQ(get(api("site-settings/")).status, 200);
}

}  // namespace money_rules_tests
}  // namespace standin::testing
